#include "editor/string_search.h"

#include "rom/char_table.h"
#include "tests/unit/support/test_support.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::ImagePairTest;
using testing_support::PutScriptString;
using testing_support::PutUnit;
using testing_support::SearchThenFindNext;
using testing_support::UnitAt;

// The scan as the search is defined, candidate by candidate, with no
// shortcut: the yardstick for the fast FindPattern.
int32_t ReferenceScan(const RomImage& image, int32_t start, const SearchPattern& pattern)
{
    const int32_t n = pattern.length;
    if (n == 0)
        return NoMatch;
    // Units lie at even offsets: an odd start goes on at the next one.
    for (int32_t p = start + (start & 1); p < RomImageSize; p += 2) {
        if (image.bytes[p] != pattern.bytes[0] || image.bytes[p + 1] != 0)
            continue;
        if (p + 2 * n > RomImageSize)
            continue;  // the image holds nothing past its end to match
        int32_t i = 2;
        while (i < 2 * n && image.bytes[p + i] == pattern.bytes[i])
            ++i;
        if (i == 2 * n)
            return p;
    }
    return NoMatch;
}

// The search for choices of units, candidate by candidate with no shortcut:
// the yardstick for FindChoices.
int32_t ReferenceChoiceScan(const RomImage& image, int32_t start, const UnitChoices& choices)
{
    const int32_t n = static_cast<int32_t>(choices.size());
    for (int32_t p = start + (start & 1); n > 0 && p + 2 * n <= RomImageSize; p += 2) {
        int32_t i = 0;
        while (i < n && std::find(choices[i].begin(), choices[i].end(), UnitAt(image, p + 2 * i)) != choices[i].end())
            ++i;
        if (i == n)
            return p;
    }
    return NoMatch;
}

SearchPattern PatternOf(const std::vector<uint8_t>& codes)
{
    SearchPattern pattern = {};
    for (size_t i = 0; i < codes.size(); ++i)
        pattern.bytes[2 * i] = codes[i];
    pattern.length = static_cast<int32_t>(codes.size());
    return pattern;
}

class StringSearchTest : public ImagePairTest {};

TEST_F(StringSearchTest, BuildSearchPatternGivesOneCharacterUnitPerCharacter)
{
    // 'K' has no pair and becomes the space's code; 0xE9 must be taken as
    // unsigned to find its pair (85).
    SearchPattern pattern = BuildSearchPattern("aK \xE9{");
    ASSERT_EQ(pattern.length, 5);
    const uint8_t expected[] = {53, 0, 0, 0, 0, 0, 85, 0, 79, 0};
    EXPECT_EQ(std::memcmp(pattern.bytes, expected, sizeof expected), 0);

    EXPECT_EQ(BuildSearchPattern("").length, 0);
    EXPECT_EQ(BuildSearchPattern(std::string(79, 'x').c_str()).length, 79);
    // Never more units than the pattern holds.
    EXPECT_EQ(BuildSearchPattern(std::string(150, 'x').c_str()).length, SearchPatternCapacity);
}

struct ScanCase {
    const char* name;
    // Units written into the image before the scan: (offset, value).
    std::vector<std::pair<int32_t, uint16_t>> units;
    std::vector<uint8_t> pattern;
    int32_t start;
    int32_t expected;
};

