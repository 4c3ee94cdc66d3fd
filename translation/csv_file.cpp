#include "translation/csv_file.h"

#include "translation/ascii_text.h"
#include "translation/utf8.h"

#include <unordered_map>

namespace {

constexpr const char Header[] =
    "offset,page,line,max_length,limit,can_move,reference,working,working_at_export\r\n";

// Adds one cell, quoted only when it holds a comma, a quote or a line end. Semicolons and tabs
// need no quotes, since the writer separates with commas.
void AppendField(std::string_view text, std::string& out)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    size_t plain = 0;
    // Each pass copies up to and including a quote, then adds a second one. For a"b it appends a"
    // and ", and the b follows after the loop, giving "a""b" with the outer quotes.
    for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', quote + 1)) {
        out.append(text.data() + plain, quote + 1 - plain);
        out += '"';
        plain = quote + 1;
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

bool StartsGuarded(std::string_view text)
{
    return text.substr(0, std::string_view(SpreadsheetGuard).size()) == SpreadsheetGuard;
}

// Whether a text is written with a guard before it: where a spreadsheet
// would change it, and where it starts with the guard itself (else reading
// would take that one off).
bool NeedsGuard(std::string_view text)
{
    return SpreadsheetWouldChange(text) || StartsGuarded(text);
}

// A text cell, guarded where a spreadsheet would change it.
void AppendTextField(std::string_view text, std::string& out)
{
    if (!NeedsGuard(text))
        return AppendField(text, out);
    std::string guarded = SpreadsheetGuard;
    guarded += text;
    AppendField(guarded, out);
}

// The text of a cell with the one guard writing put before it taken off: a
// guard before a text writing would not guard is the text's own.
std::string Unguarded(std::string text)
{
    const size_t guard = std::string_view(SpreadsheetGuard).size();
    if (StartsGuarded(text) && NeedsGuard(std::string_view(text).substr(guard)))
        text.erase(0, guard);
    return text;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A count, or nothing where it is unknown (-1).
void AppendKnownCount(int32_t value, std::string& out)
{
    // The empty cell left for -1 is read back as -1 by ParseCount.
    if (value >= 0)
        AppendCount(value, out);
}

// Whether the line's message can move, and the note that says why: "yes:
// message 0094460, can move (2 table pointers)", "no: ...".
std::string MoveCell(const TranslationEntry& entry)
{
    std::string cell = entry.canGrow ? "yes" : "no";
    if (!entry.moveNote.empty())
        cell += ": " + entry.moveNote;
    return cell;
}

// A field without the spaces and tabs a spreadsheet leaves around it.
std::string_view TrimSpacesAndTabs(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A decimal count, or -1 when the field holds none.
int32_t ParseCount(std::string_view text)
{
    text = TrimSpacesAndTabs(text);
    if (text.empty() || text.size() > 9)
        return -1;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// One row of fields, with the line it starts on.
struct Row {
    std::vector<std::string> fields;
    int32_t line = 0;
    std::string fault; // empty, or why the row is broken
};

// Splits the text into rows one at a time.
class RowReader {
public:
    RowReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // The next row into `row` (its strings reused); false at the end.
    bool Next(Row& row)
    {
        // A text that ends with a line end gives no extra empty row after it.
        if (at_ >= text_.size())
            return false;
        // Taken before the fields are read, because a quoted field with line ends in it moves
        // line_ on.
        row.line = line_;
        row.fault.clear();
        size_t count = 0;
        for (;;) {
            if (count == row.fields.size())
                row.fields.emplace_back();
            std::string& field = row.fields[count++];
            field.clear();
            const char end = ReadField(field, row);
            // A separator promises one more field, even at the end of the text: "a," gives "a" and
            // an empty field.
            if (end != ',')
                break;
        }
        // Drops the strings left over from a longer row read before.
        row.fields.resize(count);
        return true;
    }

private:
    // Reads one field; returns what ended it: ',' (the separator), '\n' (any
    // line end) or '\0' (the end of the text).
    char ReadField(std::string& field, Row& row)
    {
        // A quote opens a quoted field only as its first character. Anywhere later in an unquoted
        // field it is ordinary text.
        if (at_ >= text_.size() || text_[at_] != '"') {
            AppendUnquoted(field);
            return EndOfField();
        }
        ++at_;
        for (;;) {
            const size_t quote = text_.find('"', at_);
            const size_t end = quote == std::string_view::npos ? text_.size() : quote;
            // EndOfField counts only the line ends that close a row, so those inside quotes must
            // be counted here to keep later line numbers right.
            CountLines(at_, end);
            field.append(text_.data() + at_, end - at_);
            if (quote == std::string_view::npos) {
                at_ = text_.size();
                if (row.fault.empty())
                    row.fault = "a quoted field is not closed before the end of the file";
                return '\0';
            }
            at_ = quote + 1;
            // Two quotes in a row stand for one quote in the text, and the field goes on. A single
            // one closes it.
            if (at_ < text_.size() && text_[at_] == '"') {
                field += '"';
                ++at_;
                continue;
            }
            break;
        }
        const char end = EndOfField();
        // For "ab"c followed by a separator, ab is already in the field when 'x' comes back. The c
        // is joined to it and the row marked as faulty, while the rows after it still split
        // correctly.
        if (end != 'x')
            return end;
        if (row.fault.empty())
            row.fault = "text after the closing quote of a field";
        // The rest joins the field, so that the row's end is found.
        AppendUnquoted(field);
        // AppendUnquoted stopped at a separator, a line end or the end of the text, so this cannot
        // return 'x'.
        return EndOfField();
    }

    // Appends the text up to the next separator or line end.
    void AppendUnquoted(std::string& field)
    {
        // The array has no terminating zero, so its length is passed explicitly below.
        const char ends[] = {separator_, '\n', '\r'};
        size_t end = text_.find_first_of(std::string_view(ends, 3), at_);
        if (end == std::string_view::npos)
            end = text_.size();
        field.append(text_.data() + at_, end - at_);
        at_ = end;
    }

    // At a field's end: consumes the separator and says which it was, or 'x'
    // when something else follows.
    char EndOfField()
    {
        if (at_ >= text_.size())
            return '\0';
        const char c = text_[at_];
        if (c == separator_) {
            ++at_;
            return ',';
        }
        if (c == '\r' || c == '\n') {
            ++at_;
            // CRLF is taken as one line end. Otherwise the LF would begin an empty row and the
            // line count would run ahead.
            if (c == '\r' && at_ < text_.size() && text_[at_] == '\n')
                ++at_;
            ++line_;
            return '\n';
        }
        return 'x';
    }

    // Counts the line ends inside a quoted field, from `from` to `to`: CRLF,
    // LF or a lone CR count one line each.
    void CountLines(size_t from, size_t to)
    {
        // The CR of a CRLF is passed over and its LF counted. The look ahead goes by the whole
        // text and not by `to`, so a CR just before the closing quote counts as a lone one.
        for (size_t at = from; at < to; ++at)
            if (text_[at] == '\n' || (text_[at] == '\r' && (at + 1 >= text_.size() || text_[at + 1] != '\n')))
                ++line_;
    }

    // Only a view, so the text must outlive the reader.
    std::string_view text_;
    char separator_;
    size_t at_ = 0;
    int32_t line_ = 1;
};

// The field separator, found in the first line: a comma as RFC 4180 has it,
// or the semicolon or tab that spreadsheet programs use in locales where the
// comma is the decimal sign.
char FindSeparator(std::string_view text)
{
    const std::string_view first = text.substr(0, text.find_first_of("\r\n"));
    // The order decides when several occur: a comma anywhere in the first line wins over
    // semicolons and tabs.
    for (char candidate : {',', ';', '\t'})
        if (first.find(candidate) != std::string_view::npos)
            return candidate;
    return ',';
}

bool IsEmptyRow(const Row& row)
{
    // A row of nothing but separators counts as empty too. One with a fault does not, so that the
    // fault is still reported.
    for (const std::string& field : row.fields)
        if (!field.empty())
            return false;
    return row.fault.empty();
}

// Where each named column is in the rows; -1 when absent.
struct Columns {
    int offset = -1, page = -1, line = -1, maxLength = -1, reference = -1, working = -1, madeFrom = -1;
    // Fields in the header row; each data row must have the same number.
    size_t count = 0;
};

} // namespace

bool SpreadsheetWouldChange(std::string_view text)
{
    if (text.empty())
        return false;
    if (std::string_view("'=+-@").find(text.front()) != std::string_view::npos)
        return true;
    bool digit = false;
    int words = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        digit = digit || (text[i] >= '0' && text[i] <= '9');
        // A letter after no letter begins a word; bytes past ASCII count as letters.
        const bool letter = IsAsciiLetter(text[i]) || static_cast<unsigned char>(text[i]) >= 0x80;
        const bool after = i > 0 && (IsAsciiLetter(text[i - 1]) || static_cast<unsigned char>(text[i - 1]) >= 0x80);
        words += letter && !after ? 1 : 0;
    }
    if (digit && words <= 1)
        return true;
    const std::string_view word = TrimSpacesAndTabs(text);
    return EqualIgnoringAsciiCase(word, "true") || EqualIgnoringAsciiCase(word, "false");
}

std::string WriteCsv(const std::vector<TranslationEntry>& entries)
{
    std::string out;
    size_t estimate = sizeof Header + 8;
    for (const TranslationEntry& entry : entries)
        estimate += 40 + entry.reference.size() + entry.translation.size();
    out.reserve(estimate);
    out += "\xEF\xBB\xBF";
    out += Header;
    for (const TranslationEntry& entry : entries) {
        // "0x" keeps spreadsheet programs from taking the offset for a
        // number: they drop leading zeros and read "00944E0" as 944.
        out += "0x";
        AppendOffset(entry.offset, out);
        out += ',';
        AppendKnownCount(entry.page, out);
        out += ',';
        AppendKnownCount(entry.line, out);
        out += ',';
        AppendKnownCount(entry.maxLength, out);
        out += ',';
        AppendKnownCount(HasHardLimit(entry) ? entry.maxLength : -1, out);
        out += ',';
        AppendTextField(MoveCell(entry), out);
        out += ',';
        AppendTextField(entry.reference, out);
        out += ',';
        AppendTextField(entry.translation, out);
        out += ',';
        AppendTextField(entry.translation, out);
        out += "\r\n";
    }
    return out;
}

TranslationFile ReadCsv(std::string_view text)
{
    TranslationFile file;
    if (std::string utf16 = Utf16Problem(text); !utf16.empty()) {
        file.problems.push_back({0, std::move(utf16)});
        return file;
    }
    const std::string_view body = SkipUtf8Bom(text);
    RowReader rows(body, FindSeparator(body));
    Row row;
    bool haveHeader = false;
    Columns columns;
    std::unordered_map<int32_t, int32_t> lineOfOffset;
    while (rows.Next(row)) {
        if (IsEmptyRow(row))
            continue;
        if (!row.fault.empty()) {
            file.problems.push_back({row.line, row.fault});
            if (!haveHeader)
                return file;
            continue;
        }
        bool utf8 = true;
        for (const std::string& field : row.fields) {
            Utf8Error error;
            if (!CheckUtf8(field, &error)) {
                file.problems.push_back({row.line + error.line - 1, error.message + " (save the file as UTF-8)"});
                utf8 = false;
                break;
            }
        }
        if (!utf8) {
            if (!haveHeader)
                return file;
            continue;
        }
        if (!haveHeader) {
            haveHeader = true;
            columns.count = row.fields.size();
            struct {
                const char* name;
                int* column;
                bool required;
            } names[] = {
                {"offset", &columns.offset, true},   {"page", &columns.page, false},
                {"line", &columns.line, false},      {"max_length", &columns.maxLength, false},
                {"reference", &columns.reference, true}, {"working", &columns.working, true},
                {"working_at_export", &columns.madeFrom, false},
            };
            for (size_t i = 0; i < row.fields.size(); ++i)
                for (auto& name : names)
                    if (EqualIgnoringAsciiCase(TrimSpacesAndTabs(row.fields[i]), name.name)) {
                        if (*name.column >= 0)
                            file.problems.push_back({row.line, std::string("the header has two '") + name.name + "' columns"});
                        *name.column = static_cast<int>(i);
                    }
            std::string missing;
            for (auto& name : names)
                if (name.required && *name.column < 0)
                    missing += std::string(missing.empty() ? "" : ", ") + name.name;
            if (!missing.empty())
                file.problems.push_back({row.line, "the header row lacks the column(s) " + missing
                                                       + " (it names the columns: offset, reference, working)"});
            if (!file.problems.empty())
                return file;
            continue;
        }
        if (row.fields.size() != columns.count) {
            file.problems.push_back({row.line, "the row has " + std::to_string(row.fields.size())
                                                   + " fields, the header " + std::to_string(columns.count)});
            continue;
        }
        TranslationEntry entry;
        const std::string& offset = row.fields[columns.offset];
        if (!ParseOffset(TrimSpacesAndTabs(offset), &entry.offset)) {
            file.problems.push_back({row.line, "offset '" + offset.substr(0, 40) + "' is not a hex offset"});
            continue;
        }
        const auto [known, added] = lineOfOffset.emplace(entry.offset, row.line);
        if (!added) {
            file.problems.push_back({row.line, "offset " + FormatOffset(entry.offset) + " was already given on line "
                                                   + std::to_string(known->second)});
            continue;
        }
        if (columns.page >= 0)
            entry.page = ParseCount(row.fields[columns.page]);
        if (columns.line >= 0)
            entry.line = ParseCount(row.fields[columns.line]);
        if (columns.maxLength >= 0)
            entry.maxLength = ParseCount(row.fields[columns.maxLength]);
        entry.reference = Unguarded(row.fields[columns.reference]);
        entry.translation = Unguarded(row.fields[columns.working]);
        if (columns.madeFrom >= 0)
            file.madeFrom[entry.offset] = Unguarded(row.fields[columns.madeFrom]);
        entry.fileLine = row.line;
        file.entries.push_back(std::move(entry));
    }
    if (!haveHeader)
        file.problems.push_back({0, "the file has no header row (offset,page,line,max_length,reference,working)"});
    return file;
}
