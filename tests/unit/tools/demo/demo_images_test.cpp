#include "tools/demo/demo_images.h"
#include "tools/demo/demo_script.h"

#include "rom/char_table.h"
#include "rom/rom_layout.h"
#include "rom/script_scan.h"
#include "script/messages.h"
#include "translation/table_file.h"
#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::FileExists;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The cartridge's font sheet layout and the page size, written out here
// rather than taken from the renderer, so the demo sheet is checked against
// the cartridge layout and not against the renderer's own arithmetic.
constexpr int32_t FontSheetOffset = 0x7210C0;
constexpr int PageLines = 30;

// One script line as the page painter walks it: its first unit and the
// control unit that ends it.
struct ScriptLine {
    int32_t offset;
    int32_t end;
};

std::vector<ScriptLine> WalkLines(const RomImage& image, int count)
{
    std::vector<ScriptLine> lines;
    int32_t pos = FirstPageOffset;
    for (int line = 0; line < count && pos < RomImageSize; ++line) {
        const int32_t end = FindStringEnd(image, pos);
        lines.push_back({pos, end});
        pos = SkipControlUnits(image, end);
    }
    return lines;
}

std::string Decode(const RomImage& image, const ScriptLine& line)
{
    std::string text;
    for (int32_t offset = line.offset; offset < line.end; offset += 2)
        text += static_cast<char>(RomCodeToText(image.bytes[offset]));
    return text;
}

// Colour index of pixel (x, y) of the glyph for `code` in the font sheet.
int GlyphPixel(const RomImage& image, int code, int x, int y)
{
    const int32_t topTile = FontSheetOffset + (code % 32) * 32 + (code / 32) * 2048;
    const uint8_t pair = image.bytes[topTile + (y / 8) * 1024 + (y % 8) * 4 + x / 2];
    return x % 2 == 0 ? (pair & 0x0F) : (pair >> 4);
}

std::vector<int> GlyphIndices(const RomImage& image, int code)
{
    std::vector<int> indices;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            indices.push_back(GlyphPixel(image, code, x, y));
    return indices;
}

int CountIndex(const std::vector<int>& indices, int index)
{
    int count = 0;
    for (int value : indices)
        count += value == index;
    return count;
}

// Both demo images, freshly built for each test, and a temporary current
// folder to write them to.
class DemoImagesTest : public testing::Test {
protected:
    void SetUp() override { BuildDemoImages(*reference_, *working_); }

    testing_support::ScopedTempDir tempDir_;
    std::unique_ptr<RomImage> reference_ = std::make_unique<RomImage>();
    std::unique_ptr<RomImage> working_ = std::make_unique<RomImage>();
};

TEST_F(DemoImagesTest, ScriptFromFirstPageOffsetDecodesToSampleDialogue)
{
    // The first line is a whole script string, not the tail of noise.
    EXPECT_EQ(FindStringStart(*reference_, FirstPageOffset), FirstPageOffset);
    const std::vector<ScriptLine> lines = WalkLines(*reference_, DemoScriptLineCount + 1);
    ASSERT_EQ(static_cast<int>(lines.size()), DemoScriptLineCount + 1);
    for (int line = 0; line < DemoScriptLineCount; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        // Equal text also means equal length: the last string ends where
        // its text does, with no noise joined to it.
        EXPECT_EQ(Decode(*reference_, lines[line]), DemoLineText(line));
    }
}

TEST_F(DemoImagesTest, WorkingImageDiffersOnlyInTranslatedLines)
{
    const std::vector<ScriptLine> lines = WalkLines(*reference_, DemoScriptLineCount);
    ASSERT_EQ(static_cast<int>(lines.size()), DemoScriptLineCount);
    std::vector<bool> translatedByte(RomImageSize, false);
    std::set<uint8_t> codesUsed;
    int translatedOnPage0 = 0;
    int translatedLines = 0;
    for (int line = 0; line < DemoScriptLineCount; ++line) {
        const std::string french = DemoLineTranslation(line);
        if (french.empty())
            continue;
        SCOPED_TRACE("line " + std::to_string(line));
        ++translatedLines;
        translatedOnPage0 += line < PageLines;
        EXPECT_NE(french, DemoLineText(line));
        EXPECT_EQ(Decode(*working_, lines[line]), french);
        for (int32_t offset = lines[line].offset; offset < lines[line].end; offset += 2) {
            translatedByte[offset] = true;
            codesUsed.insert(working_->bytes[offset]);
        }
    }
    EXPECT_GT(translatedLines, 0);
    EXPECT_GT(translatedOnPage0, 0) << "switching the view on page 0 would show no difference";
    for (int code = 80; code <= 92; ++code)
        EXPECT_EQ(codesUsed.count(static_cast<uint8_t>(code)), 1u) << "accented code " << code << " unused";

    int strayBytes = 0;
    for (int32_t offset = 0; offset < RomImageSize; ++offset)
        if (reference_->bytes[offset] != working_->bytes[offset] && !translatedByte[offset] && ++strayBytes <= 5)
            ADD_FAILURE() << "images differ outside the translated lines at 0x" << std::hex << offset;
    EXPECT_EQ(strayBytes, 0);

    // The translation keeps every line's place: the working image walks the same.
    const std::vector<ScriptLine> workingLines = WalkLines(*working_, DemoScriptLineCount);
    ASSERT_EQ(workingLines.size(), lines.size());
    for (size_t line = 0; line < lines.size(); ++line) {
        EXPECT_EQ(workingLines[line].offset, lines[line].offset) << "line " << line;
        EXPECT_EQ(workingLines[line].end, lines[line].end) << "line " << line;
    }
}

