/*
 * Plans and carries out the move of messages whose new text no longer fits its place.
 * PlanRelocation groups the outgrown lines by message, rebuilds each message whole, finds the
 * words pointing at it and picks a place; it leaves both images alone but rewrites the import
 * plan's problems and writes to agree with the moves. ApplyRelocation then puts the planned moves
 * into the working image. NoteOfMessage answers the smaller question of how a line's message
 * stands, without building anything. A message moves only if all its lines can be rebuilt and
 * every word naming them is decided.
 */
#include "script/relocation.h"

#include "rom/byte_order.h"
#include "rom/script_scan.h"
#include "translation/hex_text.h"
#include "translation/script_text.h"

#include <algorithm>
#include <map>

namespace {

// A linear search, so the list may be in any order.
bool Holds(const std::vector<int32_t>& offsets, int32_t at)
{
    return std::find(offsets.begin(), offsets.end(), at) != offsets.end();
}

// Sets just the verdict and its place; callers fill in `unit`, `bytes`, `largest` or `onlyInside`
// where the verdict needs them.
MoveOutcome Verdict(MoveVerdict verdict, int32_t at = 0)
{
    MoveOutcome outcome;
    outcome.verdict = verdict;
    outcome.at = at;
    return outcome;
}

// Whether a fate was found for a message (Undecided: none yet).
bool Found(const MoveOutcome& outcome)
{
    return outcome.verdict != MoveVerdict::Undecided;
}

// The free space a plan hands out, lowest first.
class FreeSpace {
public:
    explicit FreeSpace(std::vector<ByteSpan> runs) : runs_(std::move(runs)) {}

    // Merging joins the span to runs it touches, so that a message may be placed across the former
    // border.
    void Add(const ByteSpan& span)
    {
        runs_.push_back(span);
        runs_ = MergeSpans(std::move(runs_));
    }

    // The lowest multiple of 4 where `bytes` fit, taken out of the free
    // space; -1 when none. A message starts a whole string: the unit
    // before it must not be a character (a previous placement ends with
    // its end unit).
    int32_t Take(int32_t bytes, const RomImage& image)
    {
        // With a run 10-40 and 12 bytes wanted, `at` rounds up to 12 and the runs become 10-12 and
        // 24-40. The image is not written while planning, so the unit before a place just handed
        // out still shows its old content; Placed makes up for that.
        for (size_t i = 0; i < runs_.size(); ++i) {
            ByteSpan& run = runs_[i];
            int32_t at = (run.start + 3) / 4 * 4;
            while (at + bytes <= run.end && at >= 2 && IsCharUnit(image, at - 2) && !Placed(at - 2))
                at += 4;
            if (at + bytes > run.end)
                continue;
            // Copied out before the erase, which ends the life of `run`. Both rests go in at the
            // same index, `after` first, so `before` ends up ahead of it and the runs stay
            // ascending; empty rests are dropped.
            const ByteSpan before = {run.start, at}, after = {at + bytes, run.end};
            runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i));
            for (const ByteSpan& rest : {after, before})
                if (rest.end > rest.start)
                    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i), rest);
            placed_.push_back({at, at + bytes});
            return at;
        }
        return -1;
    }

    // Counts a run's full length, before alignment: 10-22 gives 12, although only 10 bytes remain
    // from the first multiple of 4.
    int32_t Largest() const
    {
        int32_t largest = 0;
        for (const ByteSpan& run : runs_)
            largest = std::max(largest, run.end - run.start);
        return largest;
    }

private:
    bool Placed(int32_t at) const
    {
        for (const ByteSpan& span : placed_)
            if (span.Holds(at))
                return true;
        return false;
    }

    std::vector<ByteSpan> runs_;
    // What Take has handed out in this plan.
    std::vector<ByteSpan> placed_;
};

// What one message's outgrown lines make of it.
struct MessageWork {
    // `outgrown` points into the import plan's own list, which must therefore stay unchanged until
    // every message is handled.
    const Message* message;
    std::vector<const OutgrownLine*> outgrown;
};

}  // namespace

