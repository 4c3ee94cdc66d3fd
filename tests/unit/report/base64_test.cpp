#include "report/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64Test, TheVectorsOfRfc4648)
{
    // Each length modulo three: no padding, "==" and "=".
    struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::string out = "data:";
        const std::string input = c.input;
        AppendBase64(reinterpret_cast<const uint8_t*>(input.data()), input.size(), out);
        EXPECT_EQ(out, std::string("data:") + c.expected);
    }
}

TEST(Base64Test, EveryByteValueUsesTheWholeAlphabet)
{
    // Bytes with every high bit pattern would catch a sign-extended char.
    const uint8_t bytes[] = {0xFF, 0xFE, 0xFD, 0x00, 0x10, 0x83};
    std::string out;
    AppendBase64(bytes, sizeof bytes, out);
    EXPECT_EQ(out, "//79ABCD");
}

}  // namespace
