#include "script/relocation.h"

#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "tests/unit/patch/mgba_peer.h"
#include "tests/unit/script/crafted_cartridge.h"
#include "tests/unit/script/import_facts.h"
#include "tests/unit/support/test_support.h"
#include "tools/demo/demo_images.h"
#include "script/line_changes.h"
#include "script/translation_export.h"
#include "translation/translation_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

using Cart = CraftedCartridge;
using testing_support::Facts;

struct Imported {
    ImportPlan plan;
    RelocationPlan relocation;

    std::string Problems() const
    {
        std::string out;
        for (const ImportProblem& problem : plan.problems)
            out += std::to_string(problem.fileLine) + ": " + Facts(problem) + "\n";
        for (const RuleProblem& problem : relocation.ruleProblems)
            out += "rule " + std::to_string(static_cast<int>(problem.fault)) + " " + FormatOffset(problem.at) + "\n";
        return out;
    }
};

TranslationEntry Entry(int32_t offset, const char* reference, const char* translation, int32_t fileLine)
{
    return testing_support::EntryOf(offset, reference, translation, fileLine);
}

// One import as the command runs it: moves followed, the plan, the
// relocation, and (when the plan is clean and `apply`) the writes.
Imported Import(CraftedCartridge& cart, const std::vector<TranslationEntry>& entries, const RelocationRules& rules,
                bool apply = true)
{
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    const ScriptMessages messages = FollowMoves(*cart.reference, *cart.working, lines, cart.ends);
    Imported result;
    result.plan = PlanImport(*cart.reference, *cart.working, lines, entries);
    result.relocation = PlanRelocation(*cart.reference, *cart.working, lines, messages, cart.ends, rules, result.plan);
    if (apply && result.plan.problems.empty() && result.relocation.ruleProblems.empty()) {
        ApplyImport(result.plan, *cart.working);
        ApplyRelocation(result.relocation, *cart.working);
    }
    return result;
}

RelocationRules Relocate(std::vector<int32_t> pointers = {}, std::vector<int32_t> notPointers = {})
{
    RelocationRules rules;
    rules.relocate = true;
    rules.pointers = std::move(pointers);
    rules.notPointers = std::move(notPointers);
    return rules;
}

uint32_t Pointer(int32_t offset)
{
    return CartridgeBase + static_cast<uint32_t>(offset);
}

// The working text of the line at `offset` where the pointers now lead.
std::string WorkingText(const CraftedCartridge& cart, int32_t offset)
{
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    FollowMoves(*cart.reference, *cart.working, lines, cart.ends);
    for (const ScriptLine& line : lines)
        if (line.offset == offset) {
            std::string text;
            for (uint16_t unit : WorkingLineUnits(*cart.working, line))
                text += static_cast<char>(RomCodeToText(static_cast<uint8_t>(unit)));
            return text;
        }
    return "<no line>";
}

