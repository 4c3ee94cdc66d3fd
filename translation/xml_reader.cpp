/*
 * Reads an XML document as start, end and text events that the caller pulls with Next. The
 * constructor checks the whole text as UTF-8, so the later steps can work on bytes. Next hands a
 * '<' to ReadMarkup and the rest to ReadCharacterData; both move `at_` forward and keep `line_` in
 * step, and `open_` holds the names that end tags must match. Faults go through Fail, after which
 * Next keeps returning false, so a caller loops until false and then looks at the error to tell a
 * fault from the end.
 */
#include "translation/xml_reader.h"

#include "translation/ascii_text.h"
#include "translation/translation_entry.h"
#include "translation/utf8.h"

#include <algorithm>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c)
{
    // Bytes from 0x80 up are accepted as they are, so names in any script pass whole without being
    // decoded.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Whether XML 1.0 allows the character at all (its production Char).
bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The character a reference names ("lt", "#233", "#xE9"), or 0 for none.
char32_t ReferencedCharacter(std::string_view name)
{
    // These five are the only names known; no document can add to them, as ReadMarkup refuses type
    // declarations.
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "amp") return '&';
    if (name == "quot") return '"';
    if (name == "apos") return '\'';
    if (name.size() < 2 || name[0] != '#')
        return 0;
    // Only a small x marks hexadecimal; a capital X fails as a digit below.
    const bool hex = name[1] == 'x';
    std::string_view digits = name.substr(hex ? 2 : 1);
    // Eight digits, leading zeros included, are the most that is read; AppendChecked's limit of
    // ten characters is these and "#x".
    if (digits.empty() || digits.size() > 8)
        return 0;
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = hex ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0)
            return 0;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        // Checked after each digit, so the value is at most 0x10FFFF before it is multiplied and
        // cannot overflow. "#xE9" gives 14 * 16 + 9 = 233, the same as "#233".
        if (value > 0x10FFFF)
            return 0;
    }
    // U+0000 is not allowed in XML, so 0 is free to mean that there is no character.
    return IsXmlChar(value) ? value : 0;
}

} // namespace

// The name must match whole, prefix included. The view points into this event, so it must be
// copied before the event goes to Next again, which clears the attributes.
std::string_view XmlEvent::Attribute(std::string_view attribute, std::string_view fallback) const
{
    for (const XmlAttribute& each : attributes)
        if (each.name == attribute)
            return each.value;
    return fallback;
}

// Keeps a view, so the document must outlive the reader. A fault found here shows at the first
// call of Next, which then returns no event at all, even if the fault is far down.
XmlReader::XmlReader(std::string_view document) : text_(SkipUtf8Bom(document))
{
    Utf8Error fault;
    if (!CheckUtf8(text_, &fault)) {
        error_ = "column " + std::to_string(fault.column) + ": " + fault.message;
        errorLine_ = fault.line;
    }
}

// Keeps the first error only, with the line reached at that moment. It returns false so that
// callers can report and leave in one statement.
bool XmlReader::Fail(std::string message)
{
    if (error_.empty()) {
        error_ = std::move(message);
        errorLine_ = line_;
    }
    return false;
}

// All movement over text that may hold a line feed must go through here, or later errors name the
// wrong line. Only line feeds count, so CR LF is one line.
void XmlReader::Advance(size_t count)
{
    const size_t end = std::min(at_ + count, text_.size());
    line_ += static_cast<int32_t>(std::count(text_.begin() + at_, text_.begin() + end, '\n'));
    at_ = end;
}

void XmlReader::SkipBlanks()
{
    while (at_ < text_.size() && IsBlank(text_[at_]))
        Advance(1);
}

bool XmlReader::Next(XmlEvent& event)
{
    if (!error_.empty())
        return false;
    event.attributes.clear();
    event.text.clear();
    // The second half of an empty element such as <a/>: its Start went out in the last call and
    // its End follows now, before any more text is read.
    if (pendingEnd_) {
        pendingEnd_ = false;
        event.kind = XmlEvent::Kind::End;
        event.name = std::move(pendingName_);
        event.line = line_;
        // An empty element is never put on `open_`, so if that is empty here the element was the
        // root itself.
        if (open_.empty())
            rootSeen_ = true;
        return true;
    }
    while (at_ < text_.size()) {
        if (text_[at_] == '<') {
            const size_t before = at_;
            if (!ReadMarkup(event))
                return false;
            if (at_ != before && event.kind != XmlEvent::Kind::Text) // an element's tag
                return true;
            // A comment, a processing instruction or an empty CDATA section leaves no text, and
            // the loop goes on. One in the middle of a text therefore splits it in two events,
            // which the caller has to join.
            if (!event.text.empty()) // CDATA
                return true;
            continue;
        }
        if (!ReadCharacterData(event))
            return false;
        if (!event.text.empty())
            return true;
    }
    // The end of the text is a fault while an element is open or if none was ever seen; otherwise
    // false is returned with no error set.
    if (!open_.empty())
        return Fail("the document ends inside <" + open_.back() + ">");
    if (!rootSeen_)
        return Fail("the document has no element");
    return false;
}

