// The pointer scan and the relocation planner over arbitrary images. The
// input is the script (from the first page offset), the pointer region (the
// same bytes read as words, at 0x1000) and, from its middle on, words the
// working image rewrote there; its last byte may give a range as free.
// Free space never holds script or data, and a given range that does is
// refused. Every import moves what it can; whatever it plans must stay
// inside free space, write only trusted candidates, leave every other byte
// alone and read back as a copy of its message, where the pointers now
// lead; a message that cannot move says why.
#include "fuzz/fuzz_check.h"
#include "rom/byte_order.h"
#include "rom/rom_layout.h"
#include "script/free_space.h"
#include "script/relocation.h"
#include "translation/script_text.h"

#include <algorithm>
#include <cstring>
#include <memory>

// Three images for all runs; everything outside the input is the control
// unit 0xEEEE (no scan crosses 8 MiB of text), and 4 KiB are free.
static RomImage Reference, Working, Before;
constexpr int32_t PointerRegion = 0x1000;
constexpr int32_t FreeStart = 0x700000;
constexpr int32_t FreeBytes = 0x1000;
constexpr int32_t GivenStart = 0x600000;
constexpr size_t MostInput = 0x4000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size = std::min(size, MostInput);
    std::memset(Reference.bytes, 0xEE, RomImageSize);
    std::memset(Reference.bytes + FreeStart, FreeByte, FreeBytes);
    std::memcpy(Reference.bytes + FirstPageOffset, data, size);
    // Words naming the script: the input's bytes, their top byte set so many name a line.
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const uint32_t word = CartridgeBase + static_cast<uint32_t>(FirstPageOffset) + Load16LE(data + i) * 2u;
        Store32LE(Reference.bytes + PointerRegion + static_cast<int32_t>(i), word);
    }
    Working = Reference;
    for (size_t i = size / 2; i < size; ++i)
        Working.bytes[PointerRegion + static_cast<int32_t>(i)] = data[i];
    const EndUnits ends = {0xFFFF, static_cast<uint16_t>(size >= 2 ? Load16LE(data) | 0x8000 : 0xFF00)};

    std::vector<ScriptLine> lines = ScriptLines(Reference);
    const ScriptMessages messages = FollowMoves(Reference, Working, lines, ends);
    for (const ScriptLine& line : lines)
        Require(!line.Moved() || (line.movedOffset >= 0 && line.movedOffset + 2 * line.movedLength <= RomImageSize));
    const std::vector<PointerCandidate> pointers = ScanPointers(Working, TargetsOf(lines, true));
    for (size_t i = 0; i < pointers.size(); ++i)
        Require(pointers[i].at % 4 == 0 && (i == 0 || pointers[i - 1].at < pointers[i].at));
    // A range given as free, as the last byte says: 1, 64 bytes in the
    // script from the unit the byte before it names; 2, bytes no scan knows.
    std::vector<ByteSpan> given;
    if (size >= 2 && data[size - 1] == 1) {
        const int32_t start = FirstPageOffset + 2 * (data[size - 2] % static_cast<int32_t>(size / 2));
        given.push_back({start, start + 64});
    } else if (size >= 2 && data[size - 1] == 2) {
        given.push_back({GivenStart, GivenStart + 64 + data[size - 2]});
    }
    const bool refused = !given.empty() && WhatRangeHolds(given[0], lines, pointers).what != Holding::Nothing;
    const std::vector<ByteSpan> free =
        FindFreeSpace(Working, TakenSpans(Working, messages, pointers, ends), refused ? std::vector<ByteSpan>() : given);
    // Free space holds nothing the image uses for script or data.
    for (const ByteSpan& run : free)
        Require(WhatRangeHolds(run, lines, pointers).what == Holding::Nothing);

    // Each of the first lines grows by a few letters; half the lone words are pointers.
    std::vector<TranslationEntry> entries;
    for (size_t i = 0; i < lines.size() && i < 24; ++i) {
        if (lines[i].length <= 0)
            continue;
        TranslationEntry entry;
        entry.offset = lines[i].offset;
        entry.reference = UnitsToText(LineUnits(Reference, lines[i]));
        entry.translation = "abc" + std::string(i < size ? data[i] % 7 : 1, 'x');
        entry.fileLine = static_cast<int32_t>(i + 1);
        entries.push_back(entry);
    }
    RelocationRules rules;
    rules.relocate = true;
    rules.freeRanges = given;
    for (size_t i = 0; i < pointers.size(); ++i)
        if (pointers[i].kind == PointerKind::Lone)
            (i % 2 == 0 ? rules.pointers : rules.notPointers).push_back(pointers[i].at);
    ImportPlan plan = PlanImport(Reference, Working, lines, entries);
    const RelocationPlan relocation = PlanRelocation(Reference, Working, lines, messages, ends, rules, plan);
    // A given range is refused exactly when it holds script or data.
    Require(relocation.ruleProblems.size() == (refused ? 1u : 0u));
    if (refused) {
        Require(relocation.ruleProblems[0].fault == RuleFault::FreeRangeHolds);
        return 0;
    }
    // Moving allowed, a line that stays too long says what stops its message.
    for (const ImportProblem& problem : plan.problems)
        Require((problem.fault == ImportFault::TooLong || problem.fault == ImportFault::MovedMessageMoves) &&
                problem.move.verdict != MoveVerdict::Undecided && problem.move.verdict != MoveVerdict::CanMove);
    if (!plan.problems.empty())
        return 0;

    Before = Working;
    ApplyImport(plan, Working);
    ApplyRelocation(relocation, Working);
    std::vector<bool> written(RomImageSize, false);
    auto mark = [&](int32_t from, int32_t to) {
        for (int32_t at = std::max(from, 0); at < to && at < RomImageSize; ++at)
            written[static_cast<size_t>(at)] = true;
    };
    for (const LineWrite& write : plan.writes)
        mark(write.offset, write.offset + 2 * static_cast<int32_t>(write.units.size()));
    for (const MessageMove& move : relocation.moves) {
        const int32_t end = move.to + 2 * static_cast<int32_t>(move.units.size());
        Require(move.to % 4 == 0);
        // A new place lies in free space (or where the message itself was).
        const bool inFree = std::any_of(free.begin(), free.end(), [&](const ByteSpan& run) {
            return move.to >= run.start && end <= run.end;
        });
        Require(inFree || move.from == move.to || move.cleared.end > move.cleared.start);
        mark(move.cleared.start, move.cleared.end);
        mark(move.to, end);
        for (const PointerWrite& pointer : move.pointers) {
            const PointerCandidate* candidate = CandidateAt(pointers, pointer.at);
            Require(candidate != nullptr && candidate->kind != PointerKind::Rejected);
            Require(candidate->kind == PointerKind::Table ||
                    std::find(rules.pointers.begin(), rules.pointers.end(), pointer.at) != rules.pointers.end());
            mark(pointer.at, pointer.at + PointerBytes);
        }
        const Message* message = MessageHolding(messages.messages, move.original);
        Require(message != nullptr);
        std::vector<ByteSpan> places;
        int32_t copyEnd = 0;
        Require(ReadMessageCopy(Reference, Working, lines, *message, move.to, &places, &copyEnd) && copyEnd == end);
    }
    for (int32_t at = 0; at < RomImageSize; ++at)
        Require(written[static_cast<size_t>(at)] || Working.bytes[at] == Before.bytes[at]);

    // What was written reads back as moves, none of them over live data.
    std::vector<ScriptLine> after = ScriptLines(Reference);
    const ScriptMessages followed = FollowMoves(Reference, Working, after, ends);
    Require(followed.ledOver.size() <= messages.ledOver.size());
    for (const MessageMove& move : relocation.moves) {
        const Message* message = MessageHolding(followed.messages, move.original);
        Require(message != nullptr && message->workingStart == move.to);
    }
    return 0;
}
