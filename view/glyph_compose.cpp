#include "view/glyph_compose.h"

#include <algorithm>
#include <array>

namespace {

// Which pixels of a glyph a rule holds.
using GlyphMask = std::array<bool, GlyphWidth * GlyphHeight>;

uint8_t& PixelOf(GlyphPixels& glyph, int32_t x, int32_t y)
{
    return glyph[static_cast<size_t>(y * GlyphWidth + x)];
}

uint8_t PixelOf(const GlyphPixels& glyph, int32_t x, int32_t y)
{
    return glyph[static_cast<size_t>(y * GlyphWidth + x)];
}

bool ColumnHasInk(const GlyphPixels& glyph, int32_t x)
{
    for (int32_t y = 0; y < GlyphHeight; ++y)
        if (IsInk(PixelOf(glyph, x, y)))
            return true;
    return false;
}

// The first and one past the last column with ink; a blank glyph keeps one
// column, so a group still leaves its place.
std::pair<int32_t, int32_t> InkColumns(const GlyphPixels& glyph)
{
    int32_t first = 0, end = GlyphWidth;
    while (first < GlyphWidth && !ColumnHasInk(glyph, first))
        ++first;
    while (end > first && !ColumnHasInk(glyph, end - 1))
        --end;
    if (first == GlyphWidth)
        return {0, 1};
    return {first, end};
}

// Columns [from, to) of `letter` as one column of the result: where the
// column in their middle has ink, that pixel (a stroke stays where it was and
// the gaps between strokes stay open); elsewhere the first ink of the
// others, so a stroke that falls between sampled columns is not lost.
void MergeColumns(const GlyphPixels& letter, int32_t from, int32_t to, GlyphPixels& out, int32_t x)
{
    const int32_t middle = from + (to - from - 1) / 2;
    for (int32_t y = 0; y < GlyphHeight; ++y) {
        uint8_t best = PixelOf(letter, middle, y);
        for (int32_t column = from; column < to && !IsInk(best); ++column)
            best = PixelOf(letter, column, y);
        PixelOf(out, x, y) = IsInk(best) ? best : 0;
    }
}

// The widths each letter gets of `room` columns, in proportion to `widths`:
// floors first, then the columns left over to the largest remainders, ties
// to the earlier letter; every letter at least one column.
std::vector<int32_t> ShareColumns(const std::vector<int32_t>& widths, int32_t room)
{
    int32_t total = 0;
    for (int32_t width : widths)
        total += width;
    std::vector<int32_t> shares(widths.size());
    std::vector<std::pair<int32_t, size_t>> remainders; // (remainder, letter)
    int32_t given = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        shares[i] = std::max(1, room * widths[i] / total);
        given += shares[i];
        remainders.emplace_back(room * widths[i] % total, i);
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; given < room && k < remainders.size(); ++k, ++given)
        ++shares[remainders[k].second];
    // Letters raised to one column may overdraw the room: take it back from the widest.
    while (given > room) {
        auto widest = std::max_element(shares.begin(), shares.end());
        if (*widest <= 1)
            break;
        --*widest;
        --given;
    }
    return shares;
}

// Columns [first, end) of `letter` into `share` columns of `out` from x on.
void NarrowInto(const GlyphPixels& letter, int32_t first, int32_t end, int32_t share, GlyphPixels& out, int32_t x)
{
    const int32_t width = end - first;
    for (int32_t j = 0; j < share && x + j < GlyphWidth; ++j) {
        const int32_t from = first + j * width / share;
        const int32_t to = std::max(from + 1, first + (j + 1) * width / share);
        MergeColumns(letter, from, to, out, x + j);
    }
}

// Two letters, each in its half of the room with a column left empty at
// the half's right, so the pair reads as two letters, not one shape.
GlyphPixels Pair(const std::vector<GlyphPixels>& letters, int32_t room)
{
    GlyphPixels out{};
    const int32_t half = room / 2;
    for (size_t i = 0; i < 2; ++i) {
        const auto [first, end] = InkColumns(letters[i]);
        const int32_t share = std::min(end - first, half - 1);
        NarrowInto(letters[i], first, end, share, out, static_cast<int32_t>(i) * half + (half - 1 - share) / 2);
    }
    return out;
}

