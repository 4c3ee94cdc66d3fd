// Glyphs for codes the font has no drawing of, made from the font's own
// glyphs: a letter group as its letters narrowed side by side into the
// 8-pixel glyph, a letter as its base letter with the mark another glyph
// carries (ü from u and the dots of ï), a mark turned upside down (¿ from ?).
// Pictures of colour indices, as the font sheet picture holds them; a
// starting point for the translator to touch up.
#pragma once

#include "png/png_codec.h"
#include "rom/rom_layout.h"

#include <array>
#include <cstdint>
#include <vector>

// One glyph's colour indices, row by row from the top.
using GlyphPixels = std::array<uint8_t, GlyphWidth * GlyphHeight>;

// Whether a colour index is drawn (0 and 15 leave the background showing).
constexpr bool IsInk(uint8_t index)
{
    return index != 0 && index != 15;
}

// The glyph of `code` (0 to 255) in a font sheet picture (FontSheetPicture),
// and the same written back.
GlyphPixels SheetGlyph(const IndexedPicture& sheet, int32_t code);
void PutSheetGlyph(IndexedPicture& sheet, int32_t code, const GlyphPixels& glyph);

// How a planned code's glyph is made, by the codes of the font glyphs it is
// made from.
struct GlyphRecipe {
    enum class Kind {
        Blank,  // nothing to make it from: an empty glyph
        Group,  // `codes` side by side, narrowed to fit
        Marked, // codes[0] with the mark that codes[1] has beyond codes[2] (é beyond e)
        Turned, // codes[0] upside down
        Copy,   // codes[0] as it is (a base letter whose accent no glyph of the font shows)
    };
    Kind kind = Kind::Blank;
    std::vector<int32_t> codes;
};

// The glyph `recipe` makes from the glyphs of `sheet`. Two letters of a
// group each take a half of the glyph, narrowed to leave its last column
// empty. Of more letters each keeps its columns with ink; letters that do
// not fit side by side with a pixel between them are narrowed in proportion
// to their widths (the middle one of the columns merged into one sampled,
// the others filling where it has no ink), with a gap while every letter
// keeps two columns. A
// mark keeps its place against the donor's body (the pixels the donor and
// its base share), moved with the base letter's ink, inside the glyph.
GlyphPixels MakeGlyph(const IndexedPicture& sheet, const GlyphRecipe& recipe);