TEST_F(StringSearchTest, FindPatternAgreesWithTheReferenceScanOnCraftedImages)
{
    const int32_t End = RomImageSize;
    const ScanCase cases[] = {
        {"match at offset 0", {{0, 25}, {2, 26}, {4, 0xFF00}}, {25, 26}, 0, 0},
        {"a later start passes the match by", {{0, 25}, {2, 26}, {4, 0xFF00}}, {25, 26}, 2, NoMatch},
        {"start on the match", {{100, 25}, {102, 26}}, {25, 26}, 100, 100},
        {"an odd start goes on at the next unit", {{100, 25}, {102, 26}}, {25, 26}, 99, 100},
        // Bytes 25, 0, 26, 0 at offset 101: the right bytes, but not on a unit.
        {"match only at an odd offset", {{100, 0x1900}, {102, 0x1A00}, {104, 0xFF00}}, {25, 26}, 0, NoMatch},
        {"odd-offset bytes then a real match", {{100, 0x1900}, {102, 0x1A00}, {104, 0xFF00}, {300, 25}, {302, 26}},
         {25, 26}, 0, 300},
        // Low byte 25 with a high byte 1: a control unit, not code 25.
        {"high byte not 0", {{200, 0x0119}, {202, 26}, {400, 25}, {402, 26}}, {25, 26}, 0, 400},
        {"high byte not 0 in a later unit", {{200, 25}, {202, 0x011A}, {400, 25}, {402, 26}}, {25, 26}, 0, 400},
        {"a prefix overlaps the match", {{10, 25}, {12, 25}, {14, 25}, {16, 26}}, {25, 25, 26}, 0, 12},
        // Around the blocks a fast scan may pass over whole (powers of two).
        {"match across a 128-byte boundary", {{126, 25}, {128, 26}, {130, 27}}, {25, 26, 27}, 0, 126},
        {"match across a 512-byte boundary", {{510, 25}, {512, 26}, {514, 27}}, {25, 26, 27}, 0, 510},
        {"match starting a block", {{256, 25}, {258, 26}}, {25, 26}, 0, 256},
        {"match in the last unit of a block", {{254, 27}}, {27}, 0, 254},
        {"match at the image end", {{End - 4, 25}, {End - 2, 26}}, {25, 26}, 0, End - 4},
        {"one unit at the last unit", {{End - 2, 27}}, {27}, 0, End - 2},
        {"start at the last unit", {{End - 2, 27}}, {27}, End - 2, End - 2},
        // The first units agree but the rest would lie past the image.
        {"match straddling the image end", {{End - 4, 25}, {End - 2, 26}}, {25, 26, 27}, 0, NoMatch},
        {"first unit in the last unit only", {{End - 2, 25}}, {25, 26}, 0, NoMatch},
        {"start at the image size", {{0, 25}}, {25}, End, NoMatch},
        {"never wraps round to 0", {{0, 25}, {2, 26}}, {25, 26}, 4, NoMatch},
        // Zero bytes are spaces: a space pattern matches the empty image at once.
        {"spaces in a zero image", {}, {0, 0, 0}, 6, 6},
        {"space then a code", {{5000, 25}}, {0, 25}, 0, 4998},
        {"empty pattern", {{0, 25}}, {}, 0, NoMatch},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(working_.bytes, 0, RomImageSize);
        for (const auto& unit : c.units)
            PutUnit(working_, unit.first, unit.second);
        SearchPattern pattern = PatternOf(c.pattern);
        EXPECT_EQ(ReferenceScan(working_, c.start, pattern), c.expected);
        EXPECT_EQ(FindPattern(working_, c.start, pattern), c.expected);
        // The console's search with a unit no image here holds beside each
        // one, before it and after it: a second unit of the first position
        // is scanned for in its own right and must neither hide the match
        // nor make one.
        UnitChoices before, after;
        for (uint8_t code : c.pattern) {
            before.push_back({0xBEEF, code});
            after.push_back({code, 0xBEEF});
        }
        EXPECT_EQ(FindChoices(working_, c.start, before), c.expected);
        EXPECT_EQ(FindChoices(working_, c.start, after), c.expected);
    }
}

