// A word on stderr for a user who forgot the working image's table: its text
// then reads through the game's table, and redrawn codes show the game's letters.
#pragma once

#include "cli/command.h"
#include "rom/rom_image.h"

#include <cstdint>
#include <string>
#include <vector>

// The codes, in increasing order, whose glyphs differ between the two sheets.
std::vector<int32_t> RedrawnCodes(const RomImage& reference, const RomImage& working);

// Codes as hex ranges: "50-5C, 5E".
std::string CodeRangesText(const std::vector<int32_t>& codes);

// Once, on stderr, when the working image's glyph sheet differs from the
// reference's and no table is given: which codes were redrawn and that the
// working text reads through the game's table.
void HintMissingTable(const CommandContext& context, const RomImage& reference, const RomImage& working);
