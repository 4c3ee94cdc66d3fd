/*
 * Turns TOML text into typed settings and a list of faults, each with its line. LoadProjectFile
 * reads the bytes under a size cap and sorts a failed read into an outcome; ReadProjectFile gives
 * the text to a Reader, which converts it to ASCII, parses it and takes the top-level keys one by
 * one. The table of known keys decides how a value is checked. A key with a fault is left out of
 * the settings, and reading goes on to the next. Settings point into that one table, which
 * outlives them.
 */
#include "script/project_file.h"

#include "platform/file_access.h"
#include "script/toml_ascii.h"
#include "translation/hex_text.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstring>

// Built on the first call and unchanged afterwards, so ProjectSetting::key may keep the address of
// an entry. A new Path or Text entry is read with no further code; a Ranges or Box entry fills the
// file's one `script` or `box`, whatever its name.
const std::vector<ProjectKey>& ProjectKeys()
{
    static const std::vector<ProjectKey> keys = {
        {"reference", ProjectValue::Path, "the untouched image, only ever read"},
        {"working", ProjectValue::Path, "the working copy, which import and font import write"},
        {"table", ProjectValue::Path,
         "the working image's table file (HEX=TEXT lines); without it the working text reads through the "
         "game's table"},
        {"script", ProjectValue::Ranges,
         "where the script lies: ranges of offsets (hex, the end excluded) that export, diff, report and find "
         "keep to; every line when absent"},
        {"language", ProjectValue::Text, "the language of the translation, for export's PO header"},
        {"box", ProjectValue::Box,
         "how the game shows a message: each line starts a row, a row holds `cells` codes and the next code goes "
         "on at the next row, the box shows `rows` rows; import and diff measure every changed message in it"},
    };
    return keys;
}

// Also nullptr for a key that is in the file but was faulty, since such a key never becomes a
// setting; `problems` tells the two cases apart.
const ProjectSetting* ProjectFile::Find(const char* name) const
{
    for (const ProjectSetting& setting : settings)
        if (std::strcmp(setting.key->name, name) == 0)
            return &setting;
    return nullptr;
}

namespace {

// The match is exact, case included: "Reference" is an unknown key.
const ProjectKey* KeyNamed(std::string_view name)
{
    for (const ProjectKey& key : ProjectKeys())
        if (name == key.name)
            return &key;
    return nullptr;
}

// Gives "reference, working, table, script, language, box": the separator goes before each name
// but the first, which is when `names` is still empty.
std::string KeyNames()
{
    std::string names;
    for (const ProjectKey& key : ProjectKeys())
        names += std::string(names.empty() ? "" : ", ") + key.name;
    return names;
}

// Each name carries its article, to end a message such as "working must be a string, not an
// integer".
const char* TypeName(toml::node_type type)
{
    switch (type) {
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a number";
    case toml::node_type::boolean: return "a boolean";
    case toml::node_type::date: return "a date";
    case toml::node_type::time: return "a time";
    case toml::node_type::date_time: return "a date and time";
    default: return "nothing";
    }
}

// toml++ counts lines from 1.
int32_t LineOf(const toml::source_region& region)
{
    return static_cast<int32_t>(region.begin.line);
}

// "FROM-TO" as a range of even offsets, or a message saying what is wrong with it.
std::string ParseRange(std::string_view text, ByteSpan* range)
{
    // The messages have no subject: TakeRanges puts the key and the quoted range in front of them.
    // An empty string means the range is good.
    const SpanTextFault fault = ParseSpan(text, range);
    if (fault == SpanTextFault::NoDash)
        return "is not FROM-TO (two hex offsets, as \"0094460-009A17C\")";
    // Text is made of two-byte units, so an odd offset would cut one in half: 0094461-009A17C is
    // refused here although both numbers can be read.
    if (fault == SpanTextFault::NotOffsets || range->start % 2 != 0 || range->end % 2 != 0)
        return "does not give two even hex offsets (as the window prints them, or 0x-prefixed)";
    if (fault == SpanTextFault::Backwards)
        return "ends before it starts (its end is excluded)";
    return {};
}

// Good for one Read: the result is gathered in `file_` and moved out on return.
class Reader {
public:
    ProjectFile Read(std::string_view text)
    {
        // Text that cannot be converted is not parsed at all, so its problem is the only one
        // reported.
        const AsciiToml ascii = ToAsciiToml(text);
        if (!ascii.problem.empty()) {
            Problem(ascii.line, ascii.problem);
            return std::move(file_);
        }
        // A syntax error comes back inside the result, not as an exception, and leaves no table to
        // take keys from.
        toml::parse_result parsed = toml::parse(ascii.text, std::string_view(ProjectFileName));
        if (!parsed) {
            const toml::parse_error& error = parsed.error();
            Problem(LineOf(error.source()), std::string(error.description()));
            return std::move(file_);
        }
        for (auto&& [name, node] : parsed.table())
            Take(name, node);
        // The table holds its keys by name; the file's order is the lines'.
        std::stable_sort(file_.problems.begin(), file_.problems.end(),
                         [](const FileProblem& a, const FileProblem& b) { return a.line < b.line; });
        // Find and the messages do not depend on this order, but the header promises settings in
        // file order. A stable sort keeps entries of the same line as they were found.
        std::stable_sort(file_.settings.begin(), file_.settings.end(),
                         [](const ProjectSetting& a, const ProjectSetting& b) { return a.line < b.line; });
        return std::move(file_);
    }

private:
    void Problem(int32_t line, std::string message) { file_.problems.push_back({line, std::move(message)}); }

