#include "tools/demo/demo_images.h"

#include "rom/byte_order.h"
#include "rom/cartridge_header.h"
#include "rom/char_table.h"
#include "rom/image_file.h"
#include "rom/rom_layout.h"
#include "translation/table_file.h"
#include "tools/demo/cartridge/engine_settings.h"
#include "tools/demo/demo_font.h"
#include "tools/demo/demo_program.h"
#include "tools/demo/demo_script.h"
#include "view/font_palette.h"
#include "view/glyph_tiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The noise that stands in for the code and graphics of a real cartridge
// starts from this seed, so every build of the images is the same.
constexpr uint64_t NoiseSeed = 0x56616C6D6F726E65;

// Colour indices of the grey font palette the demo font is drawn with.
constexpr uint8_t BodyIndex = 1;        // the letter itself, 0xF8F8F8
constexpr uint8_t ShadowIndex = 3;      // its drop shadow, 0x404040
constexpr uint8_t PlaceholderIndex = 6; // box of a code without a character, 0x888888

// Each pixel row of a game glyph is drawn from one row of a demo font glyph.
static_assert(DemoFontGlyphRows == GlyphHeight, "the demo font's glyphs are not as high as the game's");

// Control units that end a script string, as a game's text engine uses them
// for "wait for a key", "next box", "new line", a speaker's portrait and the
// like. They are taken in turn so that every kind occurs between strings.
struct Terminator {
    int count;
    uint16_t units[3];
};
const Terminator Terminators[] = {
    {1, {0xFF00}},
    {1, {0xFFFF}},
    {2, {0x0100, 0xFF00}},
    {1, {0x005D}},
    {3, {0x00FE, 0x0203, 0xFFFF}},
    {1, {0x0180}},
    {2, {0x00A0, 0xFF00}},
    {1, {0x00FF}},
    {2, {0x1000, 0x0102}},
};
constexpr int TerminatorCount = static_cast<int>(sizeof Terminators / sizeof Terminators[0]);

// The end of the script bank: control units only, so the noise after it
// never continues the last string.
constexpr uint16_t EndOfScriptUnit = DemoEndUnit;
constexpr int EndOfScriptUnits = 8;

// The pointer tables before the script, as a game's code reaches its
// messages: one word per message (but those no pointer names), and a
// second table naming a few of them again.
constexpr int32_t MessageTableOffset = 0x90000;
constexpr int32_t SecondTableOffset = 0x91000;
constexpr int SecondTableFirst = 9; // the message of "Cat:", named by both tables and a lone word
constexpr int SecondTableCount = 4;
// Every eighth message from the sixth on has no pointer: text the game
// reaches some other way, which no tool can move.
constexpr int UnnamedEvery = 8;
constexpr int UnnamedFirst = 5;
// A word alone in the code before the tables, naming the message of "Cat:".
constexpr int32_t LoneWordOffset = 0x8C344;
// A word in a glyph nothing draws (a code above the table), naming the first
// message: graphics that read as a pointer.
constexpr int GlyphWordCode = 254;
// The cartridge's unused end, 0xFF as a real one is padded: free space.
constexpr int32_t FreeSpaceStart = 0x7BF000;

