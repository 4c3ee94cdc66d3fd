// Reads the dialog templates of the program's resource script, so that the
// stand-in builds the same dialogs, with the same controls, ids and styles,
// as the Windows build compiles into the program.
#include "platform/standin/model.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

// Both texts are defined elsewhere and must end with a null character, since they are turned into
// std::string from a bare pointer.
extern const char EmbeddedResourceScript[];
extern const char EmbeddedResourceHeader[];

namespace {

// End closes every token list that Tokenize completes, so the parser can look at the current token
// without checking for the end of the list.
enum class TokenKind { Name, Number, String, Symbol, End };

// For a Number, text holds the digits without their suffix and number holds the value; for the
// other kinds number is 0. The line lets the parser tell where a statement ends, since line breaks
// are not tokens.
struct Token {
    TokenKind kind;
    std::string text;  // a name, a string's content, or a symbol
    long long number;
    int line;
};

// The state of one recursive descent over a token list. The Parse functions return false on
// failure, with the reason in error, and callers pass that straight up without trying to recover.
struct Parser {
    std::vector<Token> tokens;
    size_t position = 0;
    // Not owned. It must be set before an expression is parsed, because ParseUnary looks names up
    // through it without a null check.
    const std::map<std::string, long long>* names = nullptr;
    std::string source;  // what the line numbers count in, for messages
    std::string error;
};

struct NamedValue {
    const char* name;
    long long value;
};

}  // namespace

// The Win32 names a resource script may use besides those of its id header.
static const NamedValue KnownConstants[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED}, {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME},
    {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP}, {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX}, {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW},
    {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME},
    {"ES_LEFT", ES_LEFT}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_READONLY", ES_READONLY},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST}, {"CBS_SORT", CBS_SORT}, {"SS_LEFT", SS_LEFT},
    {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDC_STATIC", -1},
};

// The control classes the stand-in models, by the names a script may give them.
static const char* const ControlClasses[] = {"BUTTON", "EDIT", "STATIC", "COMBOBOX"};

// rc gives every CONTROL these styles unless the script takes them away with NOT.
static const DWORD ControlDefaultStyle = WS_CHILD | WS_VISIBLE;
// rc's style for a DIALOG or DIALOGEX without a STYLE statement.
static const DWORD DialogDefaultStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;

// The cast to unsigned char is needed because the ctype functions are undefined for negative
// values, which a plain char can hold for bytes above 127.
static bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

static bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Splits `text` into tokens. Comments go; so do preprocessor lines (#include,
// #define and the rest) when `skipDirectives`. Returns false on a bad character.
static bool Tokenize(const std::string& text, bool skipDirectives, std::vector<Token>& tokens, std::string& error)
{
    int line = 1;
    // True until a token is stored on the current line. Spaces and comments leave it alone, so an
    // indented directive is still recognised, while a # after a token is an unexpected character.
    bool lineStart = true;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#' && lineStart && skipDirectives) {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            // A comment that is not closed runs to the end of the text.
            end = end == std::string::npos ? text.size() : end + 2;
            // Line breaks inside the comment still count, or every later token would carry too low
            // a line number.
            for (size_t k = i; k < end; ++k)
                line += text[k] == '\n';
            i = end;
        } else if (c == '"') {
            std::string value;
            ++i;
            for (;;) {
                if (i >= text.size() || text[i] == '\n') {
                    error = "line " + std::to_string(line) + ": a string is not closed";
                    return false;
                }
                // A doubled quote stands for one quote, so "a""b" gives a"b. This has to be tested
                // before the closing quote, or the string would end at the first of the two.
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    value += '"';
                    i += 2;
                } else if (text[i] == '"') {
                    ++i;
                    break;
                } else if (text[i] == '\\' && i + 1 < text.size()) {
                    char escaped = text[i + 1];
                    // Only n and t have a special meaning; any other escaped character stands for
                    // itself, which covers the backslash and the quote.
                    value += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
                    i += 2;
                } else {
                    value += text[i++];
                }
            }
            tokens.push_back({TokenKind::String, value, 0, line});
            lineStart = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t end = i;
            // Takes letters along with digits, so that 0x1F and 100L are one token and 12abc is
            // reported as a bad number instead of splitting into a number and a name.
            while (end < text.size() && IsNameChar(text[end]))
                ++end;
            std::string digits = text.substr(i, end - i);
            // Drops C suffixes such as L or UL. None of these letters is a hexadecimal digit, so a
            // 0x value loses nothing.
            while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' ||
                                       digits.back() == 'u'))
                digits.pop_back();
            char* stop = nullptr;
            // Base 0 follows the C prefixes: 0x10 is 16, 010 is 8 and 10 is 10. The check below
            // refuses anything strtoll did not read to its end.
            long long value = std::strtoll(digits.c_str(), &stop, 0);
            if (digits.empty() || *stop != 0) {
                error = "line " + std::to_string(line) + ": bad number '" + text.substr(i, end - i) + "'";
                return false;
            }
            tokens.push_back({TokenKind::Number, digits, value, line});
            lineStart = false;
            i = end;
        } else if (IsNameStart(c)) {
            size_t end = i;
            while (end < text.size() && IsNameChar(text[end]))
                ++end;
            tokens.push_back({TokenKind::Name, text.substr(i, end - i), 0, line});
            lineStart = false;
            i = end;
        } else if (std::string(",|()-+~{}").find(c) != std::string::npos) {
            tokens.push_back({TokenKind::Symbol, std::string(1, c), 0, line});
            lineStart = false;
            ++i;
        } else {
            error = "line " + std::to_string(line) + ": unexpected character '" + std::string(1, c) + "'";
            return false;
        }
    }
    // Next and Peek rely on this closing token.
    tokens.push_back({TokenKind::End, "", 0, line});
    return true;
}

static const Token& Peek(const Parser& parser)
{
    return parser.tokens[parser.position];
}

// Never moves past End, so calling it again at the end of the text returns End again. The
// reference stays valid while the token list is unchanged, which holds throughout parsing.
static const Token& Next(Parser& parser)
{
    const Token& token = parser.tokens[parser.position];
    if (token.kind != TokenKind::End)
        ++parser.position;
    return token;
}

// Reports the current token as the one found, so call it before consuming the token that is wrong.
// It returns false so that callers can return its result directly.
static bool Fail(Parser& parser, const std::string& what)
{
    const Token& token = Peek(parser);
    std::string found = token.kind == TokenKind::End ? "the end of the text" : "'" + token.text + "'";
    parser.error = parser.source + " line " + std::to_string(token.line) + ": " + what + ", found " + found;
    return false;
}

static bool IsSymbol(const Token& token, const char* symbol)
{
    return token.kind == TokenKind::Symbol && token.text == symbol;
}

// Compares with case, so keywords must be in capitals. A quoted string with the same text does not
// match, because its kind is String.
static bool IsWord(const Token& token, const char* word)
{
    return token.kind == TokenKind::Name && token.text == word;
}

// Consumes the symbol only if it is there; otherwise the position stays put and the caller can try
// something else.
static bool Accept(Parser& parser, const char* symbol)
{
    if (!IsSymbol(Peek(parser), symbol))
        return false;
    Next(parser);
    return true;
}

// The last argument only completes the message: "expected ',' after the control's id".
static bool Expect(Parser& parser, const char* symbol, const char* after)
{
    if (Accept(parser, symbol))
        return true;
    return Fail(parser, std::string("expected '") + symbol + "' after " + after);
}

// Declared early because a parenthesis in ParseUnary leads back to the lowest level of the
// expression grammar.
static bool ParseOr(Parser& parser, long long& value);

