// patch: a BPS or IPS patch from the reference to the working image (or
// between any two files), and applying one to an image.
#include "cli/cli_io.h"
#include "cli/console_text.h"
#include "patch/bps_patch.h"
#include "patch/crc32.h"
#include "patch/ips_patch.h"
#include "patch/patch_apply.h"

#include <cctype>
#include <string>
#include <vector>

// Only the name is lowered, so `suffix` has to be given in lower case. For "OUT.BPS" and ".bps"
// the comparison starts at index 7 - 4 = 3, the dot; a name shorter than the suffix is refused
// first, as that subtraction would wrap. The cast to unsigned char is needed because tolower is
// undefined for negative char values, which UTF-8 names can hold.
static bool EndsWithIgnoringCase(const std::string& name, const std::string& suffix)
{
    if (name.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteOutputFile(path, bytes.data(), bytes.size());
}

static std::string CrcOf(ByteView bytes)
{
    return Crc32Text(Crc32(bytes.data(), bytes.size()));
}

// "NAME (N bytes"
static std::string Written(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // The bracket stays open so that each caller can end it its own way: RunCreate closes it at
    // once, RunApply first adds the result's CRC32.
    return name + " (" + std::to_string(bytes.size()) + " bytes";
}

static int RunCreate(const CommandContext& context)
{
    // The arguments are judged before a file is touched, so a wrong extension or a --metadata
    // meant for IPS ends as a usage error, with nothing read or written.
    const std::string& out = context.options.positionals[0];
    const bool bps = EndsWithIgnoringCase(out, ".bps");
    if (!bps && !EndsWithIgnoringCase(out, ".ips"))
        return UsageError(context, "'" + out + "': the patch's name must end in .bps or .ips");
    if (!bps && context.options.Has("--metadata"))
        return UsageError(context, "--metadata: IPS patches carry no metadata (write a .bps patch)");
    const std::string from = context.options.Get("--from", context.referencePath);
    const std::string to = context.options.Get("--to", context.workingPath);
    // FilesRead lists the reference and working images in any case, so OUT may not name either of
    // them even when --from and --to point to other files. When they are left out, the same images
    // simply stand in the list twice, which does no harm.
    if (!OutputIsNoInput(context, out, {from, to}))
        return ExitFailure;

    // The whole files, not only their first 8 MiB: a patch is between files.
    FileBytes sourceFile, targetFile;
    if (!ReadInputBytes(from, InputKind::PatchEnd, &sourceFile) || !ReadInputBytes(to, InputKind::PatchEnd, &targetFile))
        return ExitFailure;
    const ByteView source(sourceFile.data(), sourceFile.size()), target(targetFile.data(), targetFile.size());
    // The metadata goes to BPS alone; an IPS name with --metadata was already refused above, so
    // the option is not dropped in silence here.
    const PatchResult patch = bps ? CreateBpsPatch(source, target, context.options.Get("--metadata"))
                                  : CreateIpsPatch(source, target);
    if (!patch.ok) {
        ReportProblemAt(to, 0, patch.error);
        return ExitFailure;
    }
    if (!WriteBytes(out, patch.output))
        return ExitFailure;
    // A BPS patch's CRC32s are the ones it carries (its own over all but its
    // last four bytes), as patch info and patchers show them.
    BpsHeader header;
    std::string unused;
    // For IPS the header is not read and stays unused. The CRC32s are then worked out from the two
    // files, and the patch's own is left out of the message. A BPS header that cannot be read
    // takes the same way: the patch is already written by now, so this only changes the wording,
    // not the exit code.
    const bool carried = bps && ReadBpsHeader(patch.output, &header, &unused);
    const std::string patchCrc = carried ? ", patch CRC32 " + Crc32Text(header.patchCrc) : "";
    ReportProblem("patch create: wrote " + Written(out, patch.output) + "): source CRC32 " +
                  (carried ? Crc32Text(header.sourceCrc) : CrcOf(source)) + ", target CRC32 " +
                  (carried ? Crc32Text(header.targetCrc) : CrcOf(target)) + patchCrc);
    return ExitSuccess;
}

// Reads both files whole, builds the result in memory and writes it last, so a patch that
// ApplyPatch refuses leaves OUT as it was. OUT may be neither PATCH nor IN, nor one of the images
// the context names, even though apply does not read those.
static int RunApply(const CommandContext& context)
{
    const std::vector<std::string>& args = context.options.positionals;
    const std::string& patchPath = args[0];
    const std::string& in = args[1];
    const std::string& out = args[2];
    if (!OutputIsNoInput(context, out, {patchPath, in}))
        return ExitFailure;

    FileBytes patchFile, sourceFile;
    if (!ReadInputBytes(patchPath, InputKind::Patch, &patchFile) || !ReadInputBytes(in, InputKind::PatchEnd, &sourceFile))
        return ExitFailure;
    const ByteView patch(patchFile.data(), patchFile.size()), source(sourceFile.data(), sourceFile.size());
    const PatchResult applied = ApplyPatch(patch, source);
    // The error is put against the patch's name even when it concerns IN, for instance when IN is
    // not the file the patch was made from.
    if (!applied.ok) {
        ReportProblemAt(patchPath, 0, applied.error);
        return ExitFailure;
    }
    if (!WriteBytes(out, applied.output))
        return ExitFailure;
    ReportProblem("patch apply: wrote " + Written(out, applied.output) + ", CRC32 " + CrcOf(applied.output) +
                  ") from " + in + " (CRC32 " + CrcOf(source) + ")");
    return ExitSuccess;
}

static std::string BpsInfo(const BpsHeader& header, size_t patchSize)
{
    std::string out = "format:   BPS\n";
    out += "source:   " + std::to_string(header.sourceSize) + " bytes, CRC32 " + Crc32Text(header.sourceCrc) + "\n";
    out += "target:   " + std::to_string(header.targetSize) + " bytes, CRC32 " + Crc32Text(header.targetCrc) + "\n";
    out += "patch:    " + std::to_string(patchSize) + " bytes, CRC32 " + Crc32Text(header.patchCrc) + "\n";
    // The metadata is the patch maker's text: inert, so that it cannot move
    // the cursor or forge a record of its own.
    out += "metadata: " + InertText(header.metadata) + "\n";
    return out;
}

// An IPS patch does not say which image it is for, so without a cut the result's size can only be
// given as a lower bound. With `end` at 4096, an image of 1000 bytes grows to 4096, while one of
// 8000 bytes stays at 8000. With a cut the size is known and printed as such.
static std::string IpsInfo(const IpsSummary& summary, size_t patchSize)
{
    std::string out = "format:   IPS\n";
    out += "patch:    " + std::to_string(patchSize) + " bytes\n";
    out += "records:  " + std::to_string(summary.records) + " (" + std::to_string(summary.runs) +
           (summary.runs == 1 ? " run)\n" : " runs)\n");
    out += "writes:   " + std::to_string(summary.bytesWritten) + " bytes, up to byte " + std::to_string(summary.end) +
           "\n";
    out += "size:     " + (summary.cuts ? "cut to " + std::to_string(summary.cutSize) + " bytes\n"
                                        : "at least " + std::to_string(summary.end) +
                                              " bytes (the image's own size when larger)\n");
    return out;
}

static int RunInfo(const CommandContext& context)
{
    const std::string& patchPath = context.options.positionals[0];
    std::vector<uint8_t> patch;
    if (!ReadInputBytes(patchPath, InputKind::Patch, &patch))
        return ExitFailure;
    std::string error;
    std::string out;
    BpsHeader header;
    IpsSummary summary;
    // An empty `out` is the sign of failure for all three cases: BpsInfo and IpsInfo return at
    // least their format line, so it stays empty only when a reader refused the patch or the
    // format is unknown, and `error` then holds the reason. A new format has to keep to this, or
    // its failure would be reported without a text.
    switch (DetectPatchFormat(patch)) {
    case PatchFormat::Bps:
        if (ReadBpsHeader(patch, &header, &error))
            out = BpsInfo(header, patch.size());
        break;
    case PatchFormat::Ips:
        if (SummarizeIpsPatch(patch, &summary, &error))
            out = IpsInfo(summary, patch.size());
        break;
    case PatchFormat::Unknown:
        error = "not a patch: it starts with neither \"BPS1\" nor \"PATCH\"";
        break;
    }
    if (out.empty()) {
        ReportProblemAt(patchPath, 0, error);
        return ExitFailure;
    }
    return EmitResult(context, out) ? ExitSuccess : ExitFailure;
}

// The parent entry has no handler of its own; the work is in the three subcommands. Their handlers
// index the positionals without checking how many there are: create and info read the first, apply
// the first three. The counts given before each handler have to stay in step with those reads.
const Command PatchCommand = {
    "patch",
    "BPS or IPS patches: made from the reference to the working image, applied, read",
    "",
    "A patch covers whole files: a range of lines before the command (--from\n"
    "OFFSET patch ...) is refused, exit 2; --from and --to after patch create\n"
    "name files.\n",
    {},
    0,
    0,
    nullptr,
    {
        {"patch create",
         "",
         "OUT.bps|OUT.ips",
         "patch create writes a patch that turns the reference image into the working\n"
         "image (or --from FILE into --to FILE; whole files, of any size). The format\n"
         "comes from OUT's extension:\n"
         "  .bps  BPS, with the CRC32 of both files and of the patch, so it is refused\n"
         "        for any other image; --metadata TEXT is stored in it (UTF-8)\n"
         "  .ips  IPS, for patchers that know no other format: files of at most 16 MiB,\n"
         "        and no checks at all\n",
         {{"--from", OptionKind::Value, "FILE", "the file the patch starts from (default: the reference image)"},
          {"--to", OptionKind::Value, "FILE", "the file the patch gives (default: the working image)"},
          {"--metadata", OptionKind::Value, "TEXT", "text stored in a BPS patch (e.g. a title and version)"}},
         1,
         1,
         RunCreate},
        {"patch apply",
         "",
         "PATCH IN OUT",
         "patch apply applies PATCH (BPS or IPS, by its first bytes) to IN and writes\n"
         "the result to OUT. A BPS patch is checked before anything is written: IN's\n"
         "CRC32 and size, the patch's own CRC32, then the result's CRC32. IN is never\n"
         "written; OUT is replaced whole, and left as it was on any error.\n"
         "Both patch create and patch apply say on stderr what they wrote: the file,\n"
         "its size and the CRC32s.\n",
         {},
         3,
         3,
         RunApply},
        {"patch info",
         "",
         "PATCH",
         "patch info prints what PATCH says of itself: for BPS the source, target and\n"
         "patch sizes and CRC32s and the metadata (a patch whose own CRC32 does not\n"
         "match its bytes is damaged: exit 1); for IPS its records and what they write.\n"
         "Control characters in the metadata are written escaped (\\r, \\n, \\x1b), so\n"
         "each record is one line.\n",
         {},
         1,
         1,
         RunInfo},
    },
};
