/*
 * Checks the Windows-1252 conversion in both directions, byte by byte against Python's codec and
 * then with code points that must be refused.
 */
#include "rom/windows1252.h"

#include "tests/unit/translation/run_tool.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Python's cp1252 codec is the independent source of the Windows-1252
// table: one line per byte, its code point or "none".
TEST(Windows1252Test, MatchesPythonsCodec)
{
    RequireProgram("python3");
    const ToolRun run = RunTool(
        "python3 -c \"\nfor b in range(256):\n"
        "    try: print(ord(bytes([b]).decode('cp1252')))\n"
        "    except UnicodeDecodeError: print('none')\n\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    int undefined = 0;
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        char32_t codePoint = 0;
        const bool defined = Windows1252ToUnicode(static_cast<uint8_t>(byte), &codePoint);
        if (line == "none") {
            EXPECT_FALSE(defined);
            ++undefined;
            continue;
        }
        ASSERT_TRUE(defined);
        EXPECT_EQ(codePoint, static_cast<char32_t>(std::stoul(line)));
        uint8_t back = 0;
        // The way back must give the same byte, so no two bytes may share a code point.
        ASSERT_TRUE(UnicodeToWindows1252(codePoint, &back));
        EXPECT_EQ(back, byte);
    }
    // Windows-1252 leaves 81, 8D, 8F, 90 and 9D undefined; some variants map them to control
    // characters instead.
    EXPECT_EQ(undefined, 5);
}

TEST(Windows1252Test, CharactersOutsideWindows1252HaveNoByte)
{
    // Bytes 80 and 9F exist but stand for U+20AC and U+0178, not for the code points of the same
    // number. U+0100 would become byte 00 if it were merely cut to eight bits.
    for (char32_t codePoint : {0x80u, 0x81u, 0x9Fu, 0x100u, 0x2028u, 0x20ADu, 0xFFFDu, 0x1F600u}) {
        uint8_t byte = 0;
        EXPECT_FALSE(UnicodeToWindows1252(codePoint, &byte)) << std::hex << codePoint;
    }
}

} // namespace