GlyphPixels Group(const std::vector<GlyphPixels>& letters)
{
    GlyphPixels out{};
    if (letters.empty())
        return out;
    const int32_t room = GlyphWidth;
    if (letters.size() == 2)
        return Pair(letters, room);
    const int32_t count = static_cast<int32_t>(letters.size());
    std::vector<std::pair<int32_t, int32_t>> ink;
    std::vector<int32_t> widths;
    int32_t natural = count - 1;
    for (const GlyphPixels& letter : letters) {
        ink.push_back(InkColumns(letter));
        widths.push_back(ink.back().second - ink.back().first);
        natural += widths.back();
    }
    int32_t gap = 1;
    std::vector<int32_t> shares = widths;
    int32_t x = 0;
    if (natural <= room) {
        x = (room - natural) / 2;
    } else {
        gap = room - (count - 1) >= 2 * count ? 1 : 0;
        shares = ShareColumns(widths, room - (count - 1) * gap);
    }
    for (int32_t i = 0; i < count; ++i) {
        const auto [first, end] = ink[static_cast<size_t>(i)];
        const int32_t share = shares[static_cast<size_t>(i)];
        NarrowInto(letters[static_cast<size_t>(i)], first, end, share, out, x);
        x += share + gap;
    }
    return out;
}

// The first and last row, and the first and last column, of the pixels
// `keep` accepts; rows -1 when there are none.
struct InkBox {
    int32_t top = -1, bottom = -1, left = 0, right = 0;
};

template <typename Keep>
InkBox BoxOf(Keep keep)
{
    InkBox box;
    for (int32_t y = 0; y < GlyphHeight; ++y)
        for (int32_t x = 0; x < GlyphWidth; ++x)
            if (keep(x, y)) {
                if (box.top < 0) {
                    box = {y, y, x, x};
                    continue;
                }
                box.bottom = y;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
            }
    return box;
}

// The pixels of `glyph`'s ink that touch (8 ways) a pixel `seed` holds, seeds included.
GlyphMask ConnectedInk(const GlyphPixels& glyph, const GlyphMask& seed)
{
    GlyphMask reached = seed;
    std::vector<int32_t> todo;
    for (int32_t i = 0; i < GlyphWidth * GlyphHeight; ++i)
        if (seed[static_cast<size_t>(i)])
            todo.push_back(i);
    while (!todo.empty()) {
        const int32_t at = todo.back();
        todo.pop_back();
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const int32_t x = at % GlyphWidth + dx, y = at / GlyphWidth + dy;
                if (x < 0 || x >= GlyphWidth || y < 0 || y >= GlyphHeight)
                    continue;
                const size_t next = static_cast<size_t>(y * GlyphWidth + x);
                if (!reached[next] && IsInk(glyph[next])) {
                    reached[next] = true;
                    todo.push_back(static_cast<int32_t>(next));
                }
            }
    }
    return reached;
}

