#include "translation/ascii_text.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiTextTest, LettersMatchWithoutCaseAndNothingElseDoes)
{
    struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"UTF-8", "utf-8", true},
        {"Max_Length", "max_length", true},
        {"true", "TRUE", true},
        {"", "", true},
        {"true", "true ", false},
        {"ture", "true", false},
        {"@", "`", false},          // 0x40 and 0x60 differ by the case bit but are no letters
        {"[", "{", false},
        {"\xC3\x89", "\xC3\xA9", false}, // É and é: only ASCII letters fold
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.same);
        EXPECT_EQ(EqualIgnoringAsciiCase(c.b, c.a), c.same);
    }
}

}  // namespace
