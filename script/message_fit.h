// Every changed message of the working image measured against the game's
// text box (script/message_box): its rows against the box's and the
// reference's, and the words its rows end inside.
#pragma once

#include "rom/rom_image.h"
#include "script/message_box.h"
#include "script/messages.h"
#include "script/script_lines.h"

#include <functional>
#include <vector>

struct MessageFit {
    int32_t start = 0;          // the message's first line, in the reference image
    std::vector<size_t> lines;  // its lines, as indexes of the lines measured
    int32_t rows = 0;           // as the working image has it
    int32_t referenceRows = 0;  // as the reference image has it
    bool overflows = false;     // Overflows: past the box and the reference
    std::vector<WordWrap> wraps; // in the changed lines; each WordWrap's line indexes `lines`

    bool Marked() const { return overflows || !wraps.empty(); }
};

// The messages among `messages` with a line that `changed` says changed, and
// each other line that changed as a message of its own (where no pointer
// names it), measured in `box`: the working text (moved lines where they
// now are) read through `table`, the words rows end inside only in the lines
// that changed. In line order; none when the box is not known.
std::vector<MessageFit> MeasureChangedMessages(const RomImage& reference, const RomImage& working,
                                               const std::vector<ScriptLine>& lines,
                                               const std::vector<Message>& messages, const TextTable& table,
                                               const TextBox& box, const std::function<bool(size_t line)>& changed);

// The codes each line of `fit` may hold once WrapWords pads it: a line whose
// message moved any (its copy has no fixed length), a line of a message that
// can move (a pointer names it) any when `mayMove`, every other its length.
std::vector<size_t> WrapRoom(const MessageFit& fit, const std::vector<ScriptLine>& lines,
                             const std::vector<Message>& messages, bool mayMove);