// SplitMix64: a fixed sequence of 64-bit values for a seed, the same on every
// platform because it is plain unsigned arithmetic.
uint64_t NextNoise(uint64_t& state)
{
    state += 0x9E3779B97F4A7C15;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

void FillWithNoise(RomImage& image)
{
    uint64_t state = NoiseSeed;
    for (int32_t offset = 0; offset < RomImageSize; offset += 8) {
        const uint64_t value = NextNoise(state);
        Store64LE(image.bytes + offset, value);
    }
}

void PutUnit(RomImage& image, int32_t offset, uint16_t value)
{
    Store16LE(image.bytes + offset, value);
}

// Writes `text` as character units from `offset`; returns the offset after it.
int32_t PutCharacters(RomImage& image, int32_t offset, const std::string& text)
{
    for (unsigned char character : text) {
        PutUnit(image, offset, TextToRomCode(character));
        offset += 2;
    }
    return offset;
}

// Lays the sample dialogue out from FirstPageOffset, each line followed by
// its control units; returns the offset of each line's first unit.
std::vector<int32_t> PutScript(RomImage& image)
{
    // A control unit just before the first string makes it a whole script
    // string, as it is in a real script bank.
    PutUnit(image, FirstPageOffset - 2, EndOfScriptUnit);
    std::vector<int32_t> lineOffsets;
    int32_t offset = FirstPageOffset;
    for (int line = 0; line < DemoScriptLineCount; ++line) {
        lineOffsets.push_back(offset);
        offset = PutCharacters(image, offset, DemoLineText(line));
        const Terminator& terminator = Terminators[line % TerminatorCount];
        for (int unit = 0; unit < terminator.count; ++unit, offset += 2)
            PutUnit(image, offset, terminator.units[unit]);
    }
    for (int unit = 0; unit < EndOfScriptUnits; ++unit, offset += 2)
        PutUnit(image, offset, EndOfScriptUnit);
    return lineOffsets;
}

void PutWord(RomImage& image, int32_t offset, uint32_t word)
{
    Store32LE(image.bytes + offset, word);
}

// The first line of each message: the first line, and each line after one
// whose control units end with DemoEndUnit.
std::vector<int32_t> MessageStarts(const std::vector<int32_t>& lineOffsets)
{
    std::vector<int32_t> starts = {lineOffsets[0]};
    for (int line = 0; line + 1 < DemoScriptLineCount; ++line) {
        const Terminator& terminator = Terminators[line % TerminatorCount];
        if (terminator.units[terminator.count - 1] == DemoEndUnit)
            starts.push_back(lineOffsets[line + 1]);
    }
    return starts;
}

// The pointers a game's code and data hold to its messages, and the words
// that only look like them. Returns the number of words in the first table.
uint32_t PutPointers(RomImage& image, const std::vector<int32_t>& lineOffsets)
{
    const std::vector<int32_t> starts = MessageStarts(lineOffsets);
    int32_t at = MessageTableOffset;
    for (size_t message = 0; message < starts.size(); ++message)
        if (static_cast<int>(message) % UnnamedEvery != UnnamedFirst) {
            PutWord(image, at, CartridgeBase + static_cast<uint32_t>(starts[message]));
            at += 4;
        }
    for (int i = 0; i < SecondTableCount; ++i)
        PutWord(image, SecondTableOffset + 4 * i,
                CartridgeBase + static_cast<uint32_t>(starts[SecondTableFirst + i]));
    PutWord(image, LoneWordOffset, CartridgeBase + static_cast<uint32_t>(starts[SecondTableFirst]));
    PutWord(image, GlyphTileOffset(GlyphWordCode), CartridgeBase + static_cast<uint32_t>(starts[0]));
    return static_cast<uint32_t>((at - MessageTableOffset) / 4);
}

// The cartridge's header, as the console's start-up code reads it.
constexpr char DemoTitle[] = "KESTOVARDEMO";
constexpr char DemoGameCode[] = "KVDE";
constexpr char DemoMaker[] = "KV";
// What the text engine draws the messages on: a blue none of the font's
// greys is, so that every pixel of a glyph can be told from it.
constexpr Colour EngineBackground = 0x603020;

constexpr bool InFontPalette(Colour colour)
{
    for (Colour used : FontPalette)
        if (used == colour)
            return true;
    return false;
}
static_assert(!InFontPalette(EngineBackground), "the engine's background is a colour of the font");

// The console's 15-bit colour of `colour` (5 bits each of red, green, blue).
constexpr uint16_t ConsoleColour(Colour colour)
{
    return static_cast<uint16_t>(RedOf(colour) >> 3 | (GreenOf(colour) >> 3) << 5 | (BlueOf(colour) >> 3) << 10);
}

void PutWordAt(RomImage& image, size_t at, uint32_t word, int bytes)
{
    if (bytes == 4)
        Store32LE(image.bytes + at, word);
    else
        Store16LE(image.bytes + at, static_cast<uint16_t>(word));
}

// The program at the start of the image, its header and what its text
// engine is told: the first pointer table (the one at the lowest offset),
// the glyph sheet, the end unit, the characters and the font's colours.
void PutProgram(RomImage& image, uint32_t messageCount)
{
    static_assert(sizeof(EngineSettings) <= ENGINE_SETTINGS_BYTES, "the engine's settings outgrow their room");
    std::copy(DemoProgram, DemoProgram + DemoProgramSize, image.bytes);
    WriteHeader(image.bytes, DemoTitle, DemoGameCode, DemoMaker);
    const size_t at = ENGINE_SETTINGS_OFFSET;
    PutWordAt(image, at + offsetof(EngineSettings, magic), ENGINE_SETTINGS_MAGIC, 4);
    PutWordAt(image, at + offsetof(EngineSettings, tableAddress), CartridgeBase + MessageTableOffset, 4);
    PutWordAt(image, at + offsetof(EngineSettings, messageCount), messageCount, 4);
    PutWordAt(image, at + offsetof(EngineSettings, glyphSheetAddress), CartridgeBase + FontSheetBase, 4);
    PutWordAt(image, at + offsetof(EngineSettings, endUnit), DemoEndUnit, 2);
    PutWordAt(image, at + offsetof(EngineSettings, characterCodes), CharTableSize, 2);
    PutWordAt(image, at + offsetof(EngineSettings, background), ConsoleColour(EngineBackground), 2);
    for (int index = 0; index < FontColourCount; ++index)
        if (FontPalette[index] != NoColour)
            PutWordAt(image, at + offsetof(EngineSettings, palette) + 2 * index, ConsoleColour(FontPalette[index]), 2);
}

// The body of a console font glyph with a shadow one pixel to the right and
// below, where the glyph itself has no ink, as handheld game fonts have it.
GlyphPixels ShadowedGlyph(const uint8_t rows[DemoFontGlyphRows])
{
    auto ink = [rows](int x, int y) {
        return x >= 0 && y >= 0 && x < GlyphWidth && y < GlyphHeight && (rows[y] & (0x80 >> x)) != 0;
    };
    GlyphPixels glyph = {};
    for (int y = 0; y < GlyphHeight; ++y)
        for (int x = 0; x < GlyphWidth; ++x) {
            if (ink(x, y))
                glyph.index[y][x] = BodyIndex;
            else if (ink(x - 1, y) || ink(x, y - 1) || ink(x - 1, y - 1))
                glyph.index[y][x] = ShadowIndex;
        }
    return glyph;
}

// An outlined box for the codes that have no character, so that stray
// bytes in a string show on the page instead of vanishing.
GlyphPixels PlaceholderGlyph()
{
    constexpr int left = 1, right = 6, top = 2, bottom = 13;
    GlyphPixels glyph = {};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (x == left || x == right || y == top || y == bottom)
                glyph.index[y][x] = PlaceholderIndex;
    return glyph;
}

void PutFontSheet(RomImage& image)
{
    for (int code = 0; code < SheetGlyphCount; ++code)
        EncodeGlyph(code < DemoFontGlyphCount ? ShadowedGlyph(DemoFontGlyphs[code]) : PlaceholderGlyph(), image, code);
}

bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = message;
    return false;
}

