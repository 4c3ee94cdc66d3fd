// font: the font sheet of an image as a PNG out, and a redrawn one back into
// the working image, saved as the program saves.
#include "cli/cli_io.h"
#include "cli/shared_options.h"
#include "png/png_codec.h"
#include "view/font_sheet.h"

#include <cstdio>

// Only the low byte is printed, so the text has four characters whatever the value: 10 gives 0x0A,
// and 300 (0x12C) gives 0x2C.
static std::string Hex2(int32_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value & 0xFF));
    return text;
}

// Red 255, green 128, blue 0 and alpha 255 read as "#FF8000 alpha 255". Alpha is spelled out
// because a pixel can be refused for it while its colour looks right.
static std::string ColourText(const PngColour& colour)
{
    char text[32];
    std::snprintf(text, sizeof text, "#%02X%02X%02X alpha %u", colour.red, colour.green, colour.blue,
                  static_cast<unsigned>(colour.alpha));
    return text;
}

// The picture is encoded in memory first, so an encoding error is reported before FILE is touched.
static int RunExport(const CommandContext& context)
{
    const std::string& path = context.options.positionals[0];
    const bool reference = context.options.Has("--reference");
    if (!OutputIsNoInput(context, path))
        return ExitFailure;
    ImageHandle image = LoadImage(reference ? context.referencePath : context.workingPath);
    if (!image)
        return ExitFailure;
    std::vector<uint8_t> png;
    std::string error;
    if (!EncodeIndexedPng(FontSheetPicture(*image), &png, &error)) {
        ReportProblemAt(path, 0, error);
        return ExitFailure;
    }
    // Built from the iterator pair, which keeps the zero bytes a PNG contains; a string made from
    // a bare pointer would end at the first one.
    return WriteOutputFile(path, std::string(png.begin(), png.end())) ? ExitSuccess : ExitFailure;
}

// The picture in `path` decoded, once its header shows the sheet's size;
// false after the messages.
static bool ReadSheetFile(const std::string& path, DecodedPng* picture)
{
    std::string bytes;
    if (!ReadInputFile(path, InputKind::Png, &bytes))
        return false;
    // Points into bytes, which must stay unchanged until DecodePng has returned.
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    int32_t width = 0, height = 0;
    std::string error;
    if (!ReadPngSize(data, bytes.size(), &width, &height, &error)) {
        ReportProblemAt(path, 0, error);
        return false;
    }
    // Compared before decoding, so a picture of the wrong size is turned away without unpacking
    // its pixels.
    if (width != SheetPictureWidth || height != SheetPictureHeight) {
        ReportProblemAt(path, 0, "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                                     " pixels; a font sheet is " + std::to_string(SheetPictureWidth) + " x " +
                                     std::to_string(SheetPictureHeight));
        return false;
    }
    if (!DecodePng(data, bytes.size(), picture, &error)) {
        ReportProblemAt(path, 0, error);
        return false;
    }
    return true;
}

// Each code brings its own leading space, so the list can follow a colon directly: codes 65 and 66
// give " 0x41 0x42", and no codes give an empty string.
static std::string CodeList(const std::vector<int32_t>& codes)
{
    std::string list;
    for (int32_t code : codes)
        list += " " + Hex2(code);
    return list;
}

