/*
 * Draws glyphs from a ROM image's font into palette-index pictures, and picks the codes that a
 * line's picture shows. The two drawing functions share one path: a canvas of fixed size goes to
 * the glyph renderer, which plots colours into it, and the finished picture is then moved out.
 * Nothing is kept between calls.
 */
#include "report/line_pictures.h"

#include "rom/rom_layout.h"
#include "view/glyph_renderer.h"
#include "view/glyph_tiles.h"
#include "view/pixel_target.h"

#include <algorithm>

// A picture that the glyph renderer draws into: each colour it plots gets a
// palette index of its own, in the order the colours first appear; index 0 is
// the black of every pixel not drawn.
class IndexedCanvas final : public PixelTarget {
public:
    IndexedCanvas(int32_t width, int32_t height)
    {
        picture_.width = width;
        picture_.height = height;
        picture_.indices.assign(static_cast<size_t>(width) * height, 0);
        // Entry i here and entry i of the palette describe the same colour, so both lists must
        // grow together. A plotted colour of value 0 finds this entry and reuses index 0.
        colours_.push_back(0);
        picture_.palette.push_back({0, 0, 0, 255});
    }

    void Plot(int32_t x, int32_t y, Colour colour) override
    {
        // Without the check on x, a pixel just past the right edge would land at the start of the
        // next row.
        if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height)
            return;
        picture_.indices[static_cast<size_t>(y) * picture_.width + x] = IndexOf(colour);
    }

    // Moves the picture out, so call it once, after the last Plot.
    IndexedPicture Take() { return std::move(picture_); }

private:
    uint8_t IndexOf(Colour colour)
    {
        for (size_t i = 0; i < colours_.size(); ++i)
            if (colours_[i] == colour)
                return static_cast<uint8_t>(i);
        // The font has 16 colours, so the palette never outgrows its 256 entries.
        colours_.push_back(colour);
        picture_.palette.push_back({RedOf(colour), GreenOf(colour), BlueOf(colour), 255});
        return static_cast<uint8_t>(colours_.size() - 1);
    }

    IndexedPicture picture_;
    std::vector<Colour> colours_; // the colour of each palette index
};

IndexedPicture DrawCellStrip(const RomImage& shown)
{
    IndexedCanvas canvas(CellWidth, CellHeight * SheetGlyphCount);
    for (int32_t code = 0; code < SheetGlyphCount; ++code)
        DrawGlyphAt(canvas, shown, 0, code * CellHeight, code);
    return canvas.Take();
}

std::vector<uint8_t> DrawnCodes(const std::vector<uint16_t>& units)
{
    std::vector<uint8_t> codes;
    const size_t drawn = std::min<size_t>(units.size(), MaxDrawnCodes);
    // A unit of 0x0141 gives code 0x41; the high byte is dropped.
    for (size_t k = 0; k < drawn; ++k)
        codes.push_back(static_cast<uint8_t>(units[k] & 0xFF));
    return codes;
}

IndexedPicture DrawGlyphPicture(const RomImage& shown, int32_t code)
{
    IndexedCanvas glyph(GlyphWidth, GlyphHeight);
    DrawGlyphAt(glyph, shown, 0, 0, code);
    IndexedPicture small = glyph.Take();

    IndexedPicture large;
    large.width = GlyphWidth * GlyphPictureScale;
    large.height = GlyphHeight * GlyphPictureScale;
    large.palette = small.palette;
    large.indices.resize(static_cast<size_t>(large.width) * large.height);
    // Each large pixel copies the index at its coordinates divided by the scale: (13, 6) reads
    // small pixel (3, 1), index 1 x 8 + 3 = 11.
    for (int32_t y = 0; y < large.height; ++y)
        for (int32_t x = 0; x < large.width; ++x)
            large.indices[static_cast<size_t>(y) * large.width + x] =
                small.indices[static_cast<size_t>(y / GlyphPictureScale) * GlyphWidth + x / GlyphPictureScale];
    return large;
}

bool GlyphDiffers(const RomImage& reference, const RomImage& working, int32_t code)
{
    return DecodeGlyph(reference, code) != DecodeGlyph(working, code);
}
