#include "script/toml_ascii.h"

#include "translation/utf8.h"

#include <cstdio>
#include <string>

namespace {

// The escape of a letter in a TOML basic string.
std::string Escape(char32_t codePoint)
{
    char text[12];
    if (codePoint < 0x10000)
        std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(codePoint));
    else
        std::snprintf(text, sizeof text, "\\U%08X", static_cast<unsigned>(codePoint));
    return text;
}

enum class Place {
    Outside,           // keys, values, punctuation
    Comment,           // from # to the line's end
    Basic,             // "..."
    MultiLineBasic,    // """..."""
    Literal,           // '...', written out as "..."
    MultiLineLiteral,  // '''...''', written out as """..."""
};

class Rewriter {
public:
    explicit Rewriter(std::string_view text) : in_(text) {}

    AsciiToml Run()
    {
        constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
        if (At(byteOrderMark))
            at_ = byteOrderMark.size();
        while (at_ < in_.size() && result_.problem.empty())
            Step();
        if (!result_.problem.empty())
            result_.text.clear();
        return std::move(result_);
    }

private:
    bool At(std::string_view what) const { return in_.substr(at_, what.size()) == what; }

    void Put(std::string_view what, size_t consumed)
    {
        result_.text += what;
        at_ += consumed;
    }

    void Step()
    {
        const unsigned char byte = static_cast<unsigned char>(in_[at_]);
        if (byte == '\n') {
            ++line_;
            dots_ = 0; // a key ends with its line
        }
        if (byte >= 0x80) {
            Letter();
            return;
        }
        switch (place_) {
        case Place::Outside:
            if (At("\"\"\"")) {
                place_ = Place::MultiLineBasic;
                Put("\"\"\"", 3);
            } else if (At("'''")) {
                place_ = Place::MultiLineLiteral;
                Put("\"\"\"", 3);
            } else if (byte == '"') {
                place_ = Place::Basic;
                Put("\"", 1);
            } else if (byte == '\'') {
                place_ = Place::Literal;
                Put("\"", 1);
            } else {
                if (byte == '#')
                    place_ = Place::Comment;
                if (!Bounded(byte))
                    return;
                Put(in_.substr(at_, 1), 1);
            }
            return;
        case Place::Comment:
            if (byte == '\n')
                place_ = Place::Outside;
            Put(in_.substr(at_, 1), 1);
            return;
        case Place::Basic:
        case Place::MultiLineBasic:
            if (byte == '\\' && at_ + 1 < in_.size()) {
                // An escape goes as it is; a backslash at a line's end (or
                // before its spaces) is the multi-line string's own. No
                // escape starts with a letter beyond ASCII.
                if (static_cast<unsigned char>(in_[at_ + 1]) >= 0x80) {
                    Fail("an escape in a string that is none (a backslash before a letter)");
                    return;
                }
                if (in_[at_ + 1] == '\n')
                    ++line_;
                Put(in_.substr(at_, 2), 2);
                return;
            }
            if (place_ == Place::Basic ? byte == '"' : At("\"\"\"")) {
                const size_t quotes = place_ == Place::Basic ? 1 : Closing('"');
                place_ = Place::Outside;
                Put(in_.substr(at_, quotes), quotes);
                return;
            }
            if (place_ == Place::Basic && byte == '\n')
                place_ = Place::Outside; // toml++ names the unfinished string
            Put(in_.substr(at_, 1), 1);
            return;
        case Place::Literal:
        case Place::MultiLineLiteral:
            if (place_ == Place::Literal ? byte == '\'' : At("'''")) {
                const size_t quotes = place_ == Place::Literal ? 1 : Closing('\'');
                place_ = Place::Outside;
                WriteClosing(quotes);
                return;
            }
            if (byte == '\\' || byte == '"') {
                Put(byte == '\\' ? "\\\\" : "\\\"", 1);
                return;
            }
            if (place_ == Place::Literal && byte == '\n')
                place_ = Place::Outside;
            Put(in_.substr(at_, 1), 1);
            return;
        }
    }

    // How many quotes `quote` stand here, 3 to 5: a multi-line string may end
    // in one or two quotes of its own before its closing three.
    size_t Closing(char quote) const
    {
        size_t count = 0;
        while (at_ + count < in_.size() && in_[at_ + count] == quote && count < 5)
            ++count;
        return count;
    }

    // The end of a literal string, written as the end of a basic one: up to
    // two quotes before the closing three of a multi-line one are its text.
    void WriteClosing(size_t quotes)
    {
        if (quotes == 1) {
            Put("\"", 1);
            return;
        }
        for (size_t i = 3; i < quotes; ++i)
            result_.text += "'";
        Put("\"\"\"", quotes);
    }

    void Letter()
    {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(in_, at_, &codePoint);
        if (length <= 0) {
            Fail("the file is not UTF-8");
            return;
        }
        switch (place_) {
        case Place::Outside:
            Fail("a letter outside a string or a comment: TOML allows only ASCII there (" +
                 std::string(in_.substr(at_, static_cast<size_t>(length))) + ")");
            return;
        case Place::Comment:
            Put("?", static_cast<size_t>(length));
            return;
        default:
            Put(Escape(codePoint), static_cast<size_t>(length));
            return;
        }
    }

    // Counts the dots of a key (a number has one at most: `x = 1.5`) and
    // the brackets open around this byte; false after the problem when one
    // is past its bound.
    bool Bounded(unsigned char byte)
    {
        switch (byte) {
        case '.':
            if (++dots_ >= MaxTomlKeyParts) {
                Fail("a key of more than " + std::to_string(MaxTomlKeyParts) +
                     " dotted parts: a project file's keys have one");
                return false;
            }
            return true;
        case '[':
        case '{':
            dots_ = 0;
            if (++depth_ > MaxTomlNesting) {
                Fail("arrays or tables nested more than " + std::to_string(MaxTomlNesting) +
                     " deep: a project file's values nest one");
                return false;
            }
            return true;
        case ']':
        case '}':
            depth_ -= depth_ > 0; // one too many is toml++'s syntax error, before any nesting
            dots_ = 0;
            return true;
        case '=':
        case ',':
            dots_ = 0;
            return true;
        default:
            return true;
        }
    }

    void Fail(std::string problem)
    {
        result_.problem = std::move(problem);
        result_.line = line_;
    }

    std::string_view in_;
    size_t at_ = 0;
    int32_t line_ = 1;
    Place place_ = Place::Outside;
    int32_t dots_ = 0;  // since the last byte that ends a key or a value
    int32_t depth_ = 0; // arrays and tables open, table headers included
    AsciiToml result_;
};

} // namespace

AsciiToml ToAsciiToml(std::string_view text)
{
    return Rewriter(text).Run();
}