// The mark is the strokes of `donor` that hold ink `donorBase` lacks (the
// dots of ï, whole, though one may overlap the dot of i); its body the rest
// (the stem). The mark goes onto `base` as it sits on the donor's body: as
// far above its top (or below its bottom, a cedilla), and centred as it
// was, so the dots of ï land over u, and higher over a taller A. A mark
// joined to its body (nothing left apart) is only the pixels the base lacks.
GlyphPixels Marked(const GlyphPixels& base, const GlyphPixels& donor, const GlyphPixels& donorBase)
{
    GlyphMask beyond{}, donorInk{};
    for (size_t i = 0; i < donor.size(); ++i) {
        donorInk[i] = IsInk(donor[i]);
        beyond[i] = donorInk[i] && !IsInk(donorBase[i]);
    }
    GlyphMask mark = ConnectedInk(donor, beyond);
    if (mark == donorInk)
        mark = beyond;
    auto at = [](const GlyphMask& mask, int32_t x, int32_t y) { return mask[static_cast<size_t>(y * GlyphWidth + x)]; };
    const InkBox markBox = BoxOf([&](int32_t x, int32_t y) { return at(mark, x, y); });
    const InkBox body = BoxOf([&](int32_t x, int32_t y) { return at(donorInk, x, y) && !at(mark, x, y); });
    const InkBox target = BoxOf([&](int32_t x, int32_t y) { return IsInk(PixelOf(base, x, y)); });
    GlyphPixels out = base;
    if (markBox.top < 0)
        return out;
    int32_t dx = 0, dy = 0;
    if (body.top >= 0 && target.top >= 0) {
        dx = (target.left + target.right - body.left - body.right) / 2;
        dy = markBox.top > body.bottom ? target.bottom - body.bottom : target.top - body.top;
    }
    dy = std::clamp(dy, -markBox.top, GlyphHeight - 1 - markBox.bottom);
    dx = std::clamp(dx, -markBox.left, GlyphWidth - 1 - markBox.right);
    for (int32_t y = markBox.top; y <= markBox.bottom; ++y)
        for (int32_t x = markBox.left; x <= markBox.right; ++x)
            if (at(mark, x, y))
                PixelOf(out, x + dx, y + dy) = PixelOf(donor, x, y);
    return out;
}

GlyphPixels Turned(const GlyphPixels& glyph)
{
    GlyphPixels out{};
    for (int32_t y = 0; y < GlyphHeight; ++y)
        for (int32_t x = 0; x < GlyphWidth; ++x)
            PixelOf(out, GlyphWidth - 1 - x, GlyphHeight - 1 - y) = PixelOf(glyph, x, y);
    return out;
}

} // namespace

GlyphPixels SheetGlyph(const IndexedPicture& sheet, int32_t code)
{
    GlyphPixels glyph{};
    if (code < 0 || code >= SheetGlyphCount || sheet.width != GlyphsPerRow * GlyphWidth ||
        sheet.indices.size() != static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) ||
        sheet.height < (code / GlyphsPerRow + 1) * GlyphHeight)
        return glyph;
    const int32_t left = (code % GlyphsPerRow) * GlyphWidth, top = (code / GlyphsPerRow) * GlyphHeight;
    for (int32_t y = 0; y < GlyphHeight; ++y)
        for (int32_t x = 0; x < GlyphWidth; ++x)
            PixelOf(glyph, x, y) = sheet.indices[static_cast<size_t>((top + y) * sheet.width + left + x)];
    return glyph;
}

void PutSheetGlyph(IndexedPicture& sheet, int32_t code, const GlyphPixels& glyph)
{
    if (code < 0 || code >= SheetGlyphCount || sheet.width != GlyphsPerRow * GlyphWidth ||
        sheet.indices.size() != static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) ||
        sheet.height < (code / GlyphsPerRow + 1) * GlyphHeight)
        return;
    const int32_t left = (code % GlyphsPerRow) * GlyphWidth, top = (code / GlyphsPerRow) * GlyphHeight;
    for (int32_t y = 0; y < GlyphHeight; ++y)
        for (int32_t x = 0; x < GlyphWidth; ++x)
            sheet.indices[static_cast<size_t>((top + y) * sheet.width + left + x)] = PixelOf(glyph, x, y);
}

GlyphPixels MakeGlyph(const IndexedPicture& sheet, const GlyphRecipe& recipe)
{
    std::vector<GlyphPixels> glyphs;
    for (int32_t code : recipe.codes)
        glyphs.push_back(SheetGlyph(sheet, code));
    switch (recipe.kind) {
    case GlyphRecipe::Kind::Group:
        return Group(glyphs);
    case GlyphRecipe::Kind::Marked:
        if (glyphs.size() == 3)
            return Marked(glyphs[0], glyphs[1], glyphs[2]);
        break;
    case GlyphRecipe::Kind::Turned:
        if (glyphs.size() == 1)
            return Turned(glyphs[0]);
        break;
    case GlyphRecipe::Kind::Copy:
        if (glyphs.size() == 1)
            return glyphs[0];
        break;
    case GlyphRecipe::Kind::Blank:
        break;
    }
    return GlyphPixels{};
}
