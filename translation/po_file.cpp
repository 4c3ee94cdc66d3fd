#include "translation/po_file.h"

#include "translation/ascii_text.h"
#include "translation/utf8.h"

#include <unordered_map>

namespace {

// The header's fields. The tools warn about a missing field, so each one is
// there even when the export has nothing to say in it.
constexpr const char HeaderStart[] =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: Kestovar script\\n\"\n"
    "\"PO-Revision-Date: \\n\"\n"
    "\"Last-Translator: \\n\"\n"
    "\"Language-Team: \\n\"\n";
// Shared by translation files and templates. The charset named here has to be one that Take
// accepts, or ReadPo would report a problem in the files WritePo makes.
constexpr const char HeaderEnd[] =
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n";

// A template's header as the gettext tools write one: fuzzy, the fields a
// translator fills in left as placeholders for msginit or a PO editor, then
// HeaderEnd with the charset UTF-8 (the script's texts are not all ASCII).
constexpr const char TemplateHeader[] =
    "# Kestovar script: the lines to translate.\n"
    "#\n"
    "#, fuzzy\n"
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: Kestovar script\\n\"\n"
    "\"Report-Msgid-Bugs-To: \\n\"\n";
constexpr const char TemplateHeaderEnd[] =
    "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
    "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
    "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
    "\"Language: \\n\"\n";

// The record of the working text an entry was exported with goes into a
// translator comment, not an extracted one: msgmerge keeps a file's
// translator comments and replaces its extracted ones with the template's,
// and msgcat keeps both.
constexpr std::string_view MadeFromLead = "working text at export: ";

// The cast keeps bytes from 0x80 up out of the control range: where char is signed, the two bytes
// of é (C3 A9) are negative and would pass as less than 0x20, and UTF-8 text would come out in
// octal.
bool NeedsEscape(char c)
{
    return c == '\\' || c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// Appends `text` as one quoted string and ends the line. Stretches that need no escape are copied
// whole: `plain` is where the current stretch starts, and each escape flushes the stretch before
// it. ParseQuoted undoes all the escapes written here.
void AppendEscaped(std::string_view text, std::string& out)
{
    out += '"';
    size_t plain = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (!NeedsEscape(c))
            continue;
        out.append(text.data() + plain, at - plain);
        plain = at + 1;
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\v': out += "\\v"; break;
        default: { // any other control character, in octal
            // Three digits are written even for small values, because a reader takes up to three:
            // ESC (27) followed by the digit 7 becomes \0337, which reads back as \033 and then 7.
            // Written as \337 it would be one other byte.
            const unsigned value = static_cast<unsigned char>(c);
            out += '\\';
            out += static_cast<char>('0' + (value >> 6));
            out += static_cast<char>('0' + ((value >> 3) & 7));
            out += static_cast<char>('0' + (value & 7));
        }
        }
    }
    // The stretch after the last escape, or the whole text when nothing needed one.
    out.append(text.data() + plain, text.size() - plain);
    out += "\"\n";
}