// Yes is named by both tables and by a word in the glyph sheet: its overlong
// translation says it can move, then moves with --relocate, both table
// words rewritten, the glyph-sheet word and the old message untouched.
TEST(RelocationTest, AnOverlongLineMovesItsMessageAndEveryTablePointer)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    const std::vector<TranslationEntry> entries = {Entry(cart.yes, "Yes", "Oui!", 7)};
    const Imported refused = Import(cart, entries, RelocationRules{});
    ASSERT_EQ(refused.plan.problems.size(), 1u);
    EXPECT_EQ(refused.plan.problems[0].fileLine, 7);
    EXPECT_EQ(Facts(refused.plan.problems[0]), "too long by 1: 4 characters for 3; can move");
    EXPECT_EQ(std::memcmp(cart.working->bytes, cart.reference->bytes, RomImageSize), 0);

    const Imported moved = Import(cart, entries, Relocate());
    ASSERT_EQ(moved.Problems(), "");
    ASSERT_EQ(moved.relocation.moves.size(), 1u);
    const MessageMove& move = moved.relocation.moves[0];
    EXPECT_EQ(move.original, cart.yes);
    EXPECT_EQ(move.to, Cart::FreeStart) << "the lowest multiple of 4 in free space";
    ASSERT_EQ(move.pointers.size(), 2u);
    EXPECT_EQ(move.pointers[0].at, Cart::TableA + 4);
    EXPECT_EQ(move.pointers[1].at, Cart::TableB + 4);
    EXPECT_EQ(WordAt(*cart.working, Cart::TableA + 4), Pointer(Cart::FreeStart));
    EXPECT_EQ(WordAt(*cart.working, Cart::TableB + 4), Pointer(Cart::FreeStart));
    EXPECT_EQ(WordAt(*cart.working, Cart::GlyphWord), Pointer(cart.yes)) << "a rejected word is never written";
    EXPECT_EQ(std::memcmp(cart.working->bytes + cart.yes, cart.reference->bytes + cart.yes, 8), 0)
        << "the old message stays byte for byte";
    EXPECT_EQ(WorkingText(cart, cart.yes), "Oui!");
    // Oui! then its end unit, nothing more.
    EXPECT_EQ(cart.working->bytes[Cart::FreeStart + 8], 0xFF);
    EXPECT_EQ(cart.working->bytes[Cart::FreeStart + 9], 0xFF);
    EXPECT_EQ(cart.working->bytes[Cart::FreeStart + 10], 0xFF);

    // The same file again changes nothing: the line is read where it now is.
    const Imported again = Import(cart, entries, Relocate());
    EXPECT_EQ(again.Problems(), "");
    EXPECT_TRUE(again.relocation.moves.empty());
    EXPECT_EQ(again.plan.stayed, 1);
}