// Works in three stages: check the user's rules, decide each message that has an outgrown line,
// then fold the outcome into `plan`. A line whose message moves loses its problem; the others keep
// theirs, with the reason in `move`.
RelocationPlan PlanRelocation(const RomImage& reference, const RomImage& working,
                              const std::vector<ScriptLine>& lines, const ScriptMessages& messages,
                              const EndUnits& ends, const RelocationRules& rules, ImportPlan& plan)
{
    RelocationPlan relocation;
    // Rules are still checked when nothing moves, so a mistaken one is reported on every import
    // and not just on the one that needs it.
    const bool nothingMoves = plan.outgrown.empty() || ends.empty();
    if (nothingMoves && rules.pointers.empty() && rules.notPointers.empty() && rules.freeRanges.empty())
        return relocation;

    const std::vector<PointerCandidate> pointers = ScanPointers(working, TargetsOf(lines, true));
    // A rule may only settle a word that already names a line start, and cannot overturn a
    // rejection. A faulty rule is reported but does not stop the planning.
    for (int32_t at : rules.pointers) {
        const PointerCandidate* candidate = CandidateAt(pointers, at);
        if (candidate == nullptr)
            relocation.ruleProblems.push_back({RuleFault::PointerNamesNoLine, at, {}});
        else if (candidate->kind == PointerKind::Rejected)
            relocation.ruleProblems.push_back({RuleFault::PointerRejected, at, candidate->why});
    }
    // Any kind will do here, since saying that a rejected word is no pointer changes nothing.
    for (int32_t at : rules.notPointers)
        if (CandidateAt(pointers, at) == nullptr)
            relocation.ruleProblems.push_back({RuleFault::NotPointerNamesNoLine, at, {}});
    std::vector<ByteSpan> given; // the ranges taken as free: those holding nothing
    for (const ByteSpan& range : rules.freeRanges) {
        const RangeHolding holds = WhatRangeHolds(range, lines, pointers);
        if (holds.what != Holding::Nothing)
            relocation.ruleProblems.push_back({RuleFault::FreeRangeHolds, range.start, {}, range, holds});
        else
            given.push_back(range);
    }
    // `plan` has not been touched up to this point.
    if (nothingMoves)
        return relocation;

    // What becomes of each outgrown line's message, its problem told at the end.
    std::map<int32_t, MoveOutcome> why; // problem index -> why its message cannot move (or that it can)
    // Kept apart until the end, because OutgrownLine::problem and the keys of `why` are positions
    // in plan.problems, which must not shift meanwhile.
    std::vector<ImportProblem> added;   // problems of lines that fit but whose moved message does not
    std::vector<int32_t> resolved;      // problem indices to drop
    // A negative `problem` means that the line has no entry in plan.problems to attach the outcome
    // to, so a new one is made for it.
    auto decide = [&](const OutgrownLine& line, const MoveOutcome& outcome) {
        if (line.problem >= 0) {
            why[line.problem] = outcome;
            return;
        }
        ImportProblem problem{ImportFault::MovedMessageMoves, line.fileLine, line.offset};
        problem.move = outcome;
        added.push_back(std::move(problem));
    };

    // Several outgrown lines of one message share an entry, so it is built and placed once. The
    // map's order makes messages take free space by ascending start, which gives the same plan for
    // the same input.
    std::map<int32_t, MessageWork> work; // by message start
    for (const OutgrownLine& line : plan.outgrown) {
        const Message* message = MessageHolding(messages.messages, line.offset);
        if (message == nullptr) {
            decide(line, Verdict(MoveVerdict::NoPointer));
            continue;
        }
        MessageWork& entry = work[message->start];
        entry.message = message;
        entry.outgrown.push_back(&line);
    }

    FreeSpace free(FindFreeSpace(working, TakenSpans(working, messages, pointers, ends), given));
    std::vector<int32_t> movedLineOffsets;
    for (auto& [start, entry] : work) {
        const Message& message = *entry.message;
        // Each line's text in the new message: its translation, or what the
        // working image holds there (an in-place write of this import first).
        std::vector<std::vector<uint16_t>> texts;
        // The first obstacle found is the one reported; later checks leave it alone.
        MoveOutcome obstacle;
        int32_t changedLines = 0;
        for (size_t i = 0; i < message.lineCount; ++i) {
            const ScriptLine& line = lines[message.firstLine + i];
            // Later sources win: the working image's text, then this import's in-place write, then
            // the outgrown translation. Of a write only the first `codes` units are text.
            std::vector<uint16_t> text = WorkingLineUnits(working, line);
            for (const LineWrite& write : plan.writes)
                if (write.offset == line.offset) {
                    text.assign(write.units.begin(), write.units.begin() + static_cast<std::ptrdiff_t>(write.codes));
                    ++changedLines;
                }
            for (const OutgrownLine* outgrown : entry.outgrown)
                if (outgrown->offset == line.offset) {
                    text = outgrown->units;
                    ++changedLines;
                }
            // A unit at or above CharTableSize is not a character, and inside a line it would be
            // taken for one of the control units between lines.
            for (uint16_t unit : text)
                if (unit >= CharTableSize && !Found(obstacle)) {
                    obstacle = Verdict(MoveVerdict::ControlUnit, line.offset);
                    obstacle.unit = unit;
                }
            // A copy's lines are found again by their characters: a line
            // without one could not be told from the control units around it.
            if (text.empty() && !Found(obstacle))
                obstacle = Verdict(line.length > 0 ? MoveVerdict::EmptyLine : MoveVerdict::NoCharacters, line.offset);
            // Added even when an obstacle was found, so that texts[i] stays the text of the
            // message's line i.
            texts.push_back(std::move(text));
        }
        const std::vector<uint16_t> units = BuildMessage(reference, lines, message, texts);
        // A unit takes two bytes.
        const int32_t bytes = 2 * static_cast<int32_t>(units.size());
        const int32_t here = message.workingEnd - message.workingStart;
        // Only a message that already moved may be rewritten where it stands, as its first place
        // keeps the old bytes. A copy of 40 bytes takes a new text of 36 in place; one of 44 needs
        // free space.
        const bool fitsHere = message.Moved() && bytes <= here;

        // The words to rewrite, and the lone ones still to decide.
        std::vector<const PointerCandidate*> trusted;
        // The first lone word with no ruling. It holds back the whole message: left alone it might
        // be a pointer to the old text, and rewritten it might damage code or graphics.
        MoveOutcome undecided;
        bool firstLineTrusted = false;
        const int32_t firstNow = lines[message.firstLine].WorkingOffset();
        // Compares with the lines' present places, so for a moved message only words naming its
        // copy count, not those naming the place it left.
        for (const PointerCandidate& candidate : pointers) {
            bool inMessage = false;
            for (size_t i = 0; i < message.lineCount && !inMessage; ++i)
                inMessage = candidate.names == lines[message.firstLine + i].WorkingOffset();
            if (!inMessage || candidate.kind == PointerKind::Rejected)
                continue;
            // A decision applies to every kind of word: a table's word the
            // user says is no pointer is left alone too.
            const bool notPointer = Holds(rules.notPointers, candidate.at);
            // The user's "no pointer" is looked at first and wins even when the same word is also
            // listed as a pointer.
            const bool isTrusted =
                !notPointer && (candidate.kind == PointerKind::Table || Holds(rules.pointers, candidate.at));
            if (isTrusted) {
                trusted.push_back(&candidate);
                firstLineTrusted = firstLineTrusted || candidate.names == firstNow;
            } else if (!notPointer && !Found(undecided)) {
                undecided = Verdict(MoveVerdict::LoneWord, candidate.at);
            }
        }
        // A fault in the text is told before an undecided word, and that before a missing first
        // pointer.
        if (!Found(obstacle) && Found(undecided))
            obstacle = undecided;
        // The first line needs a trusted pointer, or nothing known would lead the game to the
        // start of the new copy. `onlyInside` says that trusted words exist but name later lines.
        if (!Found(obstacle) && !firstLineTrusted) {
            obstacle = Verdict(MoveVerdict::NoTrustedFirst, message.start);
            obstacle.onlyInside = !trusted.empty();
        }

        // Stays -1 when there is an obstacle, and also when the message needs free space while the
        // rules do not allow relocating; the latter is reported as CanMove.
        int32_t to = -1;
        if (!Found(obstacle)) {
            if (fitsHere) {
                to = message.workingStart;
            } else if (rules.relocate) {
                if (message.Moved())
                    free.Add(message.WorkingSpan());
                to = free.Take(bytes, working);
                if (to < 0) {
                    obstacle = Verdict(MoveVerdict::NoFreeSpace);
                    obstacle.bytes = bytes;
                    obstacle.largest = free.Largest();
                }
            }
        }
        if (to < 0) {
            for (const OutgrownLine* line : entry.outgrown)
                decide(*line, Found(obstacle) ? obstacle : Verdict(MoveVerdict::CanMove));
            continue;
        }

        MessageMove move;
        move.original = message.start;
        move.from = message.workingStart;
        move.to = to;
        move.units = units;
        move.lines = changedLines;
        // Only an earlier copy is given up for clearing; a message leaving its first place keeps
        // its bytes there.
        if (message.Moved())
            move.cleared = message.WorkingSpan();
        // Each line's place in the new copy, for the pointers that name it.
        std::vector<int32_t> newPlaces;
        int32_t at = to;
        for (size_t i = 0; i < message.lineCount; ++i) {
            newPlaces.push_back(at);
            const ScriptLine& line = lines[message.firstLine + i];
            // The units between two lines keep their length. With a line at 100 of 5 units and the
            // next at 114, the gap is 114 - 110 = 4 bytes; a new text of 8 units placed at 400
            // puts the next line at 400 + 16 + 4 = 420.
            const int32_t next = i + 1 < message.lineCount ? lines[message.firstLine + i + 1].offset : message.end;
            at += 2 * static_cast<int32_t>(texts[i].size()) + (next - (line.offset + 2 * line.length));
        }
        // A word whose line stays where it was needs no write, as with the first line of a copy
        // rewritten in place. Each write records the value it expects to replace along with the
        // new one.
        for (const PointerCandidate* candidate : trusted)
            for (size_t i = 0; i < message.lineCount; ++i)
                if (candidate->names == lines[message.firstLine + i].WorkingOffset() &&
                    candidate->names != newPlaces[i])
                    move.pointers.push_back({candidate->at, CartridgeBase + static_cast<uint32_t>(candidate->names),
                                             CartridgeBase + static_cast<uint32_t>(newPlaces[i])});
        // The move cures these problems, so they are dropped from the list below.
        for (const OutgrownLine* line : entry.outgrown)
            if (line->problem >= 0)
                resolved.push_back(line->problem);
        // Reference offsets, the form in which LineWrite::offset names a line.
        for (size_t i = 0; i < message.lineCount; ++i)
            movedLineOffsets.push_back(lines[message.firstLine + i].offset);
        relocation.moves.push_back(std::move(move));
    }

    // The old message stays byte for byte: no in-place write into a message that moves.
    plan.writes.erase(std::remove_if(plan.writes.begin(), plan.writes.end(),
                                     [&](const LineWrite& write) { return Holds(movedLineOffsets, write.offset); }),
                      plan.writes.end());
    // Built beside the old list, since `resolved` and `why` are looked up by the old positions.
    std::vector<ImportProblem> kept;
    for (size_t i = 0; i < plan.problems.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        if (Holds(resolved, index))
            continue;
        ImportProblem problem = plan.problems[i];
        auto reason = why.find(index);
        if (reason != why.end())
            problem.move = reason->second;
        kept.push_back(std::move(problem));
    }
    kept.insert(kept.end(), added.begin(), added.end());
    // Puts the added problems among the others by file line; those of one line keep their order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ImportProblem& a, const ImportProblem& b) { return a.fileLine < b.fileLine; });
    plan.problems = std::move(kept);
    // Every outgrown line is now either moved or told as a problem.
    plan.outgrown.clear();
    return relocation;
}