TEST_F(DemoImagesTest, FontSheetHoldsShadowedGlyphsAndPlaceholders)
{
    EXPECT_EQ(CountIndex(GlyphIndices(*reference_, 0), 0), 128) << "the space glyph is not empty";

    std::set<std::vector<int>> distinctGlyphs;
    for (int code = 1; code <= 92; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const std::vector<int> glyph = GlyphIndices(*reference_, code);
        EXPECT_GT(CountIndex(glyph, 1), 0) << "no body pixels";
        EXPECT_GT(CountIndex(glyph, 3), 0) << "no shadow pixels";
        EXPECT_EQ(CountIndex(glyph, 0) + CountIndex(glyph, 1) + CountIndex(glyph, 3), 128) << "a colour outside body, shadow and background";
        distinctGlyphs.insert(glyph);
        // A shadow pixel lies right of, below or diagonally below-right of body.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                if (GlyphPixel(*reference_, code, x, y) != 3)
                    continue;
                const bool besideBody = (x > 0 && GlyphPixel(*reference_, code, x - 1, y) == 1)
                                        || (y > 0 && GlyphPixel(*reference_, code, x, y - 1) == 1)
                                        || (x > 0 && y > 0 && GlyphPixel(*reference_, code, x - 1, y - 1) == 1);
                EXPECT_TRUE(besideBody) << "stray shadow at (" << x << ", " << y << ")";
            }
    }
    EXPECT_EQ(distinctGlyphs.size(), 92u) << "two characters share a glyph";

    // 'A' (code 25): a real letter is more than a box: ink in the middle
    // rows, none in the top row.
    const std::vector<int> letterA = GlyphIndices(*reference_, 25);
    EXPECT_GE(CountIndex(letterA, 1), 12);
    EXPECT_EQ(CountIndex(std::vector<int>(letterA.begin(), letterA.begin() + 8), 1), 0);

    // Codes without a character show one box in a single colour.
    const std::vector<int> placeholder = GlyphIndices(*reference_, 93);
    EXPECT_GT(CountIndex(placeholder, 0), 0);
    EXPECT_EQ(CountIndex(placeholder, 0) + CountIndex(placeholder, 6), 128);
    EXPECT_GT(CountIndex(placeholder, 6), 0);
    for (int code : {94, 150, 255})
        EXPECT_EQ(GlyphIndices(*reference_, code), placeholder) << "code " << code;
}

TEST_F(DemoImagesTest, SameBytesOnEveryBuild)
{
    auto reference = std::make_unique<RomImage>();
    auto working = std::make_unique<RomImage>();
    BuildDemoImages(*reference, *working);
    EXPECT_EQ(std::memcmp(reference->bytes, reference_->bytes, RomImageSize), 0);
    EXPECT_EQ(std::memcmp(working->bytes, working_->bytes, RomImageSize), 0);

    // Outside script and font the image is noise: every byte value occurs.
    std::set<uint8_t> values(reference_->bytes, reference_->bytes + 0x10000);
    EXPECT_EQ(values.size(), 256u);
}

TEST_F(DemoImagesTest, WrittenFilesHoldTheBuiltImages)
{
    std::string error;
    ASSERT_TRUE(WriteDemoImages("out/nested", false, &error)) << error;
    const std::vector<uint8_t> reference = ReadFileBytes("out/nested/Kestovar.gba");
    const std::vector<uint8_t> working = ReadFileBytes("out/nested/Kestovar_Hack.gba");
    ASSERT_EQ(reference.size(), static_cast<size_t>(RomImageSize));
    ASSERT_EQ(working.size(), static_cast<size_t>(RomImageSize));
    EXPECT_EQ(std::memcmp(reference.data(), reference_->bytes, RomImageSize), 0);
    EXPECT_EQ(std::memcmp(working.data(), working_->bytes, RomImageSize), 0);
}

TEST_F(DemoImagesTest, FolderThatCannotBeCreatedFailsWithMessage)
{
    WriteFileBytes("plain", {1, 2, 3});
    std::string error;
    EXPECT_FALSE(WriteDemoImages("plain/images", false, &error));
    EXPECT_NE(error.find("plain/images"), std::string::npos) << error;
    EXPECT_FALSE(FileExists("plain/images/Kestovar.gba"));
    EXPECT_EQ(ReadFileBytes("plain"), (std::vector<uint8_t>{1, 2, 3}));
}