TEST_F(StringSearchTest, FindChoicesRefusesAPositionWithNoUnit)
{
    // A zero image matches any search of spaces at once.
    const struct {
        const char* name;
        UnitChoices choices;
    } cases[] = {
        {"no positions", {}},
        {"the first position empty", {{}, {0}}},
        {"a later position empty", {{0}, {0}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindChoices(working_, 0, c.choices), NoMatch);
    }
    EXPECT_EQ(FindChoices(working_, -8, {{0}}), 0) << "a negative start searches from offset 0";
    EXPECT_EQ(FindChoices(working_, RomImageSize - 1, {{0}}), NoMatch) << "the last byte starts no unit";
}

TEST_F(StringSearchTest, FindPatternAgreesWithTheReferenceScanOnRandomImages)
{
    // A few codes, zeros and a control byte, dense enough that first units
    // and partial matches turn up everywhere; at both ends of the image, as
    // the end is where a scan is most likely to read too far.
    std::mt19937 random(20240601);
    const uint8_t alphabet[] = {25, 26, 0, 0, 0xFF};
    const int32_t Region = 4096;
    for (int round = 0; round < 6; ++round) {
        std::memset(working_.bytes, 0xFF, RomImageSize);
        for (int32_t i = 0; i < Region; ++i) {
            working_.bytes[i] = alphabet[random() % 5];
            working_.bytes[RomImageSize - Region + i] = alphabet[random() % 5];
        }
        for (int query = 0; query < 12; ++query) {
            std::vector<uint8_t> codes(1 + random() % 4);
            for (uint8_t& code : codes)
                code = alphabet[random() % 3];
            int32_t start = query % 2 == 0 ? (static_cast<int32_t>(random() % Region) & ~1)
                                           : (RomImageSize - static_cast<int32_t>(random() % Region + 2)) & ~1;
            SearchPattern pattern = PatternOf(codes);
            SCOPED_TRACE("round " + std::to_string(round) + ", start " + std::to_string(start) + ", " +
                         std::to_string(codes.size()) + " units");
            EXPECT_EQ(FindPattern(working_, start, pattern), ReferenceScan(working_, start, pattern));
        }
    }
}

TEST_F(StringSearchTest, FindChoicesAgreesWithTheReferenceScanOnRandomImages)
{
    // As above, with one or two units a position: the first position's units
    // turn up in different blocks, so the scan for each of them goes on from
    // its own last find. Units both of code bytes and of a code with a high
    // byte, so that a unit read in the wrong byte order would be missed.
    std::mt19937 random(20240602);
    const uint8_t alphabet[] = {25, 26, 0, 0, 0xFF};
    const uint16_t units[] = {25, 26, 0, 0x1900, 0xFF1A, 0x00FF};
    const int32_t Region = 4096;
    for (int round = 0; round < 6; ++round) {
        std::memset(working_.bytes, 0xFF, RomImageSize);
        for (int32_t i = 0; i < Region; ++i) {
            working_.bytes[i] = alphabet[random() % 5];
            working_.bytes[RomImageSize - Region + i] = alphabet[random() % 5];
        }
        for (int query = 0; query < 12; ++query) {
            UnitChoices choices(1 + random() % 4);
            for (std::vector<uint16_t>& choice : choices) {
                choice.push_back(units[random() % 6]);
                if (random() % 2 == 0)
                    choice.push_back(units[random() % 6]);
            }
            int32_t start = query % 2 == 0 ? (static_cast<int32_t>(random() % Region) & ~1)
                                           : (RomImageSize - static_cast<int32_t>(random() % Region + 2)) & ~1;
            SCOPED_TRACE("round " + std::to_string(round) + ", start " + std::to_string(start) + ", " +
                         std::to_string(choices.size()) + " positions");
            EXPECT_EQ(FindChoices(working_, start, choices), ReferenceChoiceScan(working_, start, choices));
        }
    }
}

TEST_F(StringSearchTest, LocateEnclosingStringWidensTheMatchToTheWholeString)
{
    PutUnit(working_, 0x98, 0xFF00);
    PutUnit(working_, 0xFE, 0xFF00);
    PutScriptString(working_, 0x100, "Hello there");  // ends with a control unit
    int32_t tail = RomImageSize - 6;
    PutUnit(working_, tail - 2, 0x1234);
    PutScriptString(working_, tail, "ab", 0);  // runs to the image end

    struct {
        const char* name;
        int32_t match;
        int32_t offset;
        int32_t length;
    } cases[] = {
        {"match at the string's first unit", 0x100, 0x100, 11},
        {"match in mid-string", 0x100 + 2 * 6, 0x100, 11},
        {"string running to the image end", tail + 2, tail, 3},
        // Zero bytes before 0x98 are spaces from offset 0 on.
        {"string starting at offset 0", 0x10, 0, 0x98 / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptStringExtent string = LocateEnclosingString(working_, c.match);
        EXPECT_EQ(string.offset, c.offset);
        EXPECT_EQ(string.length, c.length);
    }
}


TEST_F(StringSearchTest, SearchThenFindNextUntilNothingIsLeft)
{
    std::memset(working_.bytes, 0xFF, RomImageSize);
    const int32_t twice = 0x1000;
    int32_t pos = PutScriptString(working_, twice, "the cat and the dog"); // two matches, one string
    const int32_t other = pos + 10;
    PutScriptString(working_, other, "xthe");                            // a match inside a string
    const int32_t last = RomImageSize - 6;
    PutScriptString(working_, last, "th", 0x0065);                        // 'e' as a control unit: no match
    PutScriptString(working_, RomImageSize - 14, "the", 0xFFFF);

    const std::vector<ScriptStringExtent> found = SearchThenFindNext(working_, BuildSearchPattern("the"));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].offset, twice);
    EXPECT_EQ(found[0].length, 19);
    EXPECT_EQ(found[1].offset, other);
    EXPECT_EQ(found[1].length, 4);
    EXPECT_EQ(found[2].offset, RomImageSize - 14);
    EXPECT_EQ(found[2].length, 3);
}

TEST_F(StringSearchTest, NothingForAnEmptyOrAbsentText)
{
    std::memset(working_.bytes, 0xFF, RomImageSize);
    PutScriptString(working_, 0x100, "abc");
    EXPECT_TRUE(SearchThenFindNext(working_, BuildSearchPattern("")).empty());
    EXPECT_TRUE(SearchThenFindNext(working_, BuildSearchPattern("abd")).empty());
}

TEST_F(StringSearchTest, AStringRunningToTheImageEndEndsTheSearch)
{
    // A zero image is one string of spaces: found once, and Find Next from
    // the image end finds nothing.
    const std::vector<ScriptStringExtent> found = SearchThenFindNext(working_, BuildSearchPattern("  "));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].offset, 0);
    EXPECT_EQ(found[0].length, RomImageSize / 2);
}

}  // namespace
