/*
 * Turns the text of a table file into a TextTable, a list of end units and a list of problems, and
 * writes the game's own table out in the same notation. A read first refuses a file that is UTF-16
 * or holds binary bytes, then cuts the rest into lines and sorts each by its first character. An
 * entry must pass the checks on both its code and its text to reach the table, and a bad line
 * costs only itself. UnitOfHex and TableHex are inverses, so both directions agree on the byte
 * order.
 */
#include "translation/table_file.h"

#include "rom/char_table.h"
#include "translation/hex_text.h"
#include "translation/unicode_forms.h"
#include "translation/utf8.h"

#include <array>

namespace {

// What a line of a kind this tool does not read is, by its first character;
// nullptr for an entry line.
const char* OtherKind(char first)
{
    // '#' and '/' are absent because ReadLine deals with both before asking; a character not
    // listed makes the line an entry, to be judged by its '=' and HEX.
    switch (first) {
    case '*': return "a newline marker (*HEX)";
    case '\\': return "an end token (\\HEX)";
    case '$': return "a $HEX= entry";
    case '!': return "a !HEX= entry";
    case '@': return "a table name (@name)";
    case '(': return "a bookmark";
    default: return nullptr;
    }
}

bool IsBlankLine(std::string_view line)
{
    for (char c : line)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// The unit HEX names (its two bytes in file order), or -1 unless HEX is
// four hex digits.
int32_t UnitOfHex(std::string_view hex)
{
    // Four digits fit 16 bits, so a unit is 0 to 0xFFFF and cannot be taken for the -1 of a
    // failure. The swap makes the first byte the low one: "5C00" parses as 0x5C00 and gives
    // 0x005C.
    uint32_t value = 0;
    if (hex.size() != 4 || !ParseHexDigits(hex, &value))
        return -1;
    return static_cast<int32_t>(value >> 8 | (value & 0xFF) << 8);
}

std::string Shown(std::string_view text)
{
    constexpr size_t Most = 40;
    return "'" + std::string(text.substr(0, Most)) + (text.size() > Most ? "...'" : "'");
}

// The first control character of `text` (UTF-8) and where, as "character 3
// is U+001B (ESC)", or "" when it has none.
std::string ControlCharacterIn(std::string_view text)
{
    // Counts characters from 1, while `at` moves by the bytes of each: in "éa" the 'a' is
    // character 2 at byte 2.
    int32_t column = 1;
    for (size_t at = 0; at < text.size(); ++column) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(text, at, &codePoint);
        if (length == 0)
            return "";
        if (IsControlCharacter(codePoint))
            return "character " + std::to_string(column) + " is " + DescribeControlCharacter(codePoint);
        at += static_cast<size_t>(length);
    }
    return "";
}

// Where the first byte of `text` lies that no text file holds (a C0 control
// other than tab, CR and LF: /proc/self/environ, a binary file), or npos.
size_t FirstNonTextByte(std::string_view text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        // Without the cast, a platform with signed char would see the bytes of "é" as negative,
        // below 0x20, and refuse the file.
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n')
            return at;
    }
    return std::string_view::npos;
}

// The line `at` lies on, LF, CRLF and CR alone each ending one.
int32_t LineAt(std::string_view text, size_t at)
{
    // A CRLF is counted at its LF only. Reading text[i + 1] stays in range because `at` is the
    // place of a byte in `text`.
    int32_t line = 1;
    for (size_t i = 0; i < at; ++i)
        line += text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
    return line;
}

// One reader serves one file: Read moves file_ out, while lineOfCode_ keeps its marks, so a second
// Read would take codes of the first file for duplicates.
class TableReader {
public:
    TableFile Read(std::string_view text)
    {
        // Comes before the control byte scan, which would stop at the NULs of UTF-16 and report a
        // binary file instead.
        if (std::string utf16 = Utf16Problem(text); !utf16.empty()) {
            Error(1, std::move(utf16));
            return std::move(file_);
        }
        text = SkipUtf8Bom(text);
        // Such a file is refused whole and never quoted: its lines may be
        // anything (the environment of a process, a key).
        if (const size_t at = FirstNonTextByte(text); at != std::string_view::npos) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            Error(LineAt(text, at), std::string("byte ") + byte + ", a control character: this is not a text file "
                                                                  "(a table file is UTF-8 text, HEX=TEXT lines)");
            return std::move(file_);
        }
        // LF, CRLF and CR alone (as old Mac editors save) each end a line.
        int32_t number = 0;
        // `at` may equal the size, for the empty rest after a final line end; the step below then
        // goes past the size and ends the loop.
        for (size_t at = 0; at <= text.size(); ++number) {
            size_t end = text.find_first_of("\r\n", at);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = text.substr(at, end - at);
            // The empty rest after the last line end is no line, so "5000=a\n" gives one line, not
            // two.
            if (end < text.size() || !line.empty())
                ReadLine(line, number + 1);
            // At the end of the text the compare sees an empty string, so the step is 1.
            at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        return std::move(file_);
    }

private:
    void Error(int32_t line, std::string message) { file_.problems.push_back({line, std::move(message), false}); }
    void Warning(int32_t line, std::string message) { file_.problems.push_back({line, std::move(message), true}); }