// A folder that holds a translator's images: neither is touched unless the
// user asks for it.
TEST_F(DemoImagesTest, ExistingImagesAreReplacedOnlyWhenAsked)
{
    struct {
        const char* what;
        bool reference;        // whether Kestovar.gba is there first
        bool working;          // whether Kestovar_Hack.gba is
        const char* namedFile; // the file the refusal names
    } cases[] = {
        {"both images", true, true, "Kestovar.gba"},
        {"only the reference image", true, false, "Kestovar.gba"},
        {"only the working image", false, true, "Kestovar_Hack.gba"},
    };
    const std::vector<uint8_t> theirs = testing_support::PatternBytes(1000, 8);
    int folderNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = "images" + std::to_string(++folderNumber);
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        if (c.reference)
            WriteFileBytes(folder + "/Kestovar.gba", theirs);
        if (c.working)
            WriteFileBytes(folder + "/Kestovar_Hack.gba", theirs);
        std::string error;
        EXPECT_FALSE(WriteDemoImages(folder, false, &error));
        EXPECT_NE(error.find(folder + "/" + c.namedFile), std::string::npos) << error;
        EXPECT_NE(error.find("--force"), std::string::npos) << error;
        EXPECT_EQ(FileExists(folder + "/Kestovar.gba"), c.reference);
        EXPECT_EQ(FileExists(folder + "/Kestovar_Hack.gba"), c.working);
        if (c.reference) {
            EXPECT_EQ(ReadFileBytes(folder + "/Kestovar.gba"), theirs);
        }
        if (c.working) {
            EXPECT_EQ(ReadFileBytes(folder + "/Kestovar_Hack.gba"), theirs);
        }

        ASSERT_TRUE(WriteDemoImages(folder, true, &error)) << error;
        EXPECT_EQ(ReadFileBytes(folder + "/Kestovar_Hack.gba"),
                  std::vector<uint8_t>(working_->bytes, working_->bytes + RomImageSize));
        EXPECT_EQ(ReadFileBytes(folder + "/Kestovar.gba").size(), static_cast<size_t>(RomImageSize));
    }
}

}  // namespace

namespace {

// The demo is a cartridge as real ones are in what the pointer tools meet:
// its messages reached through pointer tables before the script, a few
// through two, some through none, one also through a lone word, a word in
// the glyph sheet that reads as a pointer, and free space after the data.
TEST_F(DemoImagesTest, MessagesAreReachedThroughPointerTablesAsOnACartridge)
{
    const TableFile table = ReadTableFile(DemoTableFile());
    ASSERT_FALSE(table.HasErrors());
    EXPECT_EQ(table.endUnits, (std::vector<uint16_t>{DemoEndUnit}));

    std::vector<::ScriptLine> lines = ScriptLines(*reference_);
    const ScriptMessages found = FollowMoves(*reference_, *working_, lines, table.endUnits);
    std::map<int32_t, int> tables, lone, rejected; // line start -> words of that kind
    for (const PointerCandidate& candidate : found.referencePointers) {
        auto& kind = candidate.kind == PointerKind::Table ? tables : candidate.kind == PointerKind::Lone ? lone : rejected;
        ++kind[candidate.names];
        if (candidate.kind == PointerKind::Table) {
            EXPECT_LT(candidate.at, FirstPageOffset) << "the tables come before the script";
        }
    }
    int twice = 0, unnamed = 0, alsoLone = 0;
    for (int line = 0; line < DemoScriptLineCount; ++line) {
        const int32_t at = lines[static_cast<size_t>(line)].offset;
        // The first line of each message: the first, and each after an end unit.
        if (line > 0 && testing_support::UnitAt(*reference_, at - 2) != DemoEndUnit)
            continue;
        twice += tables[at] == 2;
        unnamed += tables[at] == 0;
        alsoLone += tables[at] > 0 && lone[at] > 0;
    }
    EXPECT_GE(twice, 3);
    EXPECT_GE(unnamed, 3);
    EXPECT_GE(alsoLone, 1);
    EXPECT_EQ(rejected.size(), 1u);
    const PointerCandidate* glyph = nullptr;
    for (const PointerCandidate& candidate : found.referencePointers)
        if (candidate.kind == PointerKind::Rejected)
            glyph = &candidate;
    ASSERT_NE(glyph, nullptr);
    EXPECT_GE(glyph->at, FontSheetOffset);
    EXPECT_LT(glyph->at, FontSheetOffset + 16 * 1024);

    // Free space after the data: 0xFF from past the glyph sheet to the image end.
    int32_t free = RomImageSize;
    while (free > 0 && reference_->bytes[free - 1] == 0xFF)
        --free;
    EXPECT_GE(RomImageSize - free, 256 * 1024);
    EXPECT_GT(free, FontSheetOffset + 16 * 1024);
}

}  // namespace
