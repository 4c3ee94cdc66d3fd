// kestovar-render run as a user runs it: real image files in the current
// folder, a command line, a PNG read back pixel by pixel.
#include "rom/char_table.h"
#include "tests/unit/support/view_test_support.h"

#include <png.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using testing_support::FileExists;
using view_testing::CanvasLine;
using view_testing::CodeAt;
using view_testing::ManyLines;
using view_testing::OneLetterLine;
using view_testing::PutScript;
using view_testing::WriteImageFiles;

// What one run of the program left behind. RunRender fills it once the shell has returned, and the
// tests put err into their failure messages so that an unexpected exit explains itself.
struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

// Returns the whole file as it stands, line ends included. A file that cannot be opened gives an
// empty string, not a failure.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes through the shell, which splits `arguments` at blanks, so one string can carry several
// options. The program's path is quoted and may hold blanks. Both output files are overwritten by
// each run, so the texts are read back before the next one starts.
RunResult RunRender(const std::string& arguments)
{
    std::string command = std::string("'") + KESTOVAR_RENDER_PROGRAM + "' " + arguments + " >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    RunResult result;
    // -1 stands for a run with no exit code to report, such as a shell that could not be started.
    // No test expects it, so it cannot pass for a result.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadText("stdout.txt");
    result.err = ReadText("stderr.txt");
    return result;
}

// The PNG as a canvas; width 0 when it cannot be read as 8-bit RGB.
RgbCanvas ReadPng(const std::string& path)
{
    // libpng's simplified API needs the structure zeroed and its version set before the first
    // call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return RgbCanvas(0, 0);
    // After the header is read, `format` describes the file itself. It must be looked at before
    // the next line overwrites it with the layout wanted in memory; otherwise a grey, alpha or
    // 16-bit picture would be converted silently and accepted.
    bool rgb = image.format == PNG_FORMAT_RGB;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!rgb || !png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        // When the format is refused, png_image_finish_read never runs, so what the begin call
        // allocated has to be released here.
        png_image_free(&image);
        return RgbCanvas(0, 0);
    }
    const int32_t width = static_cast<int32_t>(image.width);
    RgbCanvas canvas(width, static_cast<int32_t>(image.height));
    // Row stride 0 packs the rows without gaps, so the byte index alone gives the position: at
    // width 792, byte 2376 is pixel 792, which is (0, 1). Red goes into the lowest byte of the
    // Colour, blue into the third.
    for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
        const int32_t pixel = static_cast<int32_t>(i / 3);
        canvas.Plot(pixel % width, pixel / width, static_cast<Colour>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16));
    }
    return canvas;
}

// The program runs in a temporary current folder, on image files written
// from the test's own images.
class RenderTest : public testing_support::ImagePairTest {
protected:
    // Image files, pictures and captured output all have relative names and land here, so no test
    // sees another's files.
    testing_support::ScopedTempDir tempDir_;

    // A 200-line script of capitals in the reference, small letters in the working copy.
    void WriteScriptFiles()
    {
        offsets_ = view_testing::PutCapitalAndSmallLetterScripts(reference_, working_, 200);
        WriteImageFiles(reference_, working_);
    }

    // Offset of each script line, valid for both images. Empty until WriteScriptFiles has run.
    std::vector<int32_t> offsets_;
};

