#include "translation/translation_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslationEntryTest, CountsAppendInDecimal)
{
    struct {
        int32_t value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {30, "30"}, {1000000, "1000000"}, {INT32_MAX, "2147483647"}, {-12, "-12"}};
    for (const auto& c : cases) {
        std::string out;
        AppendCount(c.value, out);
        EXPECT_EQ(out, c.text);
    }
}

} // namespace
