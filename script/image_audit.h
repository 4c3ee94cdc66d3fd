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

// Compares the two files whole, byte for byte (`reference` and `working` are
// their first RomImageSize bytes, as loaded): a byte past the end of one of
// them differs too. Each difference is explained through `lines` (the lines
// of the script: a changed byte elsewhere is no line's) and `messages` (as
// FollowMoves left them); no byte past RomImageSize is the script's.
ImageAudit AuditImages(const RomImage& reference, const RomImage& working, const std::vector<uint8_t>& referenceFile,
                       const std::vector<uint8_t>& workingFile, const std::vector<ScriptLine>& lines,
                       const ScriptMessages& messages);
