// Accounting for every byte the working image changed: the check a
// translator runs before sharing a patch. A byte is explained by a line
// changed in place, a moved message's new place, a rewritten pointer or a
// redrawn glyph; any other changed byte is unexplained (a hex editor's slip,
// a pointer rewritten by hand, text written over code).
#pragma once

#include "rom/rom_image.h"
#include "script/messages.h"
#include "script/pointer_scan.h"
#include "script/script_lines.h"

#include <cstdint>
#include <vector>

enum class AuditKind {
    LineInPlace,  // offset: the line; length: its bytes
    MovedMessage, // offset: its reference start; to: where it is now; length: its bytes there
    Pointer,      // offset: the word; from, to: its values
    Glyph,        // offset: the glyph code
    Unexplained,  // offset, length: a run of changed bytes
};

struct AuditItem {
    AuditKind kind;
    int32_t offset;
    int32_t length = 0;
    uint32_t from = 0;
    uint32_t to = 0;
};

struct ImageAudit {
    std::vector<AuditItem> items; // in kind order, each kind by offset
    int64_t changedBytes = 0;

    int32_t Count(AuditKind kind) const;
};

// Compares the images byte for byte and explains each difference through
// `lines` and `messages` (as FollowMoves left them).
ImageAudit AuditImages(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                       const ScriptMessages& messages);