// Through a temporary file and a replacing move: a full disk or a stop
// partway leaves the earlier file whole.
bool WriteDemoImage(const std::string& path, const RomImage& image, std::string* error)
{
    const FileResult result = ReplaceFileContents(path.c_str(), image.bytes, RomImageSize);
    return result.ok || Fail(error, "cannot write " + path + ": " + result.reason);
}

}  // namespace

void BuildDemoImages(RomImage& reference, RomImage& working)
{
    FillWithNoise(reference);
    std::fill(reference.bytes + FreeSpaceStart, reference.bytes + RomImageSize, uint8_t{0xFF});
    PutFontSheet(reference);
    const std::vector<int32_t> lineOffsets = PutScript(reference);
    PutProgram(reference, PutPointers(reference, lineOffsets));
    // The translation in progress: the same image with the finished lines
    // overwritten in place.
    working = reference;
    for (int line = 0; line < DemoScriptLineCount; ++line) {
        const std::string french = DemoLineTranslation(line);
        if (!french.empty())
            PutCharacters(working, lineOffsets[line], french);
    }
}

bool WriteDemoImages(const std::string& folder, bool replaceExisting, std::string* error)
{
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const std::string referencePath = base + ReferenceFileName;
    const std::string workingPath = base + WorkingFileName;
    const std::string tablePath = base + DemoTableFileName;
    // A folder may hold a translator's real images and table under these names.
    for (const std::string& path : {referencePath, workingPath, tablePath}) {
        if (!replaceExisting && SystemFiles().NameTaken(path))
            return Fail(error, path + " already exists; give --force to replace it");
    }
    const FileResult made = MakeFolders(folder);
    if (!made.ok)
        return Fail(error, "cannot create folder " + folder + ": " + made.reason);
    const auto reference = std::make_unique<RomImage>();
    const auto working = std::make_unique<RomImage>();
    BuildDemoImages(*reference, *working);
    if (!WriteDemoImage(referencePath, *reference, error) || !WriteDemoImage(workingPath, *working, error))
        return false;
    // The table last: a disk that filled up on the images leaves no table of other images.
    const std::string table = DemoTableFile();
    const FileResult written = ReplaceFileContents(tablePath.c_str(), table.data(), table.size());
    return written.ok || Fail(error, "cannot write " + tablePath + ": " + written.reason);
}

std::string DemoTableFile()
{
    return WriteTableFile() + "/" + TableHex(DemoEndUnit) + "\n";
}