TEST_F(RenderTest, DefaultIsPageZeroOfTheReferenceAtWindowSize)
{
    WriteScriptFiles();
    RunResult run = RunRender("--out page.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    RgbCanvas canvas = ReadPng("page.png");
    ASSERT_EQ(canvas.Width(), 792);
    ASSERT_EQ(canvas.Height(), 573);
    EXPECT_EQ(CanvasLine(canvas, 0), OneLetterLine(offsets_[0], 'A'));
    EXPECT_EQ(CanvasLine(canvas, 29), OneLetterLine(offsets_[29], 'D'));
    EXPECT_EQ(canvas.At(0, 0), 0u);
}

TEST_F(RenderTest, PageAndWorkingViewArePressedAsKeys)
{
    WriteScriptFiles();
    struct {
        const char* arguments;
        int firstLine;
        char first;
    } cases[] = {
        {"--page 1 --out p.png", 29, 'D'},
        {"--page 3 --out p.png", 87, 'J'},
        {"--working --page 2 --out p.png", 58, 'g'},
        {"--working --out p.png", 0, 'a'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        RunResult run = RunRender(c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        RgbCanvas canvas = ReadPng("p.png");
        // An unreadable PNG comes back with width 0; stopping here keeps CanvasLine from looking
        // for cells in an empty canvas.
        ASSERT_EQ(canvas.Width(), 792);
        EXPECT_EQ(CanvasLine(canvas, 0), OneLetterLine(offsets_[c.firstLine], c.first));
    }
}

TEST_F(RenderTest, PagesPastTheScriptStopWhereDownStops)
{
    // 35 lines and then control units to the image end: Down stops on page 1,
    // as the program does. The font and the codes come from the working copy.
    std::vector<std::string> lines = ManyLines(35);
    std::vector<int32_t> offsets = PutScript(reference_, lines);
    // A one-letter line takes two units, its letter and its end, so the last one is over 4 bytes
    // after its offset. The fill also covers font data behind the script, which would otherwise be
    // walked as more lines.
    view_testing::FillControlUnits(reference_, offsets.back() + 4, RomImageSize);
    // Only the letter changes, not the length, so `offsets` holds for the working image too.
    for (std::string& line : lines)
        line[0] = static_cast<char>(line[0] - 'A' + 'a');
    PutScript(working_, lines);
    WriteImageFiles(reference_, working_);
    RunResult run = RunRender("--working --page 5000 --out p.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RgbCanvas canvas = ReadPng("p.png");
    ASSERT_EQ(canvas.Width(), 792);
    EXPECT_EQ(CanvasLine(canvas, 0), OneLetterLine(offsets[29], 'd'));
    EXPECT_EQ(CanvasLine(canvas, 5), OneLetterLine(offsets[34], 'i'));
    EXPECT_EQ(CanvasLine(canvas, 6), std::vector<int>(10, -1));
}

TEST_F(RenderTest, SizeSetsTheClientArea)
{
    WriteScriptFiles();
    RunResult run = RunRender("--size 300x40 --out small.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RgbCanvas canvas = ReadPng("small.png");
    ASSERT_EQ(canvas.Width(), 300);
    ASSERT_EQ(canvas.Height(), 40);
    // Column 9 is the first character after the offset, colon and blank. Reading it shows that the
    // small picture is painted and not merely the right size.
    EXPECT_EQ(CodeAt(canvas, 0, 9), TextToRomCode('A'));
}

TEST_F(RenderTest, MissingFilesAreReportedOnStderr)
{
    RunResult run = RunRender("--out empty.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // One message for each of the two images. The run still counts as a success and gives a black
    // picture of the usual size.
    EXPECT_EQ(run.err, "Unable to open input file\nUnable to open input file\n");
    RgbCanvas canvas = ReadPng("empty.png");
    ASSERT_EQ(canvas.Width(), 792);
    for (Colour pixel : canvas.Pixels())
        ASSERT_EQ(pixel, 0u);
}

TEST_F(RenderTest, BadArgumentsGiveUsageAndNoPicture)
{
    WriteScriptFiles();
    struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"", "--out FILE.png is required"},
        {"--page 2", "--out FILE.png is required"},
        {"--page -1 --out x.png", "--page needs"},
        {"--page two --out x.png", "--page needs"},
        {"--out x.png --page", "--page needs"},
        {"--size 640 --out x.png", "--size needs"},
        {"--size 0x480 --out x.png", "--size needs"},
        {"--size 640x-1 --out x.png", "--size needs"},
        {"--size 99999x480 --out x.png", "--size needs"},
        // Each side within bounds, the canvas not: 64 million pixels at most.
        {"--size 16384x16384 --out x.png", "--size 16384x16384 is 268435456 pixels; at most 64000000"},
        {"--size 8001x8000 --out x.png", "is 64008000 pixels"},
        {"--out", "--out needs"},
        {"--zoom 2 --out x.png", "unknown argument \"--zoom\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        RunResult run = RunRender(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << "a usage error";
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: kestovar-render"), std::string::npos);
        // All cases share one folder and none may write x.png, so a picture left by any earlier
        // case would show here as well.
        EXPECT_FALSE(FileExists("x.png"));
    }
}

TEST_F(RenderTest, UnwritablePictureFails)
{
    WriteScriptFiles();
    RunResult run = RunRender("--out no-such-folder/page.png");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("cannot write no-such-folder/page.png"), std::string::npos) << run.err;
}

// Help that was asked for goes to stdout with exit code 0, while a usage error goes to stderr with
// 2. No image files are needed.
TEST_F(RenderTest, HelpSaysWhatIsNotDrawn)
{
    RunResult run = RunRender("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("usage: kestovar-render"), std::string::npos);
    EXPECT_NE(run.out.find("TextOutA"), std::string::npos);
}

// The working view draws a moved message from its copy, as the window does,
// when the table beside the working image names its end unit; without that
// table nothing is known to move, and the reference view never changes.
TEST_F(RenderTest, WorkingViewFollowsTheWorkingTablesMoves)
{
    const view_testing::MovedMessage message = view_testing::PutMovedMessage(reference_, working_);
    WriteImageFiles(reference_, working_);
    const std::vector<int> hello = OneLetterLine(message.hello, 'H');
    const std::vector<int> world = OneLetterLine(message.world, 'W');
    const std::vector<int> stay = OneLetterLine(message.stay, 'S');
    // The original and the copy share their first letters, so column 10, the second letter, tells
    // them apart: HELLO or HALLO, WORLD or WELT.
    struct {
        const char* arguments;
        bool table;
        int hallo; // CodeAt column 10 of line 0: 'A' or 'E'
        int welt;  // column 10 of line 1: 'O' or 'E'
    } cases[] = {
        {"--working --out p.png", false, 'E', 'O'},
        {"--out p.png", true, 'E', 'O'},
        {"--working --out p.png", true, 'A', 'E'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments) + (c.table ? " with the table" : ""));
        // The table of an earlier case must not reach the next one. On the first pass there is
        // nothing to remove, which does no harm.
        std::remove("Kestovar_Hack.tbl");
        if (c.table)
            std::ofstream("Kestovar_Hack.tbl") << "/FFFF\n";
        RunResult run = RunRender(c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        RgbCanvas canvas = ReadPng("p.png");
        ASSERT_EQ(canvas.Width(), 792);
        // The offset shown stays that of the reference line even when the text comes from the copy
        // at 0x700000.
        EXPECT_EQ(CanvasLine(canvas, 0), hello) << "the offset of the line's identity";
        EXPECT_EQ(CodeAt(canvas, 0, 10), TextToRomCode(static_cast<uint8_t>(c.hallo)));
        EXPECT_EQ(CanvasLine(canvas, 1), world);
        EXPECT_EQ(CodeAt(canvas, 1, 10), TextToRomCode(static_cast<uint8_t>(c.welt)));
        EXPECT_EQ(CanvasLine(canvas, 2), stay);
    }
}

} // namespace
