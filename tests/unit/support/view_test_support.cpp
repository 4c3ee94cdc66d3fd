#include "tests/unit/support/view_test_support.h"

#include "rom/byte_order.h"
#include "rom/char_table.h"
#include "rom/rom_layout.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace view_testing {

using testing_support::PutScriptString;
using testing_support::PutUnit;

size_t LitPixels(const RgbCanvas& canvas)
{
    size_t lit = 0;
    for (Colour pixel : canvas.Pixels())
        lit += pixel != 0;
    return lit;
}

bool SameView(const ScriptViewState& a, const ScriptViewState& b)
{
    return a.pageIndex == b.pageIndex && a.showWorking == b.showWorking && a.recordedThrough == b.recordedThrough &&
           std::memcmp(a.PageTable, b.PageTable, sizeof a.PageTable) == 0;
}

void FillControlUnits(RomImage& image, int32_t from, int32_t to)
{
    // The end is exclusive and only whole units are written: from 0 to 5 fills bytes 0 to 3 and
    // leaves byte 4 alone.
    for (int32_t offset = from; offset + 1 < to; offset += 2)
        PutUnit(image, offset, 0xFFFF);
}

void PutCodeFont(RomImage& image)
{
    for (int code = 0; code < 256; ++code) {
        int32_t top = GlyphTileOffset(code);
        for (int j = 0; j < 4; ++j) {
            // A byte holds two pixels, the left one in the low nibble. Code 25 has bits 0, 3 and 4
            // set, so its four bytes are 0x01, 0x10, 0x01, 0x00.
            uint8_t left = (code >> (2 * j)) & 1 ? 0x01 : 0x00;
            uint8_t right = (code >> (2 * j + 1)) & 1 ? 0x10 : 0x00;
            image.bytes[top + j] = left | right;
            image.bytes[top + 4 + j] = 0x33;
        }
        int32_t bottom = top + 1024;
        // After FillControlUnits these bytes hold 0xFF, which would show as colour index 15.
        for (int i = 8; i < 32; ++i)
            image.bytes[top + i] = 0;
        for (int i = 0; i < 32; ++i)
            image.bytes[bottom + i] = 0;
        image.bytes[bottom + 31] = 0x70;
    }
}

int CodeAt(const RgbCanvas& canvas, int line, int column)
{
    int x0 = 100 + column * 10;
    int y0 = 10 + line * 18;
    if (x0 + 8 > canvas.Width() || y0 + 16 > canvas.Height())
        throw std::out_of_range("cell beyond the canvas");
    // Code 0 lights no pixel in the top row, so these two markers are what tells it from an empty
    // cell.
    if (canvas.At(x0, y0 + 1) != 0x404040 || canvas.At(x0 + 7, y0 + 15) != 0xB8B8B8)
        return -1;
    int code = 0;
    for (int i = 0; i < 8; ++i)
        if (canvas.At(x0 + i, y0) == 0xF8F8F8)
            code |= 1 << i;
    return code;
}

std::vector<int> CanvasLine(const RgbCanvas& canvas, int line)
{
    std::vector<int> codes;
    for (int column = 0; column < 10; ++column)
        codes.push_back(CodeAt(canvas, line, column));
    return codes;
}

std::vector<int> OneLetterLine(int32_t offset, char letter)
{
    std::vector<int> codes = OffsetCodes(offset);
    codes.push_back(-1);
    codes.push_back(TextToRomCode(static_cast<uint8_t>(letter)));
    return codes;
}

std::vector<int32_t> PutScript(RomImage& image, const std::vector<std::string>& lines)
{
    // The fill must come first, since it covers the whole image and would wipe out the font and
    // the lines.
    FillControlUnits(image, 0, RomImageSize);
    PutCodeFont(image);
    std::vector<int32_t> offsets;
    int32_t offset = FirstPageOffset;
    for (const std::string& text : lines) {
        offsets.push_back(offset);
        offset = PutScriptString(image, offset, text, 0xFF00);
    }
    return offsets;
}

std::vector<std::string> ManyLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(std::string(1, static_cast<char>('A' + i % 26)));
    return lines;
}

void WriteImageFiles(const RomImage& reference, const RomImage& working)
{
    std::ofstream(ReferenceFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(reference.bytes), RomImageSize);
    std::ofstream(WorkingFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(working.bytes), RomImageSize);
}

std::vector<int> OffsetCodes(int32_t offset)
{
    // Indexed by hex digit. Offset 0x7210C0 is written with seven digits, 07210C0, and gives 11,
    // 18, 13, 12, 11, 27, 11, then 21 for the colon.
    static const int digitCodes[16] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25, 26, 27, 28, 29, 30};
    std::vector<int> codes;
    for (int shift = 24; shift >= 0; shift -= 4)
        codes.push_back(digitCodes[(offset >> shift) & 0xF]);
    codes.push_back(21);
    return codes;
}

std::vector<int32_t> PutCapitalAndSmallLetterScripts(RomImage& reference, RomImage& working, int count)
{
    std::vector<std::string> lines = ManyLines(count);
    std::vector<int32_t> offsets = PutScript(reference, lines);
    // The length stays the same, so the offsets taken from the reference hold for the working
    // image too.
    for (std::string& line : lines)
        line[0] = static_cast<char>(line[0] - 'A' + 'a');
    PutScript(working, lines);
    return offsets;
}

MovedMessage PutMovedMessage(RomImage& reference, RomImage& working)
{
    MovedMessage message{};
    PutScript(reference, {"HELLO", "WORLD", "STAY"});
    message.hello = FirstPageOffset;
    message.world = PutScriptString(reference, message.hello, "HELLO", 0xFF00);
    message.stay = PutScriptString(reference, message.world, "WORLD", 0xFFFF);
    PutScriptString(reference, message.stay, "STAY", 0xFFFF);
    constexpr int32_t PointerAt = 0x1000;
    Store32LE(reference.bytes + PointerAt, CartridgeBase + static_cast<uint32_t>(message.hello));

    working = reference;
    message.copy = 0x700000;
    const int32_t welt = PutScriptString(working, message.copy, "HALLO", 0xFF00);
    PutScriptString(working, welt, "WELT", 0xFFFF);
    Store32LE(working.bytes + PointerAt, CartridgeBase + static_cast<uint32_t>(message.copy));
    return message;
}

}  // namespace view_testing