// One tag, comment, processing instruction or CDATA section at '<'. A tag
// leaves its event in `event`; the rest leave a Text event, empty but for a
// CDATA section's text.
bool XmlReader::ReadMarkup(XmlEvent& event)
{
    const std::string_view rest = text_.substr(at_);
    event.kind = XmlEvent::Kind::Text;
    event.line = line_;
    // The blank is needed to tell the declaration from an instruction whose name merely starts
    // with xml, such as <?xml-stylesheet.
    if (rest.substr(0, 5) == "<?xml" && rest.size() > 5 && IsBlank(rest[5])) {
        const size_t end = rest.find("?>");
        const std::string_view declaration = rest.substr(0, end);
        const size_t at = declaration.find("encoding");
        if (at != std::string_view::npos) {
            const size_t quote = declaration.find_first_of("\"'", at);
            const size_t close = quote == std::string_view::npos ? quote : declaration.find(declaration[quote], quote + 1);
            const std::string_view name = close == std::string_view::npos
                                              ? std::string_view()
                                              : declaration.substr(quote + 1, close - quote - 1);
            // US-ASCII is accepted because its texts are UTF-8 as they stand. An encoding without
            // a quoted value leaves an empty name and is refused too.
            if (!EqualIgnoringAsciiCase(name, "UTF-8") && !EqualIgnoringAsciiCase(name, "US-ASCII"))
                return Fail("the document declares the encoding '" + std::string(name.substr(0, 20)) +
                            "'; only UTF-8 is read");
        }
        return SkipPast("?>", "a processing instruction");
    }
    if (rest.substr(0, 2) == "<?")
        return SkipPast("?>", "a processing instruction");
    // Comments and CDATA sections must be tested before the plain "<!" below, which would refuse
    // them as type declarations.
    if (rest.substr(0, 4) == "<!--")
        return SkipPast("-->", "a comment");
    if (rest.substr(0, 9) == "<![CDATA[") {
        if (open_.empty())
            return Fail("a CDATA section outside the root element");
        const size_t end = rest.find("]]>");
        if (end == std::string_view::npos)
            return Fail("a CDATA section is not closed");
        // Nine is the length of the opening mark. The check runs before Advance, because it counts
        // lines from where the section starts.
        if (!AppendChecked(rest.substr(9, end - 9), event.text, false, false))
            return false;
        Advance(end + 3);
        return true;
    }
    if (rest.substr(0, 2) == "<!")
        return Fail("a document type declaration (<!DOCTYPE) is not read");
    if (rest.substr(0, 2) == "</")
        return ReadEndTag(event);
    return ReadStartTag(event);
}

bool XmlReader::SkipPast(std::string_view end, const char* what)
{
    const size_t found = text_.find(end, at_);
    if (found == std::string_view::npos)
        return Fail(std::string(what) + " is not closed");
    Advance(found + end.size() - at_);
    return true;
}

// Moves `at_` directly, since no name character is a line feed.
bool XmlReader::ReadName(std::string* name)
{
    const size_t start = at_;
    if (at_ >= text_.size() || !IsNameStart(text_[at_]))
        return Fail("a name was expected");
    while (at_ < text_.size() && IsNameChar(text_[at_]))
        ++at_;
    name->assign(text_.data() + start, at_ - start);
    return true;
}

bool XmlReader::ReadStartTag(XmlEvent& event)
{
    // An empty `open_` alone is not enough to tell: it is empty before the root as well.
    if (open_.empty() && rootSeen_)
        return Fail("a second root element");
    // Bounds `open_`. An empty element at this depth is refused too, though it would not be added.
    if (open_.size() >= MostDepth)
        return Fail("elements nest more than " + std::to_string(MostDepth) + " deep");
    event.kind = XmlEvent::Kind::Start;
    event.line = line_;
    Advance(1);
    if (!ReadName(&event.name))
        return false;
    for (;;) {
        // Remembered to see whether any blanks were skipped: <a b="1"c="2"> is refused, while '>'
        // and "/>" may follow directly.
        const size_t before = at_;
        SkipBlanks();
        if (at_ >= text_.size())
            return Fail("the tag <" + event.name + "> is not closed");
        if (text_.substr(at_, 2) == "/>") {
            Advance(2);
            pendingEnd_ = true;
            // A copy, since the Start event being returned needs the name as well.
            pendingName_ = event.name;
            return true;
        }
        if (text_[at_] == '>') {
            Advance(1);
            open_.push_back(event.name);
            return true;
        }
        if (at_ == before)
            return Fail("blanks were expected before an attribute of <" + event.name + ">");
        // Checked before another is read, which also bounds the search for duplicates below.
        if (event.attributes.size() == MostAttributes)
            return Fail("<" + event.name + "> has more than " + std::to_string(MostAttributes) + " attributes");
        XmlAttribute attribute;
        if (!ReadName(&attribute.name))
            return false;
        SkipBlanks();
        if (at_ >= text_.size() || text_[at_] != '=')
            return Fail("the attribute " + attribute.name + " has no value");
        Advance(1);
        SkipBlanks();
        if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\''))
            return Fail("the value of " + attribute.name + " is not quoted");
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const size_t close = text_.find(text_[at_], at_ + 1);
        if (close == std::string_view::npos)
            return Fail("the value of " + attribute.name + " is not closed");
        const std::string_view raw = text_.substr(at_ + 1, close - at_ - 1);
        if (raw.find('<') != std::string_view::npos)
            return Fail("a '<' in the value of " + attribute.name);
        // Comes before Advance, so that a fault inside a value of several lines gets its own line.
        if (!AppendChecked(raw, attribute.value, true))
            return false;
        Advance(close + 1 - at_);
        // Names are compared with their prefixes, so a:x and b:x count as different attributes.
        for (const XmlAttribute& other : event.attributes)
            if (other.name == attribute.name)
                return Fail("<" + event.name + "> has two attributes " + attribute.name);
        event.attributes.push_back(std::move(attribute));
    }
}