// White space inside one line of a PO file: any but the line break.
bool IsLineWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view TrimLineWhiteSpace(std::string_view text)
{
    while (!text.empty() && IsLineWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsLineWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Takes `prefix` off the front of `text`, or leaves `text` as it was and returns false. A text
// shorter than the prefix simply compares unequal, since substr stops at the end.
bool ConsumePrefix(std::string_view& text, std::string_view prefix)
{
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Takes a decimal number without a sign off the front of `text`. At most ten digits are read,
// which int64_t holds with ease, so the range check comes after the loop: 2147483647 passes and
// 2147483648 is refused. On failure neither `text` nor `*value` changes. Digits past the tenth
// stay in `text`, where the caller's next match fails on them.
bool ConsumeNumber(std::string_view& text, int32_t* value)
{
    size_t digits = 0;
    int64_t number = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 10)
        number = number * 10 + (text[digits++] - '0');
    if (digits == 0 || number > INT32_MAX)
        return false;
    text.remove_prefix(digits);
    *value = static_cast<int32_t>(number);
    return true;
}

} // namespace

bool ReadPlaceNote(std::string_view text, TranslationEntry& entry)
{
    int32_t page, line, maxLength;
    if (!ConsumePrefix(text, "page ") || !ConsumeNumber(text, &page) || !ConsumePrefix(text, ", line ")
        || !ConsumeNumber(text, &line) || !ConsumePrefix(text, ", at most ") || !ConsumeNumber(text, &maxLength)
        || (text != " characters" && text != " character" && text != " codes" && text != " code"))
        return false;
    entry.page = page;
    entry.line = line;
    entry.maxLength = maxLength;
    return true;
}

namespace {

int OctalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// Appends the quoted strings that `text` holds (one or more, blanks around
// them allowed) to `out`, their escapes undone. Returns an empty message or
// what is wrong.
std::string ParseQuoted(std::string_view text, std::string& out)
{
    text = TrimLineWhiteSpace(text);
    if (text.empty() || text.front() != '"')
        return "a quoted string was expected";
    while (!text.empty()) {
        if (text.front() != '"')
            return "text after the closing quote";
        size_t at = 1;
        while (at < text.size() && text[at] != '"') {
            const size_t plain = text.find_first_of("\"\\", at);
            if (plain == std::string_view::npos) {
                out.append(text.data() + at, text.size() - at);
                at = text.size();
                break;
            }
            out.append(text.data() + at, plain - at);
            at = plain;
            if (text[at] == '"')
                break;
            if (++at == text.size())
                break;
            const char escape = text[at++];
            switch (escape) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case '\\': case '"': case '\'': case '?': out += escape; break;
            case 'x': {
                int value = 0;
                size_t digits = 0;
                while (at < text.size() && HexDigitValue(text[at]) >= 0) {
                    value = (value * 16 + HexDigitValue(text[at++])) & 0xFF;
                    ++digits;
                }
                if (digits == 0)
                    return "\\x without hex digits";
                out += static_cast<char>(value);
                break;
            }
            default:
                if (OctalDigit(escape) < 0)
                    return std::string("unknown escape \\") + escape;
                int value = OctalDigit(escape);
                for (int digits = 1; digits < 3 && at < text.size() && OctalDigit(text[at]) >= 0; ++digits)
                    value = value * 8 + OctalDigit(text[at++]);
                out += static_cast<char>(value & 0xFF);
            }
        }
        if (at >= text.size())
            return "the string has no closing quote";
        text = TrimLineWhiteSpace(text.substr(at + 1));
    }
    return {};
}

// The charset a header's Content-Type declares, or empty.
std::string_view DeclaredCharset(std::string_view header)
{
    const size_t at = header.find("charset=");
    if (at == std::string_view::npos)
        return {};
    std::string_view rest = header.substr(at + 8);
    size_t end = 0;
    while (end < rest.size() && rest[end] != '\n' && rest[end] != ';' && !IsLineWhiteSpace(rest[end]))
        ++end;
    return rest.substr(0, end);
}

// The entry being read and where its pieces stand.
struct Pending {
    TranslationEntry entry;
    std::string context;
    int32_t startLine = 0; // 0 while nothing of an entry was read
    int32_t stringLine = 0; // where its msgstr starts
    std::vector<int32_t> references; // the offsets its #: references name
    std::vector<std::string> referenceTexts; // those references as written
    bool hasContext = false;
    bool hasId = false;
    bool hasString = false;
    bool broken = false;   // a problem was reported; the entry is left out
    std::string madeFrom;  // the working text at export, as its comment records it
    int madeFromCount = 0; // how many such comments differ (two: no record to trust)
    // Points into this same Pending or to the reader's discarded_, so a copy of a Pending would
    // still point into the original. Null means that a line starting with a quote continues
    // nothing.
    std::string* target = nullptr; // where continuation strings go
};

class PoReader {
public:
    explicit PoReader(std::string_view text) : text_(SkipUtf8Bom(text)) {}

    TranslationFile Read()
    {
        int32_t lineNumber = 0;
        size_t at = 0;
        while (at < text_.size()) {
            size_t end = text_.find('\n', at);
            if (end == std::string_view::npos)
                end = text_.size();
            ReadLine(text_.substr(at, end - at), ++lineNumber);
            // For a last line without a line feed this steps past the end, which ends the loop.
            at = end + 1;
        }
        // The last entry has no later line to end it, so it is finished here; without this it
        // would be lost.
        Finish();
        return std::move(file_);
    }

private:
    // A problem that spoils the pending entry: it is left out.
    void Problem(int32_t line, std::string message)
    {
        file_.problems.push_back({line, std::move(message)});
        pending_.broken = true;
    }

    // A problem on a line that belongs to an entry only once it has keywords.
    void LineProblem(int32_t line, std::string message)
    {
        // Before the first keyword there are only comments, so a stray line is reported but does
        // not cost the entry that follows.
        if (HasKeywords())
            return Problem(line, std::move(message));
        file_.problems.push_back({line, std::move(message)});
    }

    bool HasKeywords() const { return pending_.hasContext || pending_.hasId || pending_.hasString; }

    void Begin(int32_t line)
    {
        if (pending_.startLine == 0)
            pending_.startLine = line;
    }

    // Ends the pending entry, if any, and adds it to the file when it is whole.
    void Finish()
    {
        // A broken entry is dropped without another message, since its problem is already in the
        // list. With nothing pending, the call changes nothing in the file.
        if (pending_.startLine != 0 && !pending_.broken) {
            if (!pending_.hasId && !pending_.hasContext && !pending_.hasString) {
                // Only comments: nothing to take.
            } else if (!pending_.hasId) {
                Problem(pending_.startLine, "entry without msgid");
            } else if (!pending_.hasString) {
                Problem(pending_.startLine, "entry without msgstr");
            } else {
                Take();
            }
        }
        // Resetting also clears `target`, so a quoted line after a comment is reported as stray
        // instead of being added to the finished entry.
        pending_ = Pending{};
        discarded_.clear();
    }

    void Take()
    {
        TranslationEntry& entry = pending_.entry;
        const int32_t line = pending_.startLine;
        if (!pending_.hasContext && pending_.references.empty()) {
            if (!entry.reference.empty()) {
                Problem(line, "entry without msgctxt or #: reference, which hold the line's offset");
                return;
            }
            const std::string_view charset = DeclaredCharset(entry.translation);
            if (!charset.empty() && !EqualIgnoringAsciiCase(charset, "UTF-8") && !EqualIgnoringAsciiCase(charset, "CHARSET")
                && !EqualIgnoringAsciiCase(charset, "ASCII") && !EqualIgnoringAsciiCase(charset, "US-ASCII"))
                Problem(line, "the header declares charset " + std::string(charset.substr(0, 40)) + "; only UTF-8 is read");
            return;
        }
        // The context names one line; without one, each reference names
        // one (msgcat, msgmerge and xliff2po give one entry the references
        // of every line with the same text).
        std::vector<int32_t> offsets = pending_.references;
        int32_t offset = 0;
        if (pending_.hasContext && ParseLinePlace(pending_.context, &offset)) {
            offsets = {offset};
        } else if (pending_.hasContext && !MadeOfReferences(pending_.context)) {
            Problem(line, "msgctxt \"" + pending_.context.substr(0, 40) + "\" is not a hex offset");
            return;
        }
        Utf8Error error;
        if (!CheckUtf8(entry.reference, &error) || !CheckUtf8(entry.translation, &error)) {
            Problem(line, "an escape gives " + error.message);
            return;
        }
        entry.fileLine = pending_.stringLine;
        if (!gatherer_.Add(entry, offsets, line, pending_.madeFromCount == 1 ? &pending_.madeFrom : nullptr))
            pending_.broken = true;
    }

    // Whether `context` is nothing but copies of the entry's references
    // that name lines, one after another, as xliff2po makes the msgctxt of
    // a text that three lines or more share ("009A662009A662009A662").
    bool MadeOfReferences(std::string_view context) const
    {
        // Bounded: a context is one line's place or a few run together.
        if (pending_.referenceTexts.empty() || pending_.referenceTexts.size() > 16 || context.size() > 4096)
            return false;
        while (!context.empty()) {
            size_t taken = 0;
            for (const std::string& reference : pending_.referenceTexts)
                if (context.substr(0, reference.size()) == reference)
                    taken = reference.size();
            if (taken == 0)
                return false;
            context.remove_prefix(taken);
        }
        return true;
    }

    // The offsets of a `#:` comment's references that name lines; another
    // tool's references are left alone.
    void ReadReferences(std::string_view text)
    {
        while (!text.empty()) {
            size_t end = 0;
            while (end < text.size() && !IsLineWhiteSpace(text[end]))
                ++end;
            int32_t offset = 0;
            if (end > 0 && ParseLinePlace(text.substr(0, end), &offset)) {
                pending_.references.push_back(offset);
                pending_.referenceTexts.emplace_back(text.substr(0, end));
            }
            text = TrimLineWhiteSpace(text.substr(end));
        }
    }

    void ReadLine(std::string_view line, int32_t number)
    {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Utf8Error error;
        const bool valid = CheckUtf8(line, &error);
        if (!valid)
            file_.problems.push_back({number, "column " + std::to_string(error.column) + ": " + error.message});
        line = TrimLineWhiteSpace(line);
        if (line.empty())
            return;
        if (line[0] == '#') {
            ReadComment(line, number);
            return;
        }
        if (line[0] == '"') {
            if (pending_.target == nullptr)
                LineProblem(number, "a string outside msgctxt, msgid or msgstr");
            else
                ReadString(line, *pending_.target, number);
        } else {
            size_t keywordEnd = 0;
            while (keywordEnd < line.size() && line[keywordEnd] != '"' && !IsLineWhiteSpace(line[keywordEnd]))
                ++keywordEnd;
            ReadKeyword(line.substr(0, keywordEnd), line.substr(keywordEnd), number);
        }
        // Text that is not UTF-8 spoils the entry it belongs to.
        if (!valid && HasKeywords())
            pending_.broken = true;
    }

    void ReadComment(std::string_view line, int32_t number)
    {
        if (line.size() >= 2 && line[1] == '~')
            return; // obsolete entries are history, not script lines
        if (HasKeywords())
            Finish();
        Begin(number);
        if (line.size() >= 2 && line[1] == ',') {
            std::string_view flags = line.substr(2);
            while (!flags.empty()) {
                size_t comma = flags.find(',');
                if (comma == std::string_view::npos)
                    comma = flags.size();
                if (TrimLineWhiteSpace(flags.substr(0, comma)) == "fuzzy")
                    pending_.entry.fuzzy = true;
                flags.remove_prefix(comma == flags.size() ? comma : comma + 1);
            }
        } else if (line.size() >= 2 && line[1] == '.' && pending_.entry.page < 0) {
            ReadPlaceNote(TrimLineWhiteSpace(line.substr(2)), pending_.entry);
        } else if (line.size() >= 2 && line[1] == ':') {
            ReadReferences(TrimLineWhiteSpace(line.substr(2)));
        } else if (line.size() >= 2 && line[1] == ' ') {
            // A comment that does not parse is only a comment.
            std::string text;
            if (ReadMadeFromNote(line.substr(2), &text) && (pending_.madeFromCount == 0 || text != pending_.madeFrom)) {
                pending_.madeFrom = std::move(text);
                ++pending_.madeFromCount;
            }
        }
    }

    void ReadKeyword(std::string_view keyword, std::string_view rest, int32_t number)
    {
        if (keyword == "msgctxt") {
            // msgctxt comes first among an entry's keywords, so any keyword already read belongs
            // to an earlier entry.
            if (HasKeywords())
                Finish();
            Begin(number);
            pending_.hasContext = true;
            pending_.target = &pending_.context;
        } else if (keyword == "msgid") {
            // A msgctxt alone does not end the entry here, because this msgid completes it; only a
            // second msgid starts a new one.
            if (pending_.hasId)
                Finish();
            Begin(number);
            pending_.hasId = true;
            pending_.target = &pending_.entry.reference;
        } else if (keyword == "msgstr") {
            Begin(number);
            if (!pending_.hasId || pending_.hasString) {
                // The message is chosen before hasString is set below; the other way round, it
                // would call every such line a second msgstr.
                Problem(number, pending_.hasString ? "a second msgstr in one entry" : "msgstr without msgid");
                pending_.hasString = true;
                // The string and its continuation lines still need a place to go: sent to
                // `translation` they would be joined to the first msgstr, and with no target each
                // would be reported as stray.
                pending_.target = &discarded_;
            } else {
                pending_.hasString = true;
                pending_.stringLine = number;
                pending_.target = &pending_.entry.translation;
            }
        } else if (keyword == "msgid_plural" || keyword.substr(0, 7) == "msgstr[") {
            Begin(number);
            // A plural entry has several such lines (msgid_plural, msgstr[0], msgstr[1]); only the
            // first is reported, as it marks the entry as broken.
            if (!pending_.broken)
                Problem(number, "a plural entry (" + std::string(keyword) + "); script lines have no plural forms");
            pending_.hasString = true;
            pending_.target = &discarded_;
        } else {
            return LineProblem(number, "syntax error: '" + std::string(keyword.substr(0, 40)) + "' is no PO keyword");
        }
        ReadString(rest, *pending_.target, number);
    }

    // Appends to `out` rather than replacing it, which is how a msgstr "" followed by lines of
    // quoted text becomes one string.
    void ReadString(std::string_view text, std::string& out, int32_t number)
    {
        const std::string fault = ParseQuoted(text, out);
        if (!fault.empty())
            Problem(number, fault);
    }

    std::string_view text_;
    TranslationFile file_;
    Pending pending_;
    std::string discarded_; // strings of entries that are not taken
    EntryGatherer gatherer_{file_};
};

} // namespace

