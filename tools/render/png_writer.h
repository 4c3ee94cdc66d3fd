// Writes a canvas as an 8-bit RGB PNG.
#pragma once

#include "view/rgb_canvas.h"

#include <string>

// On failure returns false with a message naming the file in `error`.
bool WriteCanvasPng(const RgbCanvas& canvas, const std::string& path, std::string* error);
