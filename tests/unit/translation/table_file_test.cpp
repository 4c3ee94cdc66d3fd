#include "translation/table_file.h"

#include "rom/char_table.h"
#include "rom/rom_layout.h"
#include "rom/script_scan.h"
#include "tools/demo/demo_images.h"
#include "tools/demo/demo_script.h"
#include "translation/script_text.h"
#include "translation/utf8.h"

#include <gtest/gtest.h>

#include <mgba-util/text-codec.h>
#include <mgba-util/vfs.h>

#include <memory>

namespace {

class TableFileTest : public ::testing::Test {};

TEST_F(TableFileTest, OneLinePerCodeInCodeOrder)
{
    const std::string table = WriteTableFile();
    EXPECT_EQ(table.substr(0, 28), "0000= \n0100=!\n0200=\"\n0300='\n");
    EXPECT_NE(table.find("\n1700==\n"), std::string::npos) << "the equals sign, code 23";
    EXPECT_NE(table.find("\n2200=J\n2300=L\n"), std::string::npos) << "no capital K";
    EXPECT_NE(table.find("\n5000=\xC2\xB0\n"), std::string::npos) << "degree sign in UTF-8";
    EXPECT_EQ(table.substr(table.size() - 9), "\n5C00=\xC3\xA6\n");
    size_t lines = 0;
    for (char c : table)
        lines += c == '\n';
    EXPECT_EQ(lines, static_cast<size_t>(CharTableSize));
    EXPECT_EQ(table.find('\r'), std::string::npos);
}

// libmgba's table decoder, an independent reader of table files, decoding
// image bytes with our file.
class MgbaDecoder {
public:
    explicit MgbaDecoder(const std::string& table)
    {
        VFile* file = VFileFromConstMemory(table.data(), table.size());
        loaded_ = file != nullptr && TextCodecLoadTBL(&codec_, file, false);
        if (file != nullptr)
            file->close(file);
    }
    ~MgbaDecoder()
    {
        if (loaded_)
            TextCodecDeinit(&codec_);
    }
    MgbaDecoder(const MgbaDecoder&) = delete;
    MgbaDecoder& operator=(const MgbaDecoder&) = delete;

    bool loaded() const { return loaded_; }

    std::string Decode(const uint8_t* bytes, size_t count)
    {
        TextCodecIterator iterator;
        TextCodecStartDecode(&codec_, &iterator);
        std::string text;
        uint8_t output[16];
        for (size_t i = 0; i < count; ++i) {
            const ssize_t got = TextCodecAdvance(&iterator, bytes[i], output, sizeof output);
            if (got > 0)
                text.append(reinterpret_cast<const char*>(output), static_cast<size_t>(got));
        }
        const ssize_t got = TextCodecFinish(&iterator, output, sizeof output);
        if (got > 0)
            text.append(reinterpret_cast<const char*>(output), static_cast<size_t>(got));
        return text;
    }

private:
    TextCodec codec_{};
    bool loaded_ = false;
};

std::string Windows1252ToUtf8(const std::string& text)
{
    std::string utf8;
    for (unsigned char c : text) {
        char32_t codePoint = 0;
        EXPECT_TRUE(Windows1252ToUnicode(c, &codePoint));
        AppendUtf8(codePoint, utf8);
    }
    return utf8;
}

TEST_F(TableFileTest, MgbaDecodesEveryCodeAsOurText)
{
    MgbaDecoder decoder(WriteTableFile());
    ASSERT_TRUE(decoder.loaded());
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> units;
    for (int code = 0; code < CharTableSize; ++code) {
        bytes.push_back(static_cast<uint8_t>(code));
        bytes.push_back(0);
        units.push_back(static_cast<uint16_t>(code));
    }
    EXPECT_EQ(decoder.Decode(bytes.data(), bytes.size()), UnitsToText(units));
}

TEST_F(TableFileTest, MgbaDecodesDemoScriptLines)
{
    auto reference = std::make_unique<RomImage>();
    auto working = std::make_unique<RomImage>();
    BuildDemoImages(*reference, *working);
    MgbaDecoder decoder(WriteTableFile());
    ASSERT_TRUE(decoder.loaded());

    // The script's strings follow each other from the first page offset,
    // control units between them; line 3 of the working image holds accents.
    struct {
        const RomImage* image;
        int line;
        std::string expected;
    } cases[] = {
        {reference.get(), 0, Windows1252ToUtf8(DemoLineText(0))},
        {reference.get(), 5, Windows1252ToUtf8(DemoLineText(5))},
        {working.get(), 3, Windows1252ToUtf8(DemoLineTranslation(3))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        int32_t start = FirstPageOffset;
        for (int line = 0; line < c.line; ++line)
            start = SkipControlUnits(*c.image, FindStringEnd(*c.image, start));
        const int32_t end = FindStringEnd(*c.image, start);
        ASSERT_GT(end, start);
        EXPECT_EQ(decoder.Decode(c.image->bytes + start, static_cast<size_t>(end - start)), c.expected);
    }
}

} // namespace