// Looks at the scan alone and knows nothing of the user's rules, so a word settled by a rule still
// counts as lone here. `workingPointers` must come from a scan of the working image.
MessageNote NoteOfMessage(const ScriptLine& line, const std::vector<ScriptLine>& lines,
                          const ScriptMessages& messages, const std::vector<PointerCandidate>& workingPointers)
{
    const Message* message = MessageHolding(messages.messages, line.offset);
    if (message == nullptr)
        return {MessageStanding::NoPointer};
    MessageNote note{MessageStanding::CanMove, message->start};
    // A moved message is answered at once, without counting its pointers.
    if (message->Moved()) {
        note.standing = MessageStanding::Moved;
        note.movedTo = message->workingStart;
        return note;
    }
    const int32_t first = lines[message->firstLine].offset;
    bool lone = false;
    // A table word counts only if it names the first line, a lone one if it names any line of the
    // message. Rejected words match neither branch.
    for (const PointerCandidate& candidate : workingPointers) {
        bool inMessage = false;
        for (size_t i = 0; i < message->lineCount && !inMessage; ++i)
            inMessage = candidate.names == lines[message->firstLine + i].WorkingOffset();
        if (!inMessage)
            continue;
        if (candidate.kind == PointerKind::Table && candidate.names == first) {
            ++note.tables;
        } else if (candidate.kind == PointerKind::Lone && !lone) {
            lone = true;
            note.lone = candidate.at;
        }
    }
    // A lone word outweighs tables: two table words and one lone give LoneWord, with `tables`
    // still 2.
    if (lone)
        note.standing = MessageStanding::LoneWord;
    else if (note.tables == 0)
        note.standing = MessageStanding::NoTable;
    return note;
}

// Carries out `moves` alone; the import plan's in-place writes are not made here.
void ApplyRelocation(const RelocationPlan& plan, RomImage& working)
{
    // All clearing comes before any writing, because a new message may lie in the space an earlier
    // copy gives up and would otherwise be wiped again.
    for (const MessageMove& move : plan.moves)
        for (int32_t at = std::max(move.cleared.start, 0); at < move.cleared.end && at < RomImageSize; ++at)
            working.bytes[at] = FreeByte;
    for (const MessageMove& move : plan.moves) {
        for (size_t i = 0; i < move.units.size(); ++i) {
            // Counted in 64 bits so that the sum cannot overflow before the bounds check, which
            // keeps both bytes of the unit inside the image.
            const int64_t at = static_cast<int64_t>(move.to) + 2 * static_cast<int64_t>(i);
            if (at < 0 || at + 1 >= RomImageSize)
                break;
            Store16LE(working.bytes + at, move.units[i]);
        }
        // The whole word must fit: the last place allowed is RomImageSize - 4.
        for (const PointerWrite& pointer : move.pointers)
            if (pointer.at >= 0 && pointer.at <= RomImageSize - PointerBytes)
                Store32LE(working.bytes + pointer.at, pointer.to);
    }
}
