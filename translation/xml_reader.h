// A small reader of XML 1.0 documents in UTF-8, enough for the translation
// files other tools write (XLIFF): elements, attributes, character data,
// the five predefined entities and character references, CDATA sections,
// comments and processing instructions. A document type declaration is
// refused, so no entity is ever defined and no text grows past the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct XmlAttribute {
    std::string name;  // as written, prefix and all ("xml:space")
    std::string value; // references resolved, line ends and blanks made spaces
};

struct XmlEvent {
    enum class Kind { Start, End, Text };
    Kind kind = Kind::Text;
    std::string name;                     // Start and End: the element's name
    std::vector<XmlAttribute> attributes; // Start
    std::string text;                     // Text: references resolved, line ends made LF
    int32_t line = 0;                     // where it starts in the document, from 1

    // The value of the attribute `name`, or `fallback` without one.
    std::string_view Attribute(std::string_view attribute, std::string_view fallback = "") const;
};

// The events of a document in order: an empty element gives Start and End,
// character data next to character data is one Text. Next gives false at the
// end of the document or at the first fault, which Error then names with its
// line; a document is whole only when Next ended without one.
class XmlReader {
public:
    // Elements may nest at most this deep: deeper is a fault, so that a
    // hostile file costs no more than its size.
    static constexpr size_t MostDepth = 64;
    // And an element has at most this many attributes.
    static constexpr size_t MostAttributes = 64;

    explicit XmlReader(std::string_view document);

    bool Next(XmlEvent& event);

    const std::string& Error() const { return error_; }
    int32_t ErrorLine() const { return errorLine_; }

private:
    bool Fail(std::string message);
    bool ReadMarkup(XmlEvent& event);
    bool ReadStartTag(XmlEvent& event);
    bool ReadEndTag(XmlEvent& event);
    bool ReadCharacterData(XmlEvent& event);
    bool SkipPast(std::string_view end, const char* what);
    bool ReadName(std::string* name);
    bool ReadReference(std::string& out);
    bool AppendChecked(std::string_view raw, std::string& out, bool inAttribute, bool references = true);
    void SkipBlanks();
    void Advance(size_t count);

    std::string_view text_;
    size_t at_ = 0;
    int32_t line_ = 1;
    std::vector<std::string> open_; // the elements open, outermost first
    bool rootSeen_ = false;
    bool pendingEnd_ = false; // an empty element's End is still to come
    std::string pendingName_;
    std::string error_;
    int32_t errorLine_ = 0;
};