// The tightest level: a sign or ~ applies to the one operand after it, so -1 + 3 is 2. Signs can
// be stacked, since each calls this function again.
static bool ParseUnary(Parser& parser, long long& value)
{
    // Refers to the token before any Accept. It is still the current one at the tests below,
    // because an Accept that fails does not move.
    const Token& token = Peek(parser);
    if (Accept(parser, "-")) {
        if (!ParseUnary(parser, value))
            return false;
        value = -value;
        return true;
    }
    if (Accept(parser, "~")) {
        if (!ParseUnary(parser, value))
            return false;
        value = ~value;
        return true;
    }
    if (Accept(parser, "("))
        return ParseOr(parser, value) && Expect(parser, ")", "an expression");
    if (token.kind == TokenKind::Number) {
        value = Next(parser).number;
        return true;
    }
    if (token.kind == TokenKind::Name) {
        auto found = parser.names->find(token.text);
        // The name is not consumed yet, so the message shows it.
        if (found == parser.names->end())
            return Fail(parser, "a number or a known name was expected");
        Next(parser);
        value = found->second;
        return true;
    }
    return Fail(parser, "a number or a name was expected");
}

// Works from left to right, so 10 - 3 - 2 is 5. Any other token ends the sum and is left for the
// caller.
static bool ParseAdditive(Parser& parser, long long& value)
{
    if (!ParseUnary(parser, value))
        return false;
    for (;;) {
        long long operand = 0;
        if (Accept(parser, "+")) {
            if (!ParseUnary(parser, operand))
                return false;
            value += operand;
        } else if (Accept(parser, "-")) {
            if (!ParseUnary(parser, operand))
                return false;
            value -= operand;
        } else {
            return true;
        }
    }
}

// | binds more loosely than + and -, so 1 | 2 + 4 is 1 | 6, which is 7.
static bool ParseOr(Parser& parser, long long& value)
{
    if (!ParseAdditive(parser, value))
        return false;
    while (Accept(parser, "|")) {
        long long operand = 0;
        if (!ParseAdditive(parser, operand))
            return false;
        value |= operand;
    }
    return true;
}

// A style: names joined by |, each possibly NOT to take its bits away from
// what comes before (rc's way to drop a default style).
static bool ParseStyle(Parser& parser, DWORD initial, DWORD& style)
{
    style = initial;
    // Terms apply in order. For a control, NOT WS_VISIBLE | WS_TABSTOP starts at 0x50000000, loses
    // WS_VISIBLE to give 0x40000000, and ends as 0x40010000.
    do {
        bool remove = false;
        if (IsWord(Peek(parser), "NOT")) {
            Next(parser);
            remove = true;
        }
        long long operand = 0;
        // Reads a single term and not a whole | expression. ParseOr would swallow the following
        // names too, and NOT would then remove all of them.
        if (!ParseAdditive(parser, operand))
            return false;
        if (remove)
            style &= ~static_cast<DWORD>(operand);
        else
            style |= static_cast<DWORD>(operand);
    } while (Accept(parser, "|"));
    return true;
}

// Accepts a full expression, so a position or an id may be a name, a sum or a negative number such
// as the -1 of IDC_STATIC.
static bool ParseInt(Parser& parser, int& value)
{
    long long wide = 0;
    if (!ParseOr(parser, wide))
        return false;
    value = static_cast<int>(wide);
    return true;
}

static bool ParseString(Parser& parser, std::string& value, const char* what)
{
    if (Peek(parser).kind != TokenKind::String)
        return Fail(parser, std::string("expected the ") + what + " as a quoted string");
    value = Next(parser).text;
    return true;
}

// Statements whose tail is of no interest end with their line. If the current token is already on
// another line, nothing is skipped.
static void SkipRestOfLine(Parser& parser, int line)
{
    while (Peek(parser).kind != TokenKind::End && Peek(parser).line == line)
        Next(parser);
}

// Resource scripts allow braces in place of BEGIN and END; both spellings are treated alike, here
// and in IsEnd.
static bool IsBegin(const Token& token)
{
    return IsWord(token, "BEGIN") || IsSymbol(token, "{");
}

static bool IsEnd(const Token& token)
{
    return IsWord(token, "END") || IsSymbol(token, "}");
}