namespace {

// The entries after a header: the record of the working text, the place
// comment (the limit in `lengthUnit`), the move note, the reference, flags,
// key, reference text and (with `withTranslations`) the working text; a
// template's msgstr stays empty, though its record holds the working text.
void AppendEntries(const std::vector<TranslationEntry>& entries, bool withTranslations, LengthUnit lengthUnit,
                   std::string& out)
{
    for (const TranslationEntry& entry : entries) {
        out += "\n# ";
        out += MadeFromNote(entry.translation);
        out += '\n';
        if (const std::string place = PlaceNote(entry, lengthUnit); !place.empty()) {
            out += "#. ";
            out += place;
            out += '\n';
        }
        if (!entry.moveNote.empty()) {
            out += "#. ";
            out += entry.moveNote;
            out += '\n';
        }
        out += "#: ";
        out += FormatReference(entry.offset);
        out += '\n';
        const bool fuzzy = entry.fuzzy && withTranslations;
        const bool limited = HasHardLimit(entry);
        if (fuzzy || limited) {
            out += fuzzy ? "#, fuzzy" : "#,";
            if (limited) {
                out += fuzzy ? ", max-length:" : " max-length:";
                AppendCount(entry.maxLength, out);
            }
            out += '\n';
        }
        out += "msgctxt \"";
        AppendOffset(entry.offset, out);
        out += "\"\nmsgid ";
        AppendEscaped(entry.reference, out);
        out += "msgstr ";
        AppendEscaped(withTranslations ? std::string_view(entry.translation) : std::string_view(), out);
    }
}

size_t EstimatedSize(const std::vector<TranslationEntry>& entries)
{
    size_t estimate = sizeof HeaderStart + sizeof HeaderEnd + sizeof TemplateHeader + 32;
    for (const TranslationEntry& entry : entries)
        estimate += 160 + entry.reference.size() + 2 * entry.translation.size() + entry.moveNote.size();
    return estimate;
}

// One "Name: value" line of the header entry's msgstr, the value escaped as
// any PO string is, so that a value from the command line cannot break the file.
void AppendHeaderField(std::string_view name, std::string_view value, std::string& out)
{
    std::string field(name);
    field += ": ";
    field += value;
    // The line feed is part of the field and separates it from the next one; AppendEscaped writes
    // it as \n inside the quotes and then ends the line of the file.
    field += '\n';
    AppendEscaped(field, out);
}

} // namespace