// Hello's message is named by table A, by table B through its second line
// (world), and by a lone word: it waits until the lone word is decided, and
// then every pointer into it follows its line.
TEST(RelocationTest, ALoneWordBlocksUntilDecidedAndASecondPointerFollowsItsLine)
{
    const std::vector<TranslationEntry> entries = {Entry(0, "Hello", "Bonjour", 3), Entry(0, "World", "Monde", 4)};
    const struct {
        const char* why;
        RelocationRules rules;
        bool moves;
        std::vector<int32_t> rewritten; // the words rewritten, in order
        const char* problem;            // the error's kind and facts, when it does not move
    } cases[] = {
        {"undecided", Relocate(), false, {}, "too long by 2: 7 characters for 5; lone word 0003100"},
        {"undecided, without moving allowed: still says why not", RelocationRules{}, false, {},
         "too long by 2: 7 characters for 5; lone word 0003100"},
        {"not a pointer", Relocate({}, {Cart::LoneHello}), true, {Cart::TableA, Cart::TableB}, nullptr},
        {"a pointer", Relocate({Cart::LoneHello}), true, {Cart::TableA, Cart::TableB, Cart::LoneHello}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CraftedCartridge cart = MakeCraftedCartridge();
        std::vector<TranslationEntry> mine = entries;
        mine[0].offset = cart.hello;
        mine[1].offset = cart.world;
        const Imported result = Import(cart, mine, c.rules);
        if (!c.moves) {
            ASSERT_EQ(result.plan.problems.size(), 1u) << result.Problems();
            EXPECT_EQ(result.plan.problems[0].fileLine, 3) << "the overlong line, not the one that fits";
            EXPECT_EQ(Facts(result.plan.problems[0]), c.problem);
            EXPECT_EQ(std::memcmp(cart.working->bytes, cart.reference->bytes, RomImageSize), 0);
            continue;
        }
        ASSERT_EQ(result.Problems(), "");
        ASSERT_EQ(result.relocation.moves.size(), 1u);
        const MessageMove& move = result.relocation.moves[0];
        std::vector<int32_t> rewritten;
        for (const PointerWrite& pointer : move.pointers)
            rewritten.push_back(pointer.at);
        EXPECT_EQ(rewritten, c.rewritten);
        // Bonjour, FF00, then Monde: table B's word leads to the new Monde.
        EXPECT_EQ(WordAt(*cart.working, Cart::TableA), Pointer(move.to));
        EXPECT_EQ(WordAt(*cart.working, Cart::TableB), Pointer(move.to + 16));
        EXPECT_EQ(WorkingText(cart, cart.hello), "Bonjour");
        EXPECT_EQ(WorkingText(cart, cart.world), "Monde") << "the line that fit moved with its message";
        EXPECT_EQ(std::memcmp(cart.working->bytes + cart.hello, cart.reference->bytes + cart.hello,
                              static_cast<size_t>(cart.yes - cart.hello)), 0)
            << "no in-place write into the old message";
        EXPECT_EQ(WordAt(*cart.working, Cart::LoneHello),
                  Pointer(c.rules.pointers.empty() ? cart.hello : move.to));
    }
}

// A word the user says is no pointer is left alone whatever its kind: a
// table's word too. Yes moves through table B's word alone, or, with both
// table words refused, not at all: nothing trusted names it.
TEST(RelocationTest, ANotPointerDecisionBindsATableWordToo)
{
    const struct {
        const char* why;
        std::vector<int32_t> notPointers;
        std::vector<int32_t> rewritten;
        const char* problem;
    } cases[] = {
        {"table A's word refused", {Cart::TableA + 4}, {Cart::TableB + 4}, nullptr},
        {"both table words refused", {Cart::TableA + 4, Cart::TableB + 4}, {},
         "too long by 1: 4 characters for 3; no trusted pointer to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CraftedCartridge cart = MakeCraftedCartridge();
        const Imported result = Import(cart, {Entry(cart.yes, "Yes", "Oui!", 5)}, Relocate({}, c.notPointers));
        if (c.problem != nullptr) {
            ASSERT_EQ(result.plan.problems.size(), 1u) << result.Problems();
            EXPECT_EQ(Facts(result.plan.problems[0]), c.problem + FormatOffset(cart.yes));
            EXPECT_EQ(std::memcmp(cart.working->bytes, cart.reference->bytes, RomImageSize), 0);
            continue;
        }
        ASSERT_EQ(result.Problems(), "");
        ASSERT_EQ(result.relocation.moves.size(), 1u);
        std::vector<int32_t> rewritten;
        for (const PointerWrite& pointer : result.relocation.moves[0].pointers)
            rewritten.push_back(pointer.at);
        EXPECT_EQ(rewritten, c.rewritten);
        for (int32_t word : c.notPointers)
            EXPECT_EQ(WordAt(*cart.working, word), Pointer(cart.yes)) << FormatOffset(word);
    }
}

// A range given as free that holds script or data is refused, naming the
// first thing it holds, whether or not a message grows; one that holds
// nothing gives free space, taken lowest first.
TEST(RelocationTest, AGivenFreeRangeHoldingScriptOrDataIsRefused)
{
    const struct {
        const char* why;
        ByteSpan range;
        Holding what; // Nothing: taken
        int32_t at;
    } cases[] = {
        {"over the entry branch", {0, 0x100}, Holding::Header, 0},
        {"over the glyph sheet", {FontSheetBase - 0x100, FontSheetBase + 0x100}, Holding::GlyphSheet, FontSheetBase},
        {"over a pointer table", {Cart::TableA, Cart::TableA + 0x100}, Holding::Pointer, Cart::TableA},
        {"over the script", {FirstPageOffset, FirstPageOffset + 0x100}, Holding::Line, FirstPageOffset},
        {"over nothing known", {0x5000, 0x5100}, Holding::Nothing, 0},
    };
    for (bool grows : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (grows ? ", a message growing" : ", nothing growing"));
            CraftedCartridge cart = MakeCraftedCartridge();
            RelocationRules rules = Relocate();
            rules.freeRanges = {c.range};
            const Imported result = Import(cart, {Entry(cart.yes, "Yes", grows ? "Oui!" : "Si", 5)}, rules);
            if (c.what == Holding::Nothing) {
                ASSERT_EQ(result.Problems(), "");
                ASSERT_EQ(result.relocation.moves.size(), grows ? 1u : 0u);
                if (grows) {
                    EXPECT_EQ(result.relocation.moves[0].to, c.range.start);
                }
                continue;
            }
            ASSERT_EQ(result.relocation.ruleProblems.size(), 1u) << result.Problems();
            const RuleProblem& problem = result.relocation.ruleProblems[0];
            EXPECT_EQ(problem.fault, RuleFault::FreeRangeHolds);
            EXPECT_EQ(problem.range, c.range);
            EXPECT_EQ(problem.holds.what, c.what);
            EXPECT_EQ(FormatOffset(problem.holds.at), FormatOffset(c.at));
            EXPECT_EQ(std::memcmp(cart.working->bytes, cart.reference->bytes, RomImageSize), 0);
        }
    }
}

