#include "script/free_space.h"

#include "rom/rom_layout.h"
#include "script/translatable_lines.h"
#include "tests/unit/script/crafted_cartridge.h"
#include "tests/unit/support/test_support.h"
#include "translation/hex_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Cart = CraftedCartridge;
using testing_support::PutScriptString;

std::string Shown(const std::vector<ByteSpan>& spans)
{
    std::string out;
    for (const ByteSpan& span : spans)
        out += FormatOffset(span.start) + "-" + FormatOffset(span.end) + " ";
    return out;
}

// Runs of 0xFF in an image of 0xEE, what is taken and what the user gives.
TEST(FreeSpaceTest, RunsOfAtLeast64FreeBytesOutsideWhatIsTakenAndTheGivenRanges)
{
    constexpr int32_t SheetEnd = FontSheetBase + GlyphSheetSpan;
    const struct {
        const char* why;
        std::vector<ByteSpan> runs;
        std::vector<ByteSpan> taken;
        std::vector<ByteSpan> given;
        std::vector<ByteSpan> free;
    } cases[] = {
        {"64 bytes are a run, 63 are not", {{0x1000, 0x1040}, {0x2000, 0x203F}}, {}, {}, {{0x1000, 0x1040}}},
        {"a taken span cuts a run; a piece shorter than 64 is dropped",
         {{0x1000, 0x1100}}, {{0x0F00, 0x1004}, {0x1080, 0x10C8}}, {}, {{0x1004, 0x1080}}},
        {"a given range counts, outside what is taken, whatever its bytes",
         {}, {{0x5010, 0x5020}}, {{0x5000, 0x5030}}, {{0x5000, 0x5010}, {0x5020, 0x5030}}},
        {"a given range over a run joins it", {{0x1000, 0x1100}}, {}, {{0x10F0, 0x1200}}, {{0x1000, 0x1200}}},
        {"the header and the glyph sheet are never free, given or not",
         {{0, 0x200}, {FontSheetBase + 0x800, FontSheetBase + 0x900}, {SheetEnd - 0x80, SheetEnd + 0x80}},
         {},
         {{0x40, 0x100}, {FontSheetBase, FontSheetBase + 0x100}},
         {{0xC0, 0x200}, {SheetEnd, SheetEnd + 0x80}}},
        {"a run at the image end", {{RomImageSize - 0x100, RomImageSize}}, {}, {}, {{RomImageSize - 0x100, RomImageSize}}},
    };
    auto image = std::make_unique<RomImage>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::memset(image->bytes, 0xEE, RomImageSize);
        for (const ByteSpan& run : c.runs)
            std::memset(image->bytes + run.start, FreeByte, static_cast<size_t>(run.end - run.start));
        const std::vector<ByteSpan> free = FindFreeSpace(*image, c.taken, c.given);
        EXPECT_EQ(free, c.free) << Shown(free);
    }
}

// A message a word names is never free, through its end unit, even where its
// bytes are 0xFF; nor is the place a moved message left, nor its new one.
TEST(FreeSpaceTest, WhatAnyWordNamesAndEveryMessagePlaceAreTaken)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    // "Ghost" at the start of the free space, ended by 0xFFFF, named by a lone word.
    const int32_t ghost = Cart::FreeStart;
    PutScriptString(*cart.working, ghost, "Ghost", 0xFFFF);
    PutWord(*cart.working, 0x4000, CartridgeBase + ghost);
    lines.push_back({ghost, 999, 0, 5});
    const ScriptMessages messages = FollowMoves(*cart.reference, *cart.working, lines, cart.ends);
    const std::vector<PointerCandidate> pointers = ScanPointers(*cart.working, TargetsOf(lines, true));
    ASSERT_NE(CandidateAt(pointers, 0x4000), nullptr);
    const std::vector<ByteSpan> taken = TakenSpans(*cart.working, messages, pointers, cart.ends);
    const std::vector<ByteSpan> free = FindFreeSpace(*cart.working, taken, {});
    EXPECT_EQ(free, (std::vector<ByteSpan>{{ghost + 12, Cart::FreeEnd}})) << Shown(free);

    // The user cannot free a message either.
    const std::vector<ByteSpan> given = FindFreeSpace(*cart.working, taken, {{cart.hello - 8, cart.hello + 8}});
    EXPECT_EQ(given, (std::vector<ByteSpan>{{cart.hello - 8, cart.hello}, {ghost + 12, Cart::FreeEnd}})) << Shown(given);
}

}  // namespace