std::string WritePo(const std::vector<TranslationEntry>& entries, std::string_view language,
                    LengthUnit lengthUnit)
{
    std::string out;
    out.reserve(EstimatedSize(entries));
    out += HeaderStart;
    AppendHeaderField("Language", language, out);
    out += HeaderEnd;
    AppendEntries(entries, true, lengthUnit, out);
    return out;
}

std::string WritePoTemplate(const std::vector<TranslationEntry>& entries, std::string_view creationDate,
                            LengthUnit lengthUnit)
{
    std::string out;
    out.reserve(EstimatedSize(entries));
    out += TemplateHeader;
    AppendHeaderField("POT-Creation-Date", creationDate, out);
    out += TemplateHeaderEnd;
    out += HeaderEnd;
    // No notes are passed, and `false` leaves out the texts at export and the fuzzy flags and
    // writes each msgstr as "".
    AppendEntries(entries, false, lengthUnit, out);
    return out;
}

std::string PlaceNote(const TranslationEntry& entry, LengthUnit lengthUnit)
{
    std::string out;
    if (entry.page < 0 || entry.line < 0 || entry.maxLength < 0)
        return out;
    out += "page ";
    AppendCount(entry.page, out);
    out += ", line ";
    AppendCount(entry.line, out);
    out += ", at most ";
    AppendCount(entry.maxLength, out);
    if (lengthUnit == LengthUnit::Codes)
        out += entry.maxLength == 1 ? " code" : " codes";
    else
        out += entry.maxLength == 1 ? " character" : " characters";
    return out;
}

std::string MadeFromNote(std::string_view workingText)
{
    std::string out(MadeFromLead);
    AppendEscaped(workingText, out);
    out.pop_back(); // the line end AppendEscaped ends with
    return out;
}

bool ReadMadeFromNote(std::string_view note, std::string* workingText)
{
    if (note.substr(0, MadeFromLead.size()) != MadeFromLead)
        return false;
    std::string text;
    if (!ParseQuoted(note.substr(MadeFromLead.size()), text).empty())
        return false;
    *workingText = std::move(text);
    return true;
}

TranslationFile ReadPo(std::string_view text)
{
    // Tested before any line is read, since UTF-16 text taken as UTF-8 would give a problem on
    // line after line instead of one for the file.
    if (std::string utf16 = Utf16Problem(text); !utf16.empty())
        return {{}, {{0, std::move(utf16)}}, {}};
    return PoReader(text).Read();
}