// A message larger than every run of free space stays where it is, an error
// naming its size and the largest run. The free space is cut to 64 bytes in
// both images: a translation of "Yes" is at most 54 bytes, however it is
// encoded (longer is refused before any move is planned).
TEST(RelocationTest, AMessageFreeSpaceCannotHoldIsAnErrorSayingWhy)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    for (RomImage* image : {cart.reference.get(), cart.working.get()})
        std::memset(image->bytes + Cart::FreeStart + 64, 0xEE, Cart::FreeEnd - Cart::FreeStart - 64);
    const Imported result = Import(cart, {Entry(cart.yes, "Yes", std::string(54, 'a').c_str(), 9)}, Relocate());
    ASSERT_EQ(result.plan.problems.size(), 1u) << result.Problems();
    EXPECT_EQ(result.plan.problems[0].fileLine, 9);
    EXPECT_EQ(Facts(result.plan.problems[0]), "too long by 51: 54 characters for 3; no free space for 110, largest 64");
    EXPECT_TRUE(result.relocation.moves.empty());
    EXPECT_EQ(std::memcmp(cart.working->bytes, cart.reference->bytes, RomImageSize), 0);
}

// What stops a message from moving is named, with the line, and nothing is written.
TEST(RelocationTest, AMessageThatCannotMoveIsAnErrorSayingWhy)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    const struct {
        const char* why;
        int32_t CraftedCartridge::*line;
        const char* reference;
        std::string translation;
        RelocationRules rules;
        const char* problem;
    } cases[] = {
        {"no pointer names it", &CraftedCartridge::unnamed, "Unnamed", "Sans nom", Relocate(), "; no pointer"},
        {"a lone word only, left alone", &CraftedCartridge::lonely, "Lonely", "Solitaire", Relocate({}, {Cart::LoneLonely}),
         "; no trusted pointer to "},
        {"a control unit would split it", &CraftedCartridge::yes, "Yes", "Oui<FF00>!", Relocate(),
         "; control unit 65280 in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Imported result = Import(cart, {Entry(cart.*c.line, c.reference, c.translation.c_str(), 9)}, c.rules);
        ASSERT_EQ(result.plan.problems.size(), 1u) << result.Problems();
        EXPECT_EQ(result.plan.problems[0].fileLine, 9);
        EXPECT_NE(Facts(result.plan.problems[0]).find(c.problem), std::string::npos) << result.Problems();
        EXPECT_TRUE(result.relocation.moves.empty());
    }
    EXPECT_EQ(std::memcmp(cart.working->bytes, cart.reference->bytes, RomImageSize), 0);

    // The lone word decided as a pointer: lonely moves through it.
    const Imported decided =
        Import(cart, {Entry(cart.lonely, "Lonely", "Solitaire", 9)}, Relocate({Cart::LoneLonely}));
    ASSERT_EQ(decided.Problems(), "");
    EXPECT_EQ(WordAt(*cart.working, Cart::LoneLonely), Pointer(Cart::FreeStart));

    // Words the user names must be candidates, and a rejected one is never a pointer.
    const Imported wrong = Import(cart, {Entry(cart.yes, "Yes", "Oui!", 9)},
                                  Relocate({Cart::GlyphWord, Cart::TableA + 0x40}, {0x5000}));
    ASSERT_EQ(wrong.relocation.ruleProblems.size(), 3u) << wrong.Problems();
    const struct {
        RuleFault fault;
        int32_t at;
        const char* why;
    } rules[] = {
        {RuleFault::PointerRejected, Cart::GlyphWord, "inside the glyph sheet"},
        {RuleFault::PointerNamesNoLine, Cart::TableA + 0x40, ""},
        {RuleFault::NotPointerNamesNoLine, 0x5000, ""},
    };
    for (size_t i = 0; i < std::size(rules); ++i) {
        EXPECT_EQ(wrong.relocation.ruleProblems[i].fault, rules[i].fault) << i;
        EXPECT_EQ(wrong.relocation.ruleProblems[i].at, rules[i].at) << i;
        EXPECT_EQ(wrong.relocation.ruleProblems[i].why, rules[i].why) << i;
    }
}