    // Checks one top-level key and adds it to the settings only when its whole value is good; each
    // early return has reported its problem first.
    void Take(const toml::key& name, const toml::node& node)
    {
        const int32_t line = LineOf(name.source());
        const ProjectKey* key = KeyNamed(name.str());
        if (key == nullptr) {
            // The name is cut at 60 bytes so that a stray long key cannot swamp the message.
            Problem(line, "unknown key '" + std::string(name.str()).substr(0, 60) + "' (the keys are " + KeyNames() +
                              ")");
            return;
        }
        ProjectSetting setting;
        setting.key = key;
        setting.line = line;
        // Ranges and boxes go to their own fields of `file_`; their setting keeps an empty `value`
        // and serves to say that the key is there and on which line.
        if (key->value == ProjectValue::Ranges) {
            if (!TakeRanges(*key, node, line))
                return;
        } else if (key->value == ProjectValue::Box) {
            if (!TakeBox(*key, node, line))
                return;
        } else {
            const toml::value<std::string>* value = node.as_string();
            if (value == nullptr) {
                Problem(line, std::string(key->name) + " must be a string, not " + TypeName(node.type()));
                return;
            }
            setting.value = value->get();
            // Holds for Path and Text alike: to leave a setting unset, the key has to be absent.
            if (setting.value.empty()) {
                Problem(line, std::string(key->name) + " is empty");
                return;
            }
        }
        file_.settings.push_back(std::move(setting));
    }

    // Goes through every item even after a bad one, so that one reading lists all the faults, each
    // at its item's own line.
    bool TakeRanges(const ProjectKey& key, const toml::node& node, int32_t line)
    {
        const toml::array* ranges = node.as_array();
        if (ranges == nullptr) {
            Problem(line, std::string(key.name) + " must be an array of strings (as [\"0094460-009A17C\"]), not " +
                              TypeName(node.type()));
            return false;
        }
        bool whole = true;
        for (const toml::node& item : *ranges) {
            const int32_t itemLine = LineOf(item.source());
            const toml::value<std::string>* text = item.as_string();
            if (text == nullptr) {
                Problem(itemLine, std::string(key.name) + ": a range must be a string (as \"0094460-009A17C\"), not " +
                                      TypeName(item.type()));
                whole = false;
                continue;
            }
            ByteSpan range{};
            const std::string fault = ParseRange(text->get(), &range);
            if (!fault.empty()) {
                Problem(itemLine, std::string(key.name) + ": the range \"" + text->get().substr(0, 40) + "\" " + fault);
                whole = false;
                continue;
            }
            file_.script.push_back(range);
        }
        // One bad range makes the whole key count as not given, though the good ones are already
        // in `script`: readers must ask hasScript first. An empty array passes with no ranges.
        file_.hasScript = whole;
        return whole;
    }

