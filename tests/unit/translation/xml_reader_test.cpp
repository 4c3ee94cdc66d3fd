/*
 * Checks the XML reader by flattening its events into one string and comparing that with the
 * expected text. Events pulls until the reader stops and then adds the fault, if there is one, so
 * a single helper serves both well-formed and faulty documents. The tables cover the accepted
 * syntax, the refusals with their line numbers, and the limits on depth and attributes.
 */
#include "translation/xml_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The events of `document` as one line each, "<name a=v>", "</name>",
// "'text'", and the fault that ended them, "! LINE: message".
std::string Events(std::string_view document)
{
    XmlReader reader(document);
    XmlEvent event;
    std::string out;
    // Next returns false both at a proper end and at a fault; only Error, asked after the loop,
    // tells the two apart. Events read before a fault therefore stay in the string ahead of the "!
    // " part.
    while (reader.Next(event)) {
        if (event.kind == XmlEvent::Kind::Start) {
            out += "<" + event.name;
            for (const XmlAttribute& attribute : event.attributes)
                out += " " + attribute.name + "=" + attribute.value;
            out += ">";
        } else if (event.kind == XmlEvent::Kind::End) {
            out += "</" + event.name + ">";
        } else {
            // Each text event gets its own quotes, so the joins between events show: a CDATA
            // section followed by x comes out as two quoted pieces, not one.
            out += "'" + event.text + "'";
        }
    }
    if (!reader.Error().empty())
        out += "! " + std::to_string(reader.ErrorLine()) + ": " + reader.Error();
    return out;
}

TEST(XmlReaderTest, ReadsWhatXmlWritersWrite)
{
    // An empty element still gives a start and an end, so callers need no special case for it. In
    // the attribute case the tab becomes one space and the CR LF pair also becomes only one, hence
    // "x y z".
    struct {
        const char* document;
        const char* events;
        const char* why;
    } cases[] = {
        {"<a/>", "<a></a>", "an empty element"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- c --><a x='1' y = \"2\"></a>\n",
         "<a x=1 y=2></a>", "a byte order mark, the declaration, a comment, both quotes"},
        {"<a>&lt;&gt;&amp;&quot;&apos;&#233;&#xE9;&#x1F600;</a>", "<a>'<>&\"'\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80'</a>",
         "the five entities and character references"},
        {"<a><![CDATA[<b> & ]]>x</a>", "<a>'<b> & ''x'</a>", "a CDATA section is text as it stands"},
        {"<a>1\r\n2\r3</a>", "<a>'1\n2\n3'</a>", "line ends are LF"},
        {"<a>&#xD;</a>", "<a>'\r'</a>", "a referenced CR stays"},
        {"<a v=\"x\ty\r\nz\"/>", "<a v=x y z></a>", "blanks of an attribute are spaces"},
        {"<x:a xmlns:x=\"u\"><?pi data?><b/></x:a>", "<x:a xmlns:x=u><b></b></x:a>", "prefixes, a processing instruction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Events(c.document), c.events);
    }
}

std::string Nested(size_t depth)
{
    // The elements are never closed. That is enough for the depth case, because with MostDepth + 1
    // start tags the 65th is refused before the reader reaches the end and could complain about an
    // open element.
    std::string document;
    for (size_t i = 0; i < depth; ++i)
        document += "<a>";
    return document;
}

TEST(XmlReaderTest, EveryFaultEndsTheReadingWithItsLine)
{
    struct {
        std::string document;
        const char* fault; // "! LINE: message" at the end of the events
        const char* why;
    } cases[] = {
        {"<!DOCTYPE a [<!ENTITY e \"xx\">]><a>&e;</a>", "! 1: a document type declaration (<!DOCTYPE) is not read",
         "no entity is ever defined (no billion laughs)"},
        {"<a>\n&e;</a>", "! 2: '&' starts no reference to a character (&lt; &amp; &#233; ...)", "an unknown entity"},
        {"<a>&#0;</a>", "! 1: '&' starts no reference to a character (&lt; &amp; &#233; ...)", "a reference to NUL"},
        {"<a>&#xD800;</a>", "! 1: '&' starts no reference to a character (&lt; &amp; &#233; ...)", "a surrogate"},
        {"<a>\x01</a>", "! 1: U+0001 (SOH) is no character of XML", "a control character"},
        {"<a>\xEF\xBF\xBF</a>", "! 1: U+FFFE and U+FFFF are no characters of XML", "U+FFFF"},
        {"<a>\n<b></a>", "! 2: </a> closes <b>", "a wrong end tag"},
        {"<a>", "! 1: the document ends inside <a>", "an element not closed"},
        {"", "! 1: the document has no element", "nothing"},
        {"<a/><b/>", "! 1: a second root element", "two roots"},
        {"x<a/>", "! 1: text outside the root element", "text before the root"},
        {"<a x=1/>", "! 1: the value of x is not quoted", "a bare value"},
        {"<a x='1' x='2'/>", "! 1: <a> has two attributes x", "an attribute twice"},
        {"<a x='<'/>", "! 1: a '<' in the value of x", "a < in a value"},
        {"<a><!-- x</a>", "! 1: a comment is not closed", "a comment not closed"},
        {"<a><![CDATA[x</a>", "! 1: a CDATA section is not closed", "CDATA not closed"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a/>",
         "! 1: the document declares the encoding 'ISO-8859-1'; only UTF-8 is read", "another encoding"},
        {"<a>\n\xC3</a>", "! 2: column 1: invalid UTF-8", "bytes that are not UTF-8"},
        {"<a" + [] {
             std::string many;
             // The <= makes one attribute more than the limit, a0 to a64. The number in each name
             // keeps them distinct, so the fault for a repeated attribute cannot come first.
             for (size_t i = 0; i <= XmlReader::MostAttributes; ++i)
                 many += " a" + std::to_string(i) + "=''";
             return many;
         }() + "/>",
         "! 1: <a> has more than 64 attributes", "attributes without end"},
        {Nested(XmlReader::MostDepth + 1),
         "! 1: elements nest more than 64 deep", "nesting without end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string events = Events(c.document);
        const size_t fault = events.find("! ");
        // substr below would throw if no fault were found, so a document that is wrongly accepted
        // stops here and shows its events.
        ASSERT_NE(fault, std::string::npos) << events;
        // Compares only as many characters as the expected fault has, so a message may go on after
        // the part given in the table.
        EXPECT_EQ(events.substr(fault, std::string(c.fault).size()), c.fault) << events;
    }
}

TEST(XmlReaderTest, AttributeGivesTheFallbackWithoutOne)
{
    XmlReader reader("<a x='1'/>");
    XmlEvent event;
    // The first event is the start of <a>, which carries the attributes; both lookups below read
    // from this one event.
    ASSERT_TRUE(reader.Next(event));
    EXPECT_EQ(event.Attribute("x"), "1");
    EXPECT_EQ(event.Attribute("y", "none"), "none");
}

} // namespace