// Skips a BEGIN ... END block of a resource the stand-in does not model.
static bool SkipBlock(Parser& parser)
{
    // The current token must be the opening BEGIN, which brings the depth to 1. Nested blocks
    // count up and down: BEGIN BEGIN END END goes 1, 2, 1, 0 and stops after the last END.
    int depth = 0;
    do {
        const Token& token = Next(parser);
        // Without this test an unclosed block would loop forever, because Next keeps returning
        // End.
        if (token.kind == TokenKind::End)
            return Fail(parser, "expected END to close a block");
        depth += IsBegin(token) ? 1 : IsEnd(token) ? -1 : 0;
    } while (depth > 0);
    return true;
}

// The class may be quoted or a bare name.
static bool ParseControlClass(Parser& parser, std::string& windowClass)
{
    const Token& token = Peek(parser);
    if (token.kind != TokenKind::String && token.kind != TokenKind::Name)
        return Fail(parser, "expected the control's class");
    for (const char* known : ControlClasses) {
        if (standin::model::SameName(token.text, known)) {
            // Stores the spelling from the table, not the script's, so later code sees one form of
            // each class name. The token is consumed only on a match, which lets the failure
            // message show an unknown class.
            windowClass = known;
            Next(parser);
            return true;
        }
    }
    return Fail(parser, "the stand-in models the control classes Button, Edit, Static and ComboBox only");
}

// CONTROL text, id, class, style, x, y, width, height [, extended style]
static bool ParseControl(Parser& parser, standin::ControlTemplate& control)
{
    // Steps over the CONTROL keyword, which the caller has checked.
    Next(parser);
    const Token& text = Peek(parser);
    // A number is allowed in place of the text and is kept as its digits.
    if (text.kind == TokenKind::Number || text.kind == TokenKind::String)
        control.text = Next(parser).text;
    else
        return Fail(parser, "expected the control's text");
    long long extendedStyle = 0;
    // The && chain stops at the first failure, so the error from that step is the one reported.
    // Fields read before it stay filled, but ParseDialog then drops the whole control.
    bool ok = Expect(parser, ",", "the control's text") && ParseInt(parser, control.id) &&
              Expect(parser, ",", "the control's id") && ParseControlClass(parser, control.windowClass) &&
              Expect(parser, ",", "the control's class") && ParseStyle(parser, ControlDefaultStyle, control.style) &&
              Expect(parser, ",", "the control's style") && ParseInt(parser, control.x) &&
              Expect(parser, ",", "the control's x") && ParseInt(parser, control.y) &&
              Expect(parser, ",", "the control's y") && ParseInt(parser, control.width) &&
              Expect(parser, ",", "the control's width") && ParseInt(parser, control.height);
    // The extended style is parsed only to move past it; its value is not kept.
    if (ok && Accept(parser, ","))
        ok = ParseOr(parser, extendedStyle);
    return ok;
}

// The statements between a dialog's size and its BEGIN.
static bool ParseDialogOptions(Parser& parser, standin::DialogTemplate& dialog)
{
    // Options may come in any order, so the effects of their presence are applied after the loop.
    bool hasStyle = false, hasCaption = false, hasFont = false;
    while (!IsBegin(Peek(parser))) {
        const Token& option = Peek(parser);
        if (IsWord(option, "STYLE")) {
            Next(parser);
            // Starts from 0: unlike a control's style, a STYLE statement replaces the dialog's
            // default instead of adding to it.
            if (!ParseStyle(parser, 0, dialog.style))
                return false;
            hasStyle = true;
        } else if (IsWord(option, "CAPTION")) {
            Next(parser);
            if (!ParseString(parser, dialog.caption, "caption"))
                return false;
            hasCaption = true;
        } else if (IsWord(option, "FONT")) {
            Next(parser);
            if (!ParseInt(parser, dialog.fontSize) || !Expect(parser, ",", "the font size") ||
                !ParseString(parser, dialog.fontName, "font name"))
                return false;
            // The token list does not change, so option still refers to the FONT keyword and gives
            // its line, although the parser has moved on.
            SkipRestOfLine(parser, option.line);  // weight, italic and character set
            hasFont = true;
        } else if (IsWord(option, "EXSTYLE") || IsWord(option, "MENU") || IsWord(option, "CLASS") ||
                   IsWord(option, "LANGUAGE") || IsWord(option, "VERSION") || IsWord(option, "CHARACTERISTICS")) {
            // These options are recognised but not kept. Each must fit on one line, as the skip
            // stops at the next.
            int line = Next(parser).line;
            SkipRestOfLine(parser, line);
        } else {
            // Also reached at the end of the text, so a dialog without BEGIN fails here instead of
            // looping.
            return Fail(parser, "expected a dialog option (STYLE, CAPTION, FONT, ...) or BEGIN");
        }
    }
    if (!hasStyle)
        dialog.style = DialogDefaultStyle;
    // CAPTION and FONT imply their style bits, even if STYLE does not name them. This has to
    // follow the default above, which would overwrite the bits.
    if (hasCaption)
        dialog.style |= WS_CAPTION;
    if (hasFont)
        dialog.style |= DS_SETFONT;
    return true;
}