    void ReadLine(std::string_view line, int32_t number)
    {
        Utf8Error utf8;
        // Checked first, as the steps below decode the line and quote it in messages.
        if (!CheckUtf8(line, &utf8)) {
            Error(number, "column " + std::to_string(utf8.column) + ": " + utf8.message + " (save the file as UTF-8)");
            return;
        }
        // The blank test must stay on the left: it catches the empty line, where line[0] would be
        // out of range.
        if (IsBlankLine(line) || line[0] == '#')
            return;
        if (line[0] == '/') {
            ReadEndUnit(line.substr(1), number);
            return;
        }
        if (const char* kind = OtherKind(line[0])) {
            Warning(number, std::string(kind) + " is not read: this tool writes control units as <XXXX>; line left out");
            return;
        }
        // The first '=' splits the line, so "5000==" gives code 0x50 the text "=".
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            Error(number, "no '=': an entry is HEX=TEXT, such as 5000=a");
            return;
        }
        const std::string_view hex = line.substr(0, equals);
        const std::string_view text = line.substr(equals + 1);
        const int32_t unit = UnitOfHex(hex);
        // Code and text are checked apart, so a line wrong in both gets a problem for each.
        bool fine = true;
        if (unit < 0) {
            Error(number, Shown(hex) + " is not four hex digits (the unit's two bytes in file order, such as 5000)");
            fine = false;
        } else if (unit >= CharTableSize) {
            // The range test has to precede the duplicate test, which indexes lineOfCode_ by the
            // unit. From here on HEX is known to be four digits, so messages show it uncut.
            Error(number, std::string(hex) + " is not a character unit: character units are 0000 to " +
                              TableHex(CharTableSize - 1));
            fine = false;
        } else if (lineOfCode_[unit] != 0) {
            Error(number, "code " + std::string(hex) + " was already given on line " + std::to_string(lineOfCode_[unit]));
            fine = false;
        }
        if (text.empty()) {
            Error(number, "the text after '=' is empty");
            fine = false;
        } else if (text.find_first_of("<>") != std::string_view::npos) {
            Error(number, "the text " + Shown(text) + " holds '<' or '>', which are kept for the <XXXX> notation");
            fine = false;
        } else if (const std::string control = ControlCharacterIn(text); !control.empty()) {
            Error(number, "the text's " + control + ", a control character; a text is letters to show");
            fine = false;
        } else if (const size_t characters = CharacterCount(ToNfc(text)); characters > MaxEntryCharacters) {
            Error(number, "the text " + Shown(text) + " is " + std::to_string(characters) +
                              " characters; a code's text is at most " + std::to_string(MaxEntryCharacters));
            fine = false;
        }
        if (!fine)
            return;
        const uint16_t code = static_cast<uint16_t>(unit);
        // Marked only once the line has passed, so a refused line does not claim its code and a
        // later line may still give it.
        lineOfCode_[code] = number;
        // Texts are compared as the table keeps them, in NFC.
        const std::string composed = ToNfc(text);
        char32_t first = 0;
        if (DecodeUtf8At(composed, 0, &first) > 0 && IsCombiningMark(first))
            Warning(number, "the text " + Shown(text) + " starts with a combining mark: translations are put in NFC, "
                                                        "which joins it to the letter before it, so encoding never "
                                                        "takes this code (give the accented letter an entry of its own)");
        // Looked up before Add, or a new text would find its own entry. This is only a warning:
        // the code is still added, so that units holding it can be read.
        if (const TextTable::Entry* entry = file_.table.EntryOf(composed))
            Warning(number, "the text " + Shown(text) + " is code " + TableHex(entry->code) + "'s too (line " +
                                std::to_string(lineOfCode_[entry->code]) + "); encoding takes " +
                                TableHex(entry->code));
        // The result can be ignored: the checks above rule out each case in which Add refuses.
        file_.table.Add(code, std::string(text));
    }

    // "/HEX" or "/HEX=TEXT": a unit that ends a message.
    void ReadEndUnit(std::string_view rest, int32_t number)
    {
        // Without '=' find gives npos and the whole rest is HEX; a name after '=' is dropped
        // unchecked.
        const std::string_view hex = rest.substr(0, rest.find('='));
        const int32_t unit = UnitOfHex(hex);
        if (unit < 0) {
            Error(number, Shown(hex) + " is not four hex digits (an end unit's two bytes in file order, such as /FFFF)");
            return;
        }
        if (unit < CharTableSize) {
            Error(number, "/" + std::string(hex) + " is a character unit, which cannot end a message "
                                                    "(end units are control units, such as /FFFF)");
            return;
        }
        // A repeated end unit is passed over without a problem, unlike a repeated code.
        for (uint16_t known : file_.endUnits)
            if (known == unit)
                return;
        file_.endUnits.push_back(static_cast<uint16_t>(unit));
    }

    TableFile file_;
    std::array<int32_t, CharTableSize> lineOfCode_{}; // the line each code was given on; 0 none yet
};

} // namespace

std::string TableHex(uint16_t unit)
{
    std::string hex;
    AppendHex(unit & 0xFFu, 2, hex);
    AppendHex(unit >> 8, 2, hex);
    return hex;
}

std::string TableFileEntry(uint16_t code, std::string_view text)
{
    return TableHex(code) + "=" + std::string(text);
}

std::string WriteTableFile()
{
    const TextTable& game = TextTable::Game();
    std::string out;
    // Four digits, '=', a text of one or two bytes and LF come to 7 or 8 bytes a line; the string
    // still grows if a text is longer.
    out.reserve(CharTableSize * 8);
    for (uint16_t code = 0; code < CharTableSize; ++code) {
        // TextOf may be dereferenced only because the game's table has a text for each code below
        // CharTableSize.
        out += TableFileEntry(code, *game.TextOf(code));
        out += '\n';
    }
    return out;
}

bool TableFile::HasErrors() const
{
    // Warnings do not count. The table holds the accepted entries even when there are errors, so a
    // caller has to ask here before relying on it as complete.
    for (const FileProblem& problem : problems)
        if (!problem.warning)
            return true;
    return false;
}

TableFile ReadTableFile(std::string_view text)
{
    return TableReader().Read(text);
}
