/*
 * Pins the exact output of HtmlText with one table: markup characters become entities, well-formed
 * UTF-8 passes through, and what is no text comes out as U+FFFD (the bytes EF BF BD).
 */
#include "report/html_text.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlTextTest, MarkupCharactersAndWhatIsNoTextAreReplaced)
{
    struct {
        const char* why;
        // Input and expected are std::string, not const char*, so that the NUL row, built with an
        // explicit length of 3, keeps the byte after its NUL.
        std::string input;
        std::string expected;
    } cases[] = {
        {"plain text stays", "Chapitre 1: l'aube", "Chapitre 1: l&#39;aube"},
        {"a file name that closes an attribute and opens a tag", "w\"><img src=x onerror=alert(1)>.gba",
         "w&quot;&gt;&lt;img src=x onerror=alert(1)&gt;.gba"},
        {"the <XXXX> notation and an ampersand", "A<00FF>&B", "A&lt;00FF&gt;&amp;B"},
        {"UTF-8 letters are kept", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
        {"a byte that is not UTF-8", "a\xFFz", "a\xEF\xBF\xBDz"},
        {"a cut sequence at the end", "a\xC3", "a\xEF\xBF\xBD"},
        {"control characters, but tab and line feed", std::string("a\x01\tb\nc\rd\x7F", 9),
         "a\xEF\xBF\xBD\tb\nc\xEF\xBF\xBD" "d\xEF\xBF\xBD"},
        {"a NUL inside", std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
        {"a C1 control (U+0085)", "a\xC2\x85z", "a\xEF\xBF\xBDz"},
        {"a noncharacter (U+FFFE)", "a\xEF\xBF\xBEz", "a\xEF\xBF\xBDz"},
    };
    // The comparison covers the whole string, so a dropped or doubled replacement fails too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(HtmlText(c.input), c.expected);
    }
}

}  // namespace