// id DIALOGEX x, y, width, height [, help id]  options  BEGIN controls END
static bool ParseDialog(Parser& parser, int id, std::vector<standin::DialogTemplate>& dialogs)
{
    standin::DialogTemplate dialog = {};
    dialog.id = id;
    // The line of the DIALOG or DIALOGEX keyword. Everything left on it after the size is skipped,
    // so options are read from the next line on.
    int line = Next(parser).line;
    bool ok = ParseInt(parser, dialog.x) && Expect(parser, ",", "the dialog's x") && ParseInt(parser, dialog.y) &&
              Expect(parser, ",", "the dialog's y") && ParseInt(parser, dialog.width) &&
              Expect(parser, ",", "the dialog's width") && ParseInt(parser, dialog.height);
    if (!ok)
        return false;
    SkipRestOfLine(parser, line);  // a DIALOGEX help id
    if (!ParseDialogOptions(parser, dialog))
        return false;
    // Steps over the BEGIN at which ParseDialogOptions stopped.
    Next(parser);
    while (!IsEnd(Peek(parser))) {
        // End is not CONTROL either, so a dialog without END fails here.
        if (!IsWord(Peek(parser), "CONTROL"))
            return Fail(parser, "expected CONTROL or END (the stand-in reads CONTROL statements only)");
        standin::ControlTemplate control = {};
        if (!ParseControl(parser, control))
            return false;
        dialog.controls.push_back(control);
    }
    Next(parser);
    // Ids must be unique, since FindDialogTemplate looks dialogs up by id alone and would only
    // ever find the first.
    for (const standin::DialogTemplate& other : dialogs) {
        if (other.id == id)
            return Fail(parser, "dialog " + std::to_string(id) + " is defined twice");
    }
    dialogs.push_back(dialog);
    return true;
}

// Block resources whose BEGIN may follow lines of options.
static bool HasOptionLines(const std::string& type)
{
    static const char* const types[] = {"VERSIONINFO", "MENU", "MENUEX", "ACCELERATORS", "TOOLBAR"};
    for (const char* known : types) {
        if (type == known)
            return true;
    }
    return false;
}

// Each turn of the loop reads one top-level statement. Resources other than dialogs are stepped
// over, and the first failure ends the whole read.
static bool ParseScript(Parser& parser, std::vector<standin::DialogTemplate>& dialogs)
{
    while (Peek(parser).kind != TokenKind::End) {
        const Token& first = Peek(parser);
        if (IsWord(first, "LANGUAGE") || IsWord(first, "STRINGTABLE")) {
            int line = Next(parser).line;
            SkipRestOfLine(parser, line);
            // The block is optional: LANGUAGE at the top level has none, STRINGTABLE does.
            if (IsBegin(Peek(parser)) && !SkipBlock(parser))
                return false;
            continue;
        }
        int id = 0;
        // The expression ends by itself at the resource type, as a name is not an operator. An id
        // given as a name must be in the header or among the known constants.
        if (!ParseInt(parser, id))
            return false;
        const Token& type = Peek(parser);
        if (IsWord(type, "DIALOGEX") || IsWord(type, "DIALOG")) {
            if (!ParseDialog(parser, id, dialogs))
                return false;
            continue;
        }
        // Another kind of resource (an icon, version information): not modelled.
        if (type.kind != TokenKind::Name)
            return Fail(parser, "expected a resource type after the resource id");
        if (HasOptionLines(type.text)) {
            // For VERSIONINFO and the like, lines such as FILEVERSION come before BEGIN, so
            // skipping a single line would stop among them.
            while (!IsBegin(Peek(parser)) && Peek(parser).kind != TokenKind::End)
                Next(parser);
        } else {
            // A resource such as an icon is a single line with a file name. If a block starts on
            // the next line instead, the test below skips it.
            SkipRestOfLine(parser, type.line);
        }
        if (IsBegin(Peek(parser)) && !SkipBlock(parser))
            return false;
    }
    return true;
}