// A line that fits its own length can still grow its moved message past the
// place it moved to: that line's problem says the message must move again,
// and whether it can.
TEST(RelocationTest, ALineThatFitsCanGrowItsMovedMessagePastItsPlace)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    const RelocationRules rules = Relocate({}, {Cart::LoneHello});
    ASSERT_EQ(Import(cart, {Entry(cart.hello, "Hello", "Bonjour", 3), Entry(cart.world, "World", "W", 4)}, rules)
                  .Problems(),
              "");
    const std::vector<TranslationEntry> longer = {Entry(cart.world, "World", "World", 4)};
    const Imported refused = Import(cart, longer, RelocationRules{});
    ASSERT_EQ(refused.plan.problems.size(), 1u) << refused.Problems();
    EXPECT_EQ(refused.plan.problems[0].fileLine, 4);
    EXPECT_EQ(refused.plan.problems[0].offset, cart.world);
    EXPECT_EQ(Facts(refused.plan.problems[0]), "moved message moves; can move");
    const Imported moved = Import(cart, longer, rules);
    EXPECT_EQ(moved.Problems(), "");
    ASSERT_EQ(moved.relocation.moves.size(), 1u);
    EXPECT_EQ(WorkingText(cart, cart.world), "World");
}

// A moved message is rewritten where it is while it fits there; grown past
// the message moved after it, it moves again and its place is 0xFF again.
TEST(RelocationTest, AMovedMessageIsRewrittenInPlaceOrMovedAgain)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    ASSERT_EQ(Import(cart, {Entry(cart.yes, "Yes", "Oui!", 1)}, Relocate()).Problems(), "");
    ASSERT_EQ(Import(cart, {Entry(cart.cat, "Cat:", "Chat:", 1)}, Relocate()).Problems(), "");
    const int32_t catPlace = WordAt(*cart.working, Cart::TableA + 8) - CartridgeBase;
    EXPECT_EQ(catPlace, Cart::FreeStart + 12) << "after yes's copy, at the next multiple of 4";

    // Shorter: in place, no --relocate needed, the rest 0xFF.
    const Imported shorter = Import(cart, {Entry(cart.yes, "Yes", "Si", 1)}, RelocationRules{});
    ASSERT_EQ(shorter.Problems(), "");
    ASSERT_EQ(shorter.relocation.moves.size(), 1u);
    EXPECT_EQ(shorter.relocation.moves[0].to, Cart::FreeStart);
    EXPECT_TRUE(shorter.relocation.moves[0].pointers.empty());
    EXPECT_EQ(WorkingText(cart, cart.yes), "Si");
    EXPECT_EQ(cart.working->bytes[Cart::FreeStart + 6], 0xFF) << "where the ! and end unit were";

    // Longer than its place: an error without --relocate, moved again with it.
    const Imported refused = Import(cart, {Entry(cart.yes, "Yes", "Si, si!", 1)}, RelocationRules{});
    ASSERT_EQ(refused.plan.problems.size(), 1u);
    EXPECT_EQ(Facts(refused.plan.problems[0]), "too long by 4: 7 characters for 3; can move");
    const Imported again = Import(cart, {Entry(cart.yes, "Yes", "Si, si!", 1)}, Relocate());
    ASSERT_EQ(again.Problems(), "");
    ASSERT_EQ(again.relocation.moves.size(), 1u);
    const MessageMove& move = again.relocation.moves[0];
    EXPECT_EQ(move.from, Cart::FreeStart);
    EXPECT_GT(move.to, catPlace);
    EXPECT_EQ(move.to % 4, 0);
    EXPECT_EQ(move.pointers.size(), 2u);
    for (int32_t at = Cart::FreeStart; at < Cart::FreeStart + 6; ++at)
        EXPECT_EQ(cart.working->bytes[at], 0xFF) << "the place it left is free again";
    EXPECT_EQ(WorkingText(cart, cart.yes), "Si, si!");
    EXPECT_EQ(WorkingText(cart, cart.cat), "Chat:");
    EXPECT_EQ(WordAt(*cart.working, Cart::GlyphWord), Pointer(cart.yes));
}

