// The console's words for what the game's box finds of a changed message.
#pragma once

#include "script/message_fit.h"

#include <string>

// A message past the box: "OFFSET: message START takes N rows; the box shows R (C cells a row)",
// OFFSET its first changed line's.
std::string OverflowText(int32_t at, const MessageFit& fit, const TextBox& box);

// A row of the message that ends inside a word: "OFFSET: message START wraps inside \"WORD\" (row N)".
std::string WrapText(int32_t at, const MessageFit& fit, const WordWrap& wrap);
