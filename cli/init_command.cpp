// init: a commented project file for the images at hand, for the user to
// correct: the two images, the table beside the working image, and the
// script's range as far as the tool can tell it.
#include "cli/cli_io.h"
#include "cli/console_text.h"
#include "cli/project_folder.h"
#include "platform/file_replace.h"
#include "rom/cartridge_header.h"
#include "script/project_file.h"
#include "script/translatable_lines.h"

#include <cstdio>
#include <cstring>

// The table files init looks for beside the working image, the first found taken.
static const char* const TableNames[] = {"Kestovar_Hack.tbl", "Kestovar.tbl"};

// A look that fails counts the same as a file that is absent.
static bool FileIsThere(const std::string& path)
{
    FileState state = AbsentFile;
    return ReadFileState(path.c_str(), &state).ok && state.present;
}

// Keeps the last separator, so a file name can be appended directly: "roms/a.gba" gives "roms/",
// and a bare "a.gba" gives an empty prefix, which means the current folder.
static std::string FolderPrefix(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// `text` as a TOML basic string.
static std::string TomlString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // Without the cast a UTF-8 byte such as 0xC3 could be a negative char, pass the test for
        // less than 0x20 and be escaped as a control character. Bytes from 0x80 up go through
        // unchanged.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The comment lines of `about`, wrapped before 80 columns.
static std::string Comment(const std::string& about)
{
    std::string out, line = "#";
    size_t at = 0;
    while (at < about.size()) {
        size_t end = about.find(' ', at);
        if (end == std::string::npos)
            end = about.size();
        const std::string word = about.substr(at, end - at);
        // The 1 stands for the space before the word. A line of 70 characters still takes a word
        // of 8 (79) but sends one of 9 to the next line. The second test keeps a word too long for
        // any line from leaving a bare "#" above it.
        if (line.size() + 1 + word.size() > 79 && line.size() > 1) {
            out += line + "\n";
            line = "#";
        }
        line += " " + word;
        // Steps over the space; after the last word this lies past the end of the text and ends
        // the loop.
        at = end + 1;
    }
    return out + line + "\n";
}

// Looks a key up by its name's text. A name that matches none yields the first key, so a name
// passed here has to agree with ProjectKeys(), or another key's comment would stand above the
// value.
static const ProjectKey& Key(const char* name)
{
    for (const ProjectKey& key : ProjectKeys())
        if (std::string(key.name) == name)
            return key;
    return ProjectKeys().front();
}

// The demo cartridge, whose engine's box init knows, by its header's game code.
static bool IsDemoCartridge(const RomImage& image)
{
    // Compared as raw bytes, since the code in the header has no terminating zero.
    return std::memcmp(image.bytes + HeaderGameCodeAt, "KVDE", HeaderGameCodeBytes) == 0;
}

// The text is built whole in memory and written by one call at the end, after every check has
// passed, so a refused run writes no half-finished project file.
static int RunInit(const CommandContext& context)
{
    const std::string path = context.global.Get("--project", ProjectFileName);
    if (FileIsThere(path) && !context.options.Has("--force")) {
        ReportProblemAt(path, 0, "is there already; it was left as it is (--force writes a new one over it)");
        return ExitFailure;
    }
    if (!OutputIsNoInput(context, path))
        return ExitFailure;
    // The project would be refused by every command that reads it.
    if (const std::string way = WayOutOfProjectFolder(path, context.workingPath); !way.empty()) {
        ReportProblemAt(context.workingPath, 0, way + ": a project's working image lies in its folder (" + path +
                                                    "'s) or below it");
        return ExitFailure;
    }
    ImageHandle reference = LoadImage(context.referencePath);
    if (!reference)
        return ExitFailure;
    // Being there is enough: nothing below reads the working image's bytes, only its path goes
    // into the project file. The reference is loaded because the script's range and the game code
    // are taken from it.
    if (!FileIsThere(context.workingPath)) {
        ReportProblemAt(context.workingPath, 0, "No such file: a working image is a copy of the reference image"
                                                " under that name");
        return ExitFailure;
    }
    std::string table;
    if (context.global.Has("--table"))
        table = context.global.Get("--table");
    // The test for an empty name does two jobs: it lets the first name found win over the second,
    // and it keeps a name given with --table from being replaced.
    for (const char* name : TableNames)
        if (table.empty() && FileIsThere(FolderPrefix(context.workingPath) + name))
            table = FolderPrefix(context.workingPath) + name;

    const std::vector<ScriptLine> lines = TranslatableLines(*reference, ScriptLines(*reference));
    std::string out = "# The project file of a translation: kestovar-cli reads it in this folder for every\n"
                      "# command, and an option on the command line overrides what it says. Written by\n"
                      "# kestovar-cli init for the images at hand; check each value and correct it.\n";
    out += "\n" + Comment(Key("reference").about) + "reference = " + TomlString(context.referencePath) + "\n";
    out += "\n" + Comment(Key("working").about) + "working = " + TomlString(context.workingPath) + "\n";
    out += "\n" + Comment(Key("table").about);
    // With no table found the key is written commented out, as an example to fill in.
    out += table.empty() ? "# table = \"Kestovar_Hack.tbl\"\n" : "table = " + TomlString(table) + "\n";
    out += "\n" + Comment(Key("script").about);
    if (lines.empty()) {
        out += "# No line holds text to translate.\n# script = [\"0094460-009A17C\"]\n";
    } else {
        // Lengths count units of two bytes, so the end is the last line's offset plus twice its
        // length: a last line at 009A170 with 6 units ends at 009A17C. This counts on the lines
        // coming in rising order of offset; front and back exist because the empty case was taken
        // above.
        const ByteSpan range = {lines.front().offset, lines.back().offset + 2 * lines.back().length};
        out += Comment("From the first to the last line with text to translate that the window reaches; "
                       "bytes that are no script but read as text widen it, so set the script's real ends "
                       "(several ranges may be given).");
        out += "script = [\"" + FormatSpan(range) + "\"]\n";
    }
    out += "\n" + Comment(Key("language").about) + "# language = \"de\"\n";
    out += "\n" + Comment(Key("box").about);
    // Only the demo cartridge gets a live box value; for other games the same numbers stay
    // commented out, so they do not take effect unnoticed.
    if (IsDemoCartridge(*reference)) {
        out += "box = { cells = 30, rows = 10 }\n";
    } else {
        out += Comment("The demo cartridge's box; set your game's and take the # away.");
        out += "# box = { cells = 30, rows = 10 }\n";
    }
    if (!WriteOutputFile(path, out))
        return ExitFailure;
    ReportProblem("init: wrote " + path + "; check its values");
    return ExitSuccess;
}

// Only --force is declared here; RunInit reads --project and --table from the global options.
const Command InitCommand = {
    "init",
    "a commented project file (kestovar.toml) for the images at hand",
    "",
    "Writes kestovar.toml in the current folder (or the file of --project), which\n"
    "every command then reads: the reference and working image (as --reference and\n"
    "--working give them, or the default names), the table file beside the working\n"
    "image (Kestovar_Hack.tbl, else Kestovar.tbl; --table names another), and the\n"
    "script's range as far as the tool can tell it: from the first to the last line\n"
    "with text to translate that the window reaches. Each value has a comment; check\n"
    "them. An existing file is left alone (exit 1) unless --force is given.\n",
    {{"--force", OptionKind::Flag, nullptr, "write over an existing project file"}},
    0,
    0,
    RunInit,
};
