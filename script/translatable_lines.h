// Which script lines hold something to translate. The view reaches lines
// that no translator should see: runs of spaces between the texts, and the
// glyph sheet's pixels, which the layout reads as units like any other bytes.
#pragma once

#include "rom/rom_image.h"
#include "rom/rom_layout.h"
#include "script/script_lines.h"

#include <cstdint>
#include <vector>

// The bytes of the glyph sheet from FontSheetBase, 16 KiB: a line starting
// there is font pixels, never text.
constexpr int32_t GlyphSheetSpan = SheetGlyphCount / GlyphsPerRow * GlyphRowBytes;

// Whether `line` has characters in `reference`, not all of them spaces, and
// starts outside the glyph sheet.
bool HasTextToTranslate(const RomImage& reference, const ScriptLine& line);

// The lines of `lines` that HasTextToTranslate keeps, in their order.
std::vector<ScriptLine> TranslatableLines(const RomImage& reference, const std::vector<ScriptLine>& lines);