    // { cells = C, rows = R }, both given, both from 1 to MostBoxCells.
    bool TakeBox(const ProjectKey& key, const toml::node& node, int32_t line)
    {
        const std::string form = " (as { cells = 30, rows = 10 })";
        const toml::table* box = node.as_table();
        if (box == nullptr) {
            Problem(line, std::string(key.name) + " must be a table" + form + ", not " + TypeName(node.type()));
            return false;
        }
        bool whole = true;
        // 0 stands for "not given", which works because an accepted value is at least 1.
        int64_t values[2] = {0, 0};
        const char* names[2] = {"cells", "rows"};
        for (auto&& [name, value] : *box) {
            const int32_t valueLine = LineOf(name.source());
            // 2 marks a name that is neither; it must be turned away before `which` indexes
            // `names` and `values`.
            const size_t which = name.str() == names[0] ? 0 : name.str() == names[1] ? 1 : 2;
            if (which == 2) {
                Problem(valueLine, std::string(key.name) + ": unknown key '" + std::string(name.str()).substr(0, 60) +
                                       "' (the keys are cells, rows)");
                whole = false;
                continue;
            }
            // The type is named only when it is the fault: cells = "30" ends with "not a string",
            // cells = 300 just states the limits.
            const toml::value<int64_t>* number = value.as_integer();
            if (number == nullptr || number->get() < 1 || number->get() > MostBoxCells) {
                Problem(valueLine, std::string(key.name) + ": " + names[which] + " must be a whole number from 1 to " +
                                       std::to_string(MostBoxCells) +
                                       (number == nullptr ? std::string(", not ") + TypeName(value.type()) : ""));
                whole = false;
                continue;
            }
            values[which] = number->get();
        }
        // Looked at only when nothing was wrong so far, and it stops at the first gap: { cells =
        // 30 } leaves values 30 and 0 and reports that rows is missing, while { cells = 300 }
        // reports the limit alone.
        for (size_t which = 0; which < 2 && whole; ++which)
            if (values[which] == 0) {
                Problem(line, std::string(key.name) + " has no " + names[which] + form);
                whole = false;
            }
        // The box is set whole or not at all. The casts lose nothing, as both values are at most
        // MostBoxCells.
        if (whole)
            file_.box = {static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1])};
        return whole;
    }

    ProjectFile file_;
};

} // namespace

ProjectFile ReadProjectFile(std::string_view text)
{
    return Reader().Read(text);
}

// Tries to read first and asks what the path is only after a failure, so an ordinary file costs no
// extra look.
LoadedProjectFile LoadProjectFile(const char* path)
{
    LoadedProjectFile loaded;
    FileBytes bytes;
    bool grew = false;
    const FileResult read = ReadWholeFile(path, MaxProjectFileBytes, &bytes, &grew);
    if (read.ok) {
        loaded.outcome = ProjectFileRead::Read;
        // The view borrows `bytes`, which lives until the return; the result keeps its own
        // strings.
        loaded.file = ReadProjectFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return loaded;
    }
    // A folder does not open as a file on Windows (nor in the POSIX layer,
    // which follows it): it is told by what the name leads to.
    const FileErrorKind kind =
        LookAtPath(path).kind == PathKind::Folder ? FileErrorKind::Folder : read.kind;
    // A missing folder on the way counts as a missing file. Kinds not listed fall to Unreadable
    // with the system's reason.
    switch (kind) {
    case FileErrorKind::Missing:
    case FileErrorKind::MissingFolder: loaded.outcome = ProjectFileRead::Absent; break;
    case FileErrorKind::Folder: loaded.outcome = ProjectFileRead::Folder; break;
    case FileErrorKind::NotRegular: loaded.outcome = ProjectFileRead::NotRegular; break;
    case FileErrorKind::TooLarge:
        // The same error kind covers both cases; `grew` tells a file that was too large from one
        // that passed the cap during the read.
        loaded.outcome = grew ? ProjectFileRead::Grew : ProjectFileRead::TooLarge;
        loaded.size = bytes.Facts().size;
        break;
    default:
        loaded.outcome = ProjectFileRead::Unreadable;
        loaded.reason = read.reason;
        break;
    }
    return loaded;
}
