#include "tests/unit/platform/standin_fixture.h"

#include <string>

using standin_testing::StandinTest;

namespace {

class CodePageTest : public StandinTest {};

TEST_F(CodePageTest, EveryByteOf1252RoundTripsThroughWideCharacters)
{
    char bytes[256];
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    WCHAR wide[256];
    ASSERT_EQ(MultiByteToWideChar(1252, 0, bytes, 256, wide, 256), 256);
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in 1252 and must map to the code point of
    // the same number, or the round trip would lose them.
    struct {
        int byte;
        WCHAR codePoint;
    } spots[] = {{0x41, 0x41}, {0x80, 0x20AC}, {0x81, 0x81}, {0x8A, 0x160}, {0x8D, 0x8D}, {0x8F, 0x8F},
                 {0x90, 0x90}, {0x99, 0x2122}, {0x9D, 0x9D}, {0x9F, 0x178}, {0xAC, 0xAC}, {0xE9, 0xE9}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.byte);
        EXPECT_EQ(wide[spot.byte], spot.codePoint);
    }
    char back[256];
    // Starts as TRUE so that the call itself has to clear it.
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(1252, 0, wide, 256, back, 256, NULL, &usedDefault), 256);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(std::string(back, 256), std::string(bytes, 256));
}

TEST_F(CodePageTest, WindowTextKeepsEveryByteThroughTheWideFunctions)
{
    HWND window = CreateWindowExA(0, "Edit", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(window, nullptr);
    std::string bytes;
    // Zero would end the string, so the text starts at 1 and byte b sits at index b - 1.
    for (int i = 1; i < 256; ++i)
        bytes += static_cast<char>(i);
    SetWindowTextA(window, bytes.c_str());
    WCHAR wide[300];
    ASSERT_EQ(GetWindowTextW(window, wide, 300), 255);
    EXPECT_EQ(wide[0x80 - 1], 0x20AC);
    // Emptied first, so that the bytes read back can only come from the wide call.
    SetWindowTextA(window, "");
    ASSERT_TRUE(SetWindowTextW(window, wide));
    char back[300];
    ASSERT_EQ(GetWindowTextA(window, back, 300), 255);
    EXPECT_EQ(std::string(back), bytes);
}

TEST_F(CodePageTest, CharactersOutside1252BecomeTheDefaultCharacter)
{
    // 0x4E00 has no place in 1252 and turns into '?', while 0x20AC becomes the single byte 0x80.
    // Length -1 counts the terminator too, hence 4.
    const WCHAR text[] = {u'a', 0x4E00, 0x20AC, 0};
    char bytes[4];
    BOOL usedDefault = FALSE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, 4, NULL, &usedDefault), 4);
    EXPECT_STREQ(bytes, "a?\x80");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(WideCharToMultiByte(1252, 0, text, -1, NULL, 0, NULL, NULL), 4) << "size query";
    EXPECT_EQ(WideCharToMultiByte(1252, 0, text, -1, bytes, 2, NULL, NULL), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(CodePageTest, AnsiCodePageFollowsTheSettingUntilReset)
{
    EXPECT_EQ(GetACP(), 1252u);
    standin::SetAnsiCodePage(932);
    EXPECT_EQ(GetACP(), 932u);
    WCHAR wide[2];
    // In code page 932 the byte 0xE9 is the first half of a two-byte character, while 'A' is the
    // same as in 1252.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "A\xE9", 2, wide, 2), 2);
    EXPECT_EQ(wide[0], u'A');
    EXPECT_NE(wide[1], 0xE9) << "CP_ACP is no longer 1252";
    standin::Reset();
    EXPECT_EQ(GetACP(), 1252u);
}

}  // namespace