bool XmlReader::ReadEndTag(XmlEvent& event)
{
    event.kind = XmlEvent::Kind::End;
    event.line = line_;
    Advance(2);
    if (!ReadName(&event.name))
        return false;
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != '>')
        return Fail("the tag </" + event.name + "> is not closed");
    Advance(1);
    if (open_.empty())
        return Fail("</" + event.name + "> closes no element");
    // The names must match exactly, prefix and case included, and the innermost open element has
    // to close first.
    if (open_.back() != event.name)
        return Fail("</" + event.name + "> closes <" + open_.back() + ">");
    open_.pop_back();
    // From here on only blanks, comments and processing instructions may follow.
    if (open_.empty())
        rootSeen_ = true;
    return true;
}

bool XmlReader::ReadCharacterData(XmlEvent& event)
{
    size_t end = text_.find('<', at_);
    // Text running to the end of the document is still returned; an element left open is reported
    // by the next call of Next.
    if (end == std::string_view::npos)
        end = text_.size();
    const std::string_view raw = text_.substr(at_, end - at_);
    event.kind = XmlEvent::Kind::Text;
    event.line = line_;
    // Outside the root, blanks are dropped and leave the event's text empty, so Next passes over
    // them. A reference is refused there, even one to a blank.
    if (open_.empty()) {
        for (char c : raw)
            if (!IsBlank(c))
                return Fail("text outside the root element");
    } else if (!AppendChecked(raw, event.text, false)) {
        return false;
    }
    Advance(raw.size());
    return true;
}

// Appends `raw` (the text at at_) to `out` with its references resolved
// (but in a CDATA section, without `references`) and its line ends made LF (blanks made spaces in an attribute), or false
// at a character XML does not allow or a reference that names none.
bool XmlReader::AppendChecked(std::string_view raw, std::string& out, bool inAttribute, bool references)
{
    const int32_t startLine = line_;
    auto fail = [&](size_t at, std::string message) {
        for (size_t i = 0; i < at; ++i)
            line_ += raw[i] == '\n' ? 1 : 0;
        const bool failed = Fail(std::move(message));
        line_ = startLine;
        return failed;
    };
    for (size_t at = 0; at < raw.size();) {
        const char c = raw[at];
        if (c == '&' && references) {
            const size_t semicolon = raw.find(';', at);
            const std::string_view name =
                semicolon == std::string_view::npos ? std::string_view() : raw.substr(at + 1, semicolon - at - 1);
            // A missing semicolon gives an empty name, which is refused like an unknown one. The
            // length limit also keeps a distant semicolon from being taken as the end of a stray
            // '&'.
            const char32_t named = name.size() <= 10 ? ReferencedCharacter(name) : 0;
            if (named == 0)
                return fail(at, "'&' starts no reference to a character (&lt; &amp; &#233; ...)");
            // What a reference gives is not looked at again: &amp;lt; becomes the text &lt; and
            // not '<'.
            AppendUtf8(named, out); // a referenced line end or tab stays one, in an attribute too
            at = semicolon + 1;
            continue;
        }
        if (c == '\r') {
            out += inAttribute ? ' ' : '\n';
            // CR LF is taken as one line end, so it gives a single LF or a single space; a CR
            // alone does the same.
            at += at + 1 < raw.size() && raw[at + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
            return fail(at, DescribeControlCharacter(static_cast<unsigned char>(c)) + " is no character of XML");
        // string_view compares bytes as unsigned. In valid UTF-8 the three bytes from EF on are
        // one character, and only U+FFFE and U+FFFF sort this high; U+FFFD, EF BF BD, stays below
        // and passes.
        if (static_cast<unsigned char>(c) == 0xEF && raw.substr(at, 3) >= "\xEF\xBF\xBE")
            return fail(at, "U+FFFE and U+FFFF are no characters of XML");
        out += inAttribute && (c == '\t' || c == '\n') ? ' ' : c;
        ++at;
    }
    return true;
}