// A line is named by its reference offset through a move: export reads it
// where the pointers now lead, so exporting and importing again writes
// nothing, and the line counts as changed.
TEST(RelocationTest, ExportThenImportOfARelocatedTranslationChangesNoByte)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    ASSERT_EQ(Import(cart, {Entry(cart.cat, "Cat:", "Chat:", 1), Entry(cart.mrrrow, "Mrrrow.", "Miaou", 2),
                            Entry(cart.yes, "Yes", "Oui!", 3)},
                     Relocate())
                  .Problems(),
              "");
    const auto before = std::make_unique<RomImage>(*cart.working);
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    FollowMoves(*cart.reference, *cart.working, lines, cart.ends);
    std::vector<TranslationEntry> entries = ExportEntries(*cart.reference, *cart.working, lines);
    std::map<int32_t, std::string> exported;
    for (TranslationEntry& entry : entries) {
        entry.fileLine = 1;
        exported[entry.offset] = entry.translation;
    }
    EXPECT_EQ(exported[cart.cat], "Chat:");
    EXPECT_EQ(exported[cart.mrrrow], "Miaou");
    EXPECT_EQ(exported[cart.yes], "Oui!");
    EXPECT_EQ(exported[cart.hello], "") << "untouched";
    for (const ScriptLine& line : lines)
        if (line.offset == cart.cat) {
            EXPECT_TRUE(LineChanged(*cart.reference, *cart.working, line));
        }

    const Imported again = Import(cart, entries, Relocate());
    EXPECT_EQ(again.Problems(), "");
    EXPECT_TRUE(again.plan.writes.empty());
    EXPECT_TRUE(again.relocation.moves.empty());
    EXPECT_EQ(std::memcmp(before->bytes, cart.working->bytes, RomImageSize), 0);
}

}  // namespace

namespace {

// A translation whose messages moved into free space: the patch carries the
// moved messages and the rewritten pointers, and libmgba's patcher gives
// back the working image byte for byte.
TEST(MgbaPeer, AppliesThePatchOfARelocatedTranslation)
{
    auto reference = std::make_unique<RomImage>();
    auto working = std::make_unique<RomImage>();
    BuildDemoImages(*reference, *working);
    std::vector<ScriptLine> lines = ScriptLines(*reference);
    const EndUnits ends = {DemoEndUnit};
    const ScriptMessages messages = FollowMoves(*reference, *working, lines, ends);
    // Every line of the first messages grows by a word.
    std::vector<TranslationEntry> entries;
    for (size_t i = 0; i < 12; ++i) {
        TranslationEntry entry;
        entry.offset = lines[i].offset;
        std::string text;
        for (uint16_t unit : LineUnits(*reference, lines[i]))
            text += static_cast<char>(RomCodeToText(static_cast<uint8_t>(unit)));
        entry.reference = text;
        entry.translation = text + " encore";
        entry.fileLine = static_cast<int32_t>(i + 1);
        entries.push_back(entry);
    }
    ImportPlan plan = PlanImport(*reference, *working, lines, entries);
    RelocationRules rules;
    rules.relocate = true;
    const RelocationPlan relocation = PlanRelocation(*reference, *working, lines, messages, ends, rules, plan);
    for (const ImportProblem& problem : plan.problems)
        ADD_FAILURE() << problem.fileLine << ": " << Facts(problem);
    ASSERT_GE(relocation.moves.size(), 3u);
    ApplyRelocation(relocation, *working);

    const std::vector<uint8_t> source(reference->bytes, reference->bytes + RomImageSize);
    const std::vector<uint8_t> target(working->bytes, working->bytes + RomImageSize);
    for (const PatchResult& patch : {CreateBpsPatch(source, target, "relocated"), CreateIpsPatch(source, target)}) {
        ASSERT_TRUE(patch.ok) << patch.error;
        std::vector<uint8_t> output;
        std::string reason;
        ASSERT_TRUE(patch_testing::ApplyWithMgba(patch.output, source, &output, &reason)) << reason;
        // IPS gives libmgba a whole 16 MiB cartridge: the image is its start.
        ASSERT_GE(output.size(), target.size());
        EXPECT_TRUE(std::equal(target.begin(), target.end(), output.begin()));
    }
}

}  // namespace
