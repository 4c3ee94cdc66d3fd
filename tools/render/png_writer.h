// Writes a stand-in canvas as an 8-bit RGB PNG.
#pragma once

#include "platform/standin/standin.h"

#include <string>

// On failure returns false with a message naming the file in `error`.
bool WriteCanvasPng(const standin::Canvas& canvas, const std::string& path, std::string* error);