// Reads the #define lines of the id header; a value the stand-in cannot
// work out leaves its name undefined, and the script fails where it uses it.
static void ReadHeaderNames(const std::string& header, std::map<std::string, long long>& names)
{
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find('\n', start);
        if (end == std::string::npos)
            end = header.size();
        std::string line = header.substr(start, end - start);
        start = end + 1;
        size_t hash = line.find_first_not_of(" \t");
        // Other directives, and lines that are not directives, are passed over.
        if (hash == std::string::npos || line.compare(hash, 7, "#define") != 0)
            continue;
        std::vector<Token> tokens;
        std::string ignored;
        // Tokenize adds End, so a define with a value has at least three tokens. Fewer means a
        // bare name, such as an include guard. The test on tokens[0] is reached only after
        // Tokenize has succeeded and the list cannot be empty.
        if (!Tokenize(line.substr(hash + 7), false, tokens, ignored) || tokens[0].kind != TokenKind::Name ||
            tokens.size() < 3)
            continue;
        Parser value;
        value.tokens = tokens;
        // Starts after the name being defined.
        value.position = 1;
        // Looks up the same map that is being filled, so a value may use names defined above it:
        // with A as 100, a later B defined as A + 1 becomes 101.
        value.names = &names;
        long long number = 0;
        // The whole line must be one expression; anything left over leaves the name undefined. A
        // later definition of the same name replaces the earlier one.
        if (ParseOr(value, number) && Peek(value).kind == TokenKind::End)
            names[tokens[0].text] = number;
    }
}

bool standin::ParseResourceScript(const std::string& script, const std::string& header,
                                  std::vector<DialogTemplate>& dialogs, std::string& error)
{
    std::map<std::string, long long> names;
    for (const NamedValue& known : KnownConstants)
        names[known.name] = known.value;
    // Runs after the known constants are in, so header values can use them, and a header name that
    // matches one replaces it.
    ReadHeaderNames(header, names);
    Parser parser;
    parser.source = "resource script";
    parser.names = &names;
    std::string tokenError;
    if (!Tokenize(script, true, parser.tokens, tokenError)) {
        error = parser.source + " " + tokenError;
        return false;
    }
    // The caller's list is emptied only once the script has been split into tokens. A failure
    // after this point leaves it empty, never half filled.
    dialogs.clear();
    if (!ParseScript(parser, dialogs)) {
        error = parser.error;
        dialogs.clear();
        return false;
    }
    return true;
}

const standin::DialogTemplate* standin::FindDialogTemplate(int templateId)
{
    // The embedded script never changes, so it is read once per process.
    static std::vector<DialogTemplate> templates;
    static bool read = false;
    if (!read) {
        // Set before parsing, so a script that fails is reported once; later calls find an empty
        // list and return nullptr.
        read = true;
        std::string error;
        if (!ParseResourceScript(EmbeddedResourceScript, EmbeddedResourceHeader, templates, error))
            std::fprintf(stderr, "standin: cannot read the embedded resource script: %s\n", error.c_str());
    }
    for (const DialogTemplate& dialog : templates) {
        if (dialog.id == templateId)
            return &dialog;
    }
    return nullptr;
}
