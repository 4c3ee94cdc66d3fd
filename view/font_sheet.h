// The font sheet of an image as one picture of colour indices, and back: the
// glyph of code c at x = (c mod 32) * 8, y = (c div 32) * 16, each pixel its
// 4-bit colour index. Redrawn in an image editor, the picture is how glyphs of
// letters the game lacks get into the working image.
#pragma once

#include "png/png_codec.h"
#include "rom/rom_image.h"
#include "rom/rom_layout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 32 glyphs across, 8 rows of them: 256 x 128 pixels.
constexpr int32_t SheetPictureWidth = GlyphsPerRow * GlyphWidth;
constexpr int32_t SheetPictureHeight = SheetGlyphCount / GlyphsPerRow * GlyphHeight;
constexpr size_t SheetPixelCount = static_cast<size_t>(SheetPictureWidth) * SheetPictureHeight;

// The sheet of `image` as a 256 x 128 picture whose palette is the font's
// greys, indices 0 and 15 (not drawn) black and fully transparent.
IndexedPicture FontSheetPicture(const RomImage& image);

// Whether `palette` starts with the palette FontSheetPicture gives, so that a
// file with it is read by index.
bool IsSheetPalette(const std::vector<PngColour>& palette);

// A pixel of a picture that is no colour of the font.
struct SheetPixelProblem {
    int32_t x;
    int32_t y;
    int32_t code; // the glyph the pixel belongs to
    PngColour colour;
    std::string reason; // "partly transparent", "not grey", "a grey the font does not use"
};

// A decoded sheet picture read as colour indices, row by row.
struct SheetReading {
    std::vector<uint8_t> indices;               // 256 * 128 when there are no problems
    std::vector<SheetPixelProblem> problems;    // the first MaxListedPixelProblems of them
    size_t problemCount = 0;                    // all of them
};
constexpr size_t MaxListedPixelProblems = 20;

// Reads a 256 x 128 picture (the caller checks the size) into colour indices.
// A file with the sheet's palette is read by index. Any other by colour: a
// fully transparent or opaque black pixel is 0 or 15, an opaque grey of the
// font is its index; where one colour stands for several indices the pixel
// keeps the index `current` holds there if it is one of them, else takes the
// lowest, so a picture that went through an editor unchanged changes nothing.
SheetReading ReadSheetPicture(const DecodedPng& picture, const RomImage& current);

// The codes, in increasing order, whose glyph in `image` differs from `indices`.
std::vector<int32_t> ChangedGlyphs(const std::vector<uint8_t>& indices, const RomImage& image);

// Writes 256 * 128 colour indices over the font sheet of `image`.
void WriteFontSheet(const std::vector<uint8_t>& indices, RomImage& image);
