/*
 * Walks the script lines message by message, lays out the working and the reference text of those
 * with a changed line, and records rows, overflow and split words. MeasureChangedMessages fills
 * one MessageFit per such message; WrapRoom later turns its line indexes into the per-line limits
 * that WrapWords takes. Both need the same `lines` vector, since a MessageFit holds indexes into
 * it, not copies.
 */
#include "script/message_fit.h"

#include <cstdint>

std::vector<MessageFit> MeasureChangedMessages(const RomImage& reference, const RomImage& working,
                                               const std::vector<ScriptLine>& lines,
                                               const std::vector<Message>& messages, const TextTable& table,
                                               const TextBox& box, const std::function<bool(size_t line)>& changed)
{
    std::vector<MessageFit> fits;
    if (!box.Known())
        return fits;
    for (size_t at = 0; at < lines.size();) {
        // The lines of the message starting here, or this line alone.
        const Message* message = MessageHolding(messages, lines[at].offset);
        size_t count = 1;
        // Relies on lines being in offset order: the message's lines are then the run of
        // neighbours that start before its end. `count` stays at least 1, so the outer loop always
        // advances.
        if (message != nullptr && message->start == lines[at].offset)
            while (at + count < lines.size() && lines[at + count].offset < message->end)
                ++count;
        bool anyChanged = false;
        // Once one line has changed, `changed` is not asked about the rest here.
        for (size_t i = at; i < at + count; ++i)
            anyChanged = anyChanged || changed(i);
        if (anyChanged) {
            MessageFit fit;
            fit.start = lines[at].offset;
            std::vector<std::vector<uint16_t>> now, was;
            for (size_t i = at; i < at + count; ++i) {
                fit.lines.push_back(i);
                now.push_back(WorkingLineUnits(working, lines[i]));
                was.push_back(LineUnits(reference, lines[i]));
            }
            const MessageMeasure measure = MeasureMessage(now, table, box);
            fit.rows = measure.rows;
            fit.referenceRows = static_cast<int32_t>(LayOutRows(was, box.cells).size());
            fit.overflows = Overflows(fit.rows, fit.referenceRows, box);
            // The original's own wraps are the game's, as its overflow is.
            for (const WordWrap& wrap : measure.wraps)
                if (changed(at + wrap.line))
                    fit.wraps.push_back(wrap);
            fits.push_back(std::move(fit));
        }
        at += count;
    }
    return fits;
}

std::vector<size_t> WrapRoom(const MessageFit& fit, const std::vector<ScriptLine>& lines,
                             const std::vector<Message>& messages, bool mayMove)
{
    std::vector<size_t> room;
    for (size_t i : fit.lines) {
        const ScriptLine& line = lines[i];
        const bool grows = line.Moved() || (mayMove && MessageHolding(messages, line.offset) != nullptr);
        // SIZE_MAX works as no limit, because WrapWords refuses a line when its size is greater
        // than its entry. Entries follow the order of `fit.lines`.
        room.push_back(grows ? SIZE_MAX : static_cast<size_t>(line.length));
    }
    return room;
}