// Nothing is written until the picture has been decoded and every pixel accepted; each return
// before the save leaves the working file as it was.
static int RunImport(const CommandContext& context)
{
    const std::string& path = context.options.positionals[0];
    const std::string& workingPath = context.workingPath;
    if (SameFile(workingPath, context.referencePath)) {
        ReportProblem("font import: " + workingPath + " is the reference image, which is never written");
        return ExitFailure;
    }
    if (!WorkingIsNoInput(context, {path}))
        return ExitFailure;
    DecodedPng picture;
    if (!ReadSheetFile(path, &picture)) {
        ReportProblem("font import: " + workingPath + " was not changed");
        return ExitFailure;
    }
    // The file's state as loaded is handed to SaveWorkingFile, which needs it to notice that
    // another program changed the file in between. Loading after the picture is decoded keeps that
    // interval short.
    FileState workingRead;
    ImageHandle working = LoadImage(workingPath, &workingRead);
    if (!working)
        return ExitFailure;

    // The working image takes part in the reading because one colour can stand for several
    // indices: the pixel then keeps the index it has there, so areas not redrawn do not show up as
    // changed.
    const SheetReading reading = ReadSheetPicture(picture, *working);
    for (const SheetPixelProblem& problem : reading.problems)
        ReportProblemAt(path, 0, "pixel x " + std::to_string(problem.x) + ", y " + std::to_string(problem.y) +
                                     " (glyph " + Hex2(problem.code) + ") is " + ColourText(problem.colour) +
                                     ": " + problem.reason);
    // One bad pixel is enough to refuse the whole sheet. problemCount is the full number while
    // problems holds just the listed ones: with 25 bad pixels and 20 listed, the next message
    // speaks of 5 more.
    if (reading.problemCount > 0) {
        if (reading.problemCount > reading.problems.size())
            ReportProblemAt(path, 0, std::to_string(reading.problemCount - reading.problems.size()) +
                                         " more pixels of colours the font does not have");
        ReportProblem("font import: " + std::to_string(reading.problemCount) + " pixels of colours the font " +
                      "does not have; " + workingPath + " was not changed");
        return ExitFailure;
    }

    // Must come before WriteFontSheet: once the indices are in the image, the comparison would
    // find no difference and the summary would name no glyphs.
    const std::vector<int32_t> changed = ChangedGlyphs(reading.indices, *working);
    const bool dryRun = context.options.Has("--dry-run");
    // WriteFontSheet alters only the loaded image; the file changes in SaveWorkingFile. A sheet
    // with no changed glyph skips both, so the file is not rewritten for nothing. A dry run has
    // passed the same picture checks by this point.
    if (!dryRun && !changed.empty()) {
        WriteFontSheet(reading.indices, *working);
        if (!SaveWorkingFile("font import", workingPath, *working, workingRead))
            return ExitFailure;
    }
    const std::string count = std::to_string(changed.size()) + (changed.size() == 1 ? " glyph" : " glyphs");
    // For two glyphs in a dry run this reads "font import: would change 2 glyphs: 0x41 0x42;
    // nothing written (--dry-run)". With none changed the colon and list are dropped, and the
    // command still succeeds.
    ReportProblem(std::string("font import: ") + (dryRun ? "would change " : "changed ") + count +
                  (changed.empty() ? "" : ":" + CodeList(changed)) + (dryRun ? "; nothing written (--dry-run)" : ""));
    return ExitSuccess;
}

// The parent entry has no handler of its own; the two nested entries carry the handlers, and each
// takes one FILE, which its handler reads as positionals[0].
const Command FontCommand = {
    "font",
    "the font sheet as a PNG out, or a redrawn one into the working image",
    "",
    "",
    {},
    0,
    0,
    nullptr,
    {
        {"font export",
         "",
         "FILE.png",
         "font export writes the 16,384-byte font sheet of the working image (of the\n"
         "reference with --reference) as a 256 x 128 palette PNG: the glyph of code c at\n"
         "x = (c mod 32) * 8, y = (c div 32) * 16, each pixel's palette index its colour\n"
         "index, the palette the font's greys with 0 and 15 (not drawn) transparent.\n",
         {{"--reference", OptionKind::Flag, nullptr, "the reference image's sheet"}},
         1,
         1,
         RunExport},
        {"font import",
         "",
         "FILE.png",
         "font import writes a sheet back into the working image and saves it as the\n"
         "program does (temporary file, replacing move). The reference is never written,\n"
         "nor a working file another program changed while the import ran. A PNG with\n"
         "the exported palette is read by index; any other (grey, RGB, with or without\n"
         "alpha, 8 or 16 bits, another palette) by colour: transparent or black is not\n"
         "drawn, a grey of the font is its index, and where one colour stands for\n"
         "several indices the pixel keeps the image's index if it is one of them, else\n"
         "the lowest. A picture of another size, a damaged file or a pixel of another\n"
         "colour changes nothing; the first 20 such pixels are listed. The summary on\n"
         "stderr names the glyph codes that changed.\n",
         {DryRunOption},
         1,
         1,
         RunImport},
    },
};
