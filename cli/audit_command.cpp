// audit: every byte the working image changed, and what explains it.
#include "cli/cli_io.h"
#include "cli/project_settings.h"
#include "cli/script_input.h"
#include "cli/script_messages.h"
#include "cli/shared_options.h"
#include "script/image_audit.h"
#include "translation/translation_entry.h"

#include <cstdio>

// Eight digits, zero padded, so that pointer values line up: 0x94460 gives "00094460". The 12
// bytes hold them and the terminator.
static std::string Hex8(uint32_t value)
{
    char text[12];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

// The fields of an item change meaning with its kind: offset is a place in the image except for a
// glyph, where it is the character code, and to is an offset for a moved message but a raw value
// for a pointer. AuditCommand's help describes these rows, so change both together.
static std::string Row(const AuditItem& item)
{
    switch (item.kind) {
    case AuditKind::LineInPlace:
        return "line         " + FormatOffset(item.offset) + "  changed in place\n";
    case AuditKind::MovedMessage:
        return "message      " + FormatOffset(item.offset) + " -> " + FormatOffset(static_cast<int32_t>(item.to)) +
               "  " + std::to_string(item.length) + " bytes\n";
    case AuditKind::Pointer:
        return "pointer      " + FormatOffset(item.offset) + "  " + Hex8(item.from) + " -> " + Hex8(item.to) + "\n";
    case AuditKind::Glyph: {
        char code[8];
        std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(item.offset));
        return std::string("glyph        ") + code + "  redrawn\n";
    }
    case AuditKind::Unexplained:
        return "unexplained  " + FormatOffset(item.offset) + "  " + std::to_string(item.length) +
               (item.length == 1 ? " byte\n" : " bytes\n");
    }
    // Reached by a value with no case above, which then adds no row.
    return "";
}

static int RunAudit(const CommandContext& context)
{
    ScriptInput input;
    if (!ReadScriptInput(context, &input))
        return ExitFailure;
    // Only a warning: the audit still runs, and changes the end units would have explained can
    // then turn up as unexplained and fail the command.
    if (context.endUnits.empty())
        ReportProblem("audit: warning: without end units (--table FILE.tbl with a /HEX line) no moved message "
                      "or rewritten pointer can be explained");

    // Whole, for the bytes past the images' size (a 16 or 32 MiB cartridge) and a difference in size.
    std::vector<uint8_t> referenceFile, workingFile;
    if (!ReadInputBytes(context.referencePath, InputKind::Image, &referenceFile) ||
        !ReadInputBytes(context.workingPath, InputKind::Image, &workingFile))
        return ExitFailure;
    const ImageAudit audit = AuditImages(*input.reference, *input.working, referenceFile, workingFile, input.lines,
                                         input.script.messages);
    // The rows are gathered first so that EmitResult writes them in one go, to the -o file or
    // stdout.
    std::string out;
    for (const AuditItem& item : audit.items)
        out += Row(item);
    // A result that cannot be written ends the command here, before the summary.
    if (!EmitResult(context, out))
        return ExitFailure;
    // This counts runs, not bytes: one unexplained row of 5 bytes adds 1 here, while changedBytes
    // speaks of bytes.
    const int32_t unexplained = audit.Count(AuditKind::Unexplained);
    ReportProblem("audit: " + std::to_string(audit.changedBytes) + " bytes differ: " +
                  std::to_string(audit.Count(AuditKind::LineInPlace)) + " lines changed in place, " +
                  std::to_string(audit.Count(AuditKind::MovedMessage)) + " moved messages, " +
                  std::to_string(audit.Count(AuditKind::Pointer)) + " rewritten pointers, " +
                  std::to_string(audit.Count(AuditKind::Glyph)) + " redrawn glyphs, " + std::to_string(unexplained) +
                  (unexplained == 1 ? " unexplained run" : " unexplained runs"));
    // One unexplained run is enough for a failing exit status. An unreadable file gives the same
    // status, so only stderr tells the two apart.
    return unexplained == 0 ? ExitSuccess : ExitFailure;
}

const Command AuditCommand = {
    "audit",
    "every byte the working image changed, and what explains it",
    "",
    "Compares the two image files whole (a difference in size included) and accounts\n"
    "for every byte that differs, one row each:\n"
    "  line         OFFSET  changed in place (a line of the project's script)\n"
    "  message      OLD -> NEW  BYTES      a moved message (--table's end units)\n"
    "  pointer      AT  OLDVALUE -> NEWVALUE  rewritten to where its line now is\n"
    "  glyph        CODE  redrawn\n"
    "  unexplained  OFFSET  BYTES          any other run of changed bytes\n"
    "A summary goes to stderr. Exit 1 when anything is unexplained: run it before\n"
    "sharing a patch.\n",
    Options({}, OutputOption),
    0,
    0,
    RunAudit,
};
