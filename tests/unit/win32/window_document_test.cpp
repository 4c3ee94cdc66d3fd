#include "win32/window_document.h"

#include "editor/string_editor.h"
#include "rom/char_table.h"
#include "tests/unit/support/test_support.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::FileExists;
using testing_support::PatternBytes;
using testing_support::PutScriptString;
using testing_support::ReadFileBytes;
using testing_support::ShiftWriteTime;
using testing_support::WorkingTempFileName;
using testing_support::WriteInPlaceKeepingTime;
using testing_support::WriteFileBytes;

const size_t ImageBytes = RomImageSize;

// The names in a folder, to show what a save left behind.
std::set<std::string> FolderNames(const char* folder = ".")
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool IsZero(const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}


// Saves with files limited to `limit` bytes; true when the save failed, as
// it must when the disk fills up.
bool SaveFailsWithFileSizeLimit(rlim_t limit)
{
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit fileSize;
    fileSize.rlim_cur = limit;
    fileSize.rlim_max = limit;
    setrlimit(RLIMIT_FSIZE, &fileSize);
    return !SaveWorkingImage();
}

// The document as a fresh process has it, in a fresh current folder.
class WindowDocumentTest : public testing_support::KestovarTest {
protected:
    void SetUp() override
    {
        KestovarTest::SetUp();
        ResetImages();
    }

    // Loads an exact-size working file and returns its bytes.
    std::vector<uint8_t> LoadExactWorkingFile()
    {
        std::vector<uint8_t> bytes = PatternBytes(ImageBytes, 3);
        WriteFileBytes(WorkingFileName, bytes);
        WriteFileBytes(ReferenceFileName, PatternBytes(ImageBytes, 9));
        LoadImages();
        return bytes;
    }
};

TEST_F(WindowDocumentTest, BothFilesMissingAreReportedAndLeaveZeros)
{
    ImageLoadReport report = LoadImages();
    EXPECT_FALSE(report.referenceLoaded);
    EXPECT_FALSE(report.workingLoaded);
    EXPECT_TRUE(IsZero(ReferenceImage.bytes, ImageBytes));
    EXPECT_TRUE(IsZero(WorkingImage.bytes, ImageBytes));
}

TEST_F(WindowDocumentTest, OnlyReferenceMissingIsReportedAndWorkingLoads)
{
    std::vector<uint8_t> working = PatternBytes(ImageBytes, 1);
    WriteFileBytes(WorkingFileName, working);
    ImageLoadReport report = LoadImages();
    EXPECT_FALSE(report.referenceLoaded);
    EXPECT_TRUE(report.workingLoaded);
    EXPECT_TRUE(IsZero(ReferenceImage.bytes, ImageBytes));
    EXPECT_EQ(0, std::memcmp(WorkingImage.bytes, working.data(), ImageBytes));
}

TEST_F(WindowDocumentTest, EmptyFilesLoadAndStayZero)
{
    WriteFileBytes(ReferenceFileName, {});
    WriteFileBytes(WorkingFileName, {});
    ImageLoadReport report = LoadImages();
    EXPECT_TRUE(report.referenceLoaded);
    EXPECT_TRUE(report.workingLoaded);
    EXPECT_TRUE(IsZero(ReferenceImage.bytes, ImageBytes));
    EXPECT_TRUE(IsZero(WorkingImage.bytes, ImageBytes));
}

TEST_F(WindowDocumentTest, HalfSizeFileFillsTheFirstHalfAndSavesFullSize)
{
    std::vector<uint8_t> half = PatternBytes(ImageBytes / 2, 5);
    WriteFileBytes(ReferenceFileName, half);
    WriteFileBytes(WorkingFileName, half);
    LoadImages();
    EXPECT_EQ(0, std::memcmp(ReferenceImage.bytes, half.data(), half.size()));
    EXPECT_TRUE(IsZero(ReferenceImage.bytes + half.size(), ImageBytes - half.size()));

    ASSERT_TRUE(SaveWorkingImage());
    std::vector<uint8_t> saved = ReadFileBytes(WorkingFileName);
    ASSERT_EQ(saved.size(), ImageBytes);
    EXPECT_EQ(0, std::memcmp(saved.data(), half.data(), half.size()));
    EXPECT_TRUE(IsZero(saved.data() + half.size(), ImageBytes - half.size()));
}

TEST_F(WindowDocumentTest, ExactSizeFileSavedUnchangedIsByteIdentical)
{
    std::vector<uint8_t> original = LoadExactWorkingFile();
    ASSERT_TRUE(SaveWorkingImage());
    EXPECT_EQ(ReadFileBytes(WorkingFileName), original);
    EXPECT_FALSE(FileExists(WorkingTempFileName));
}

TEST_F(WindowDocumentTest, SaveWritesTheImageAndNeverTheReference)
{
    LoadExactWorkingFile();
    std::vector<uint8_t> reference = ReadFileBytes(ReferenceFileName);
    chmod(ReferenceFileName, 0444);
    WorkingImage.bytes[0x94460] = 0x2A;
    WorkingImage.bytes[ImageBytes - 1] = 0x7F;
    ASSERT_TRUE(SaveWorkingImage());
    std::vector<uint8_t> saved = ReadFileBytes(WorkingFileName);
    ASSERT_EQ(saved.size(), ImageBytes);
    EXPECT_EQ(0, std::memcmp(saved.data(), WorkingImage.bytes, ImageBytes));
    EXPECT_EQ(ReadFileBytes(ReferenceFileName), reference);
}

TEST_F(WindowDocumentTest, LongerFileKeepsItsTail)
{
    // A 16 MiB cartridge: only the first 8 MiB are shown and edited.
    std::vector<uint8_t> original = PatternBytes(2 * ImageBytes + 123, 7);
    WriteFileBytes(WorkingFileName, original);
    LoadImages();
    EXPECT_EQ(0, std::memcmp(WorkingImage.bytes, original.data(), ImageBytes));
    WorkingImage.bytes[10] ^= 0xFF;
    ASSERT_TRUE(SaveWorkingImage());

    std::vector<uint8_t> expected = original;
    expected[10] ^= 0xFF;
    EXPECT_EQ(ReadFileBytes(WorkingFileName), expected);
}

TEST_F(WindowDocumentTest, MissingWorkingFileIsCreatedOnSave)
{
    LoadImages();
    WorkingImage.bytes[5] = 9;
    ASSERT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::Saved) << "a file that was missing is no change";
    std::vector<uint8_t> saved = ReadFileBytes(WorkingFileName);
    ASSERT_EQ(saved.size(), ImageBytes);
    EXPECT_EQ(saved[5], 9);
    // Now the file is the image's: a second save replaces it.
    WorkingImage.bytes[5] = 10;
    ASSERT_TRUE(SaveWorkingImage());
    EXPECT_EQ(ReadFileBytes(WorkingFileName)[5], 10);
}

// A FIFO as the working file is not read (it would block start-up for
// good), so it is never replaced either.
TEST_F(WindowDocumentTest, FifoAsWorkingFileIsNotLoadedNorReplaced)
{
    WriteFileBytes(ReferenceFileName, PatternBytes(RomImageSize, 9));
    ASSERT_EQ(0, mkfifo(WorkingFileName, 0644));
    ImageLoadReport report = LoadImages();
    EXPECT_TRUE(report.referenceLoaded);
    EXPECT_FALSE(report.workingLoaded);
    EXPECT_FALSE(SaveWorkingImage());
    // Not read, so not asked about either: it is simply not replaced.
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::Failed);
    struct stat info;
    ASSERT_EQ(0, lstat(WorkingFileName, &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(WindowDocumentTest, WorkingFileThatAppearedAfterAFailedLoadIsNotOverwritten)
{
    LoadImages();
    // Another program (or the user) puts a real working file in place meanwhile.
    std::vector<uint8_t> theirs = PatternBytes(1000, 2);
    WriteFileBytes(WorkingFileName, theirs);
    EXPECT_FALSE(SaveWorkingImage());
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::Failed);
    EXPECT_EQ(ReadFileBytes(WorkingFileName), theirs);
}

// Each way a save can fail must leave the earlier file as it was, remove the
// temporary file and report it; the image stays, so a later save can succeed.
TEST_F(WindowDocumentTest, ReadOnlyTargetIsLeftAlone)
{
    std::vector<uint8_t> original = LoadExactWorkingFile();
    WorkingImage.bytes[0] ^= 1;
    chmod(WorkingFileName, 0444);
    EXPECT_FALSE(SaveWorkingImage());
    EXPECT_EQ(ReadFileBytes(WorkingFileName), original);
    EXPECT_FALSE(FileExists(WorkingTempFileName));

    chmod(WorkingFileName, 0644);
    EXPECT_TRUE(SaveWorkingImage());
    EXPECT_EQ(ReadFileBytes(WorkingFileName)[0], original[0] ^ 1);
}

// What an earlier save cut short, or someone else, can leave at the
// temporary name. The save must never write through it, nor be blocked by
// it, nor leave a second temporary file beside it.
TEST_F(WindowDocumentTest, WhateverHoldsTheTemporaryNameIsNotWrittenThrough)
{
    struct Case {
        const char* what;
        void (*make)();
        bool staysInPlace; // a name the save may not take back, so passes by
    } cases[] = {
        {"symbolic link to the reference file", [] { ASSERT_EQ(0, symlink(ReferenceFileName, WorkingTempFileName)); },
         false},
        {"hard link to the reference file", [] { ASSERT_EQ(0, link(ReferenceFileName, WorkingTempFileName)); }, false},
        {"symbolic link to nothing", [] { ASSERT_EQ(0, symlink("nothing.gba", WorkingTempFileName)); }, false},
        {"stale 1 MiB temporary file", [] { WriteFileBytes(WorkingTempFileName, PatternBytes(1 << 20, 4)); }, false},
        {"read-only stale temporary file",
         [] {
             WriteFileBytes(WorkingTempFileName, PatternBytes(1 << 20, 4));
             chmod(WorkingTempFileName, 0444);
         },
         true},
        {"folder", [] { ASSERT_EQ(0, mkdir(WorkingTempFileName, 0755)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(WorkingTempFileName);
        LoadExactWorkingFile();
        const std::vector<uint8_t> reference = ReadFileBytes(ReferenceFileName);
        c.make();
        WorkingImage.bytes[0] ^= 1;
        EXPECT_TRUE(SaveWorkingImage());
        EXPECT_EQ(ReadFileBytes(ReferenceFileName), reference);
        struct stat info;
        ASSERT_EQ(0, lstat(ReferenceFileName, &info));
        EXPECT_EQ(info.st_nlink, 1u) << "the reference file is still reachable by another name";
        std::vector<uint8_t> saved = ReadFileBytes(WorkingFileName);
        ASSERT_EQ(saved.size(), ImageBytes);
        EXPECT_EQ(0, std::memcmp(saved.data(), WorkingImage.bytes, ImageBytes));

        std::set<std::string> expected = {ReferenceFileName, WorkingFileName};
        if (c.staysInPlace)
            expected.insert(WorkingTempFileName);
        EXPECT_EQ(FolderNames(), expected);
    }
}

TEST_F(WindowDocumentTest, SaveThroughALinkedWorkingFileReplacesTheFileItPointsTo)
{
    ASSERT_EQ(0, mkdir("translation", 0755));
    const std::vector<uint8_t> original = PatternBytes(ImageBytes, 3);
    WriteFileBytes("translation/hack.gba", original);
    chmod("translation/hack.gba", 0600);
    ASSERT_EQ(0, symlink("translation/hack.gba", WorkingFileName));
    ASSERT_TRUE(LoadImages().workingLoaded);
    WorkingImage.bytes[0] ^= 1;
    ASSERT_TRUE(SaveWorkingImage());

    struct stat info;
    ASSERT_EQ(0, lstat(WorkingFileName, &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
    ASSERT_EQ(0, stat("translation/hack.gba", &info));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::vector<uint8_t> saved = ReadFileBytes("translation/hack.gba");
    ASSERT_EQ(saved.size(), ImageBytes);
    EXPECT_EQ(saved[0], original[0] ^ 1);
    EXPECT_EQ(FolderNames("translation"), std::set<std::string>{"hack.gba"});
}

TEST_F(WindowDocumentTest, WorkingNameTakenByAFolderFails)
{
    LoadImages();
    ASSERT_EQ(0, mkdir(WorkingFileName, 0755));
    EXPECT_FALSE(SaveWorkingImage());
    EXPECT_FALSE(FileExists(WorkingTempFileName));
}

TEST_F(WindowDocumentTest, DiskFillingUpPartwayLeavesTheEarlierFile)
{
    std::vector<uint8_t> original = LoadExactWorkingFile();
    WorkingImage.bytes[0] ^= 1;
    // In a child process: files may grow to 1 MiB only, so the write of the
    // 8 MiB image stops partway, as on a full disk.
    EXPECT_EXIT(_exit(SaveFailsWithFileSizeLimit(1 << 20) ? 0 : 1), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFileBytes(WorkingFileName), original);
    EXPECT_FALSE(FileExists(WorkingTempFileName));
}

// The working file as it was read or last saved is remembered, so that a
// checked save sees what another program did to it meanwhile.
class WorkingFileTest : public WindowDocumentTest {
protected:
    void SetUp() override
    {
        WindowDocumentTest::SetUp();
        WriteFileBytes(ReferenceFileName, PatternBytes(RomImageSize, 9));
        WriteFileBytes(WorkingFileName, original_);
        ASSERT_TRUE(LoadImages().workingLoaded);
    }
    const std::vector<uint8_t> original_ = PatternBytes(RomImageSize + 10, 3);
};

TEST_F(WorkingFileTest, TheStateAfterASaveIsTheSavedFiles)
{
    // The file as it was read is remembered: a checked save right after the
    // load finds no change.
    WorkingImage.bytes[0x94460] = 0x2A;
    ASSERT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::Saved);
    WorkingImage.bytes[0x94461] = 0x2B;
    ASSERT_TRUE(SaveWorkingImage());
    const std::vector<uint8_t> saved = ReadFileBytes(WorkingFileName);
    ASSERT_EQ(saved.size(), original_.size()) << "the tail is kept";
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::Saved) << "its own save is no change";

    // The content remembered is the saved file's, tail included: a byte of
    // it changed in place, with the time put back, is a change.
    const long tail = RomImageSize + 1;
    WriteInPlaceKeepingTime(WorkingFileName, tail, {static_cast<uint8_t>(~saved[tail])});
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::FileChanged);
}

TEST_F(WorkingFileTest, AChangedFileIsLeftAloneUntilTheUserAgrees)
{
    // kestovar-cli import: a new file moved into place.
    std::vector<uint8_t> theirs = original_;
    theirs[0x94462] ^= 0xFF;
    WriteFileBytes("import.saving", theirs);
    ShiftWriteTime("import.saving", 1);
    ASSERT_EQ(0, rename("import.saving", WorkingFileName));

    WorkingImage.bytes[0x94460] = 0x2A;
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::FileChanged);
    EXPECT_EQ(ReadFileBytes(WorkingFileName), theirs);
    EXPECT_FALSE(FileExists(WorkingTempFileName));
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::FileChanged) << "asked again on each save";

    // Yes: the window's copy, with the tail as the file has it now.
    ASSERT_TRUE(SaveWorkingImage());
    std::vector<uint8_t> saved = ReadFileBytes(WorkingFileName);
    ASSERT_EQ(saved.size(), theirs.size());
    EXPECT_EQ(0, std::memcmp(saved.data(), WorkingImage.bytes, RomImageSize));
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::Saved);
}

// A file that cannot be read cannot be compared: the save fails, as it
// fails for a file held by another program, and asks nothing.
TEST_F(WorkingFileTest, AFileThatCannotBeComparedIsNotSaved)
{
    ASSERT_EQ(0, unlink(WorkingFileName));
    ASSERT_EQ(0, mkdir(WorkingFileName, 0755));
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::Failed);
    EXPECT_FALSE(FileExists(WorkingTempFileName));
}

TEST_F(WorkingFileTest, ARemovedFileIsNotWrittenAgainUnasked)
{
    ASSERT_EQ(0, unlink(WorkingFileName));
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::FileGone);
    EXPECT_FALSE(FileExists(WorkingFileName));
    ASSERT_TRUE(SaveWorkingImage());
    EXPECT_EQ(ReadFileBytes(WorkingFileName).size(), static_cast<size_t>(RomImageSize));
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::Saved);
}

}  // namespace

namespace {

// What closing the window would lose: a change to WorkingImage since it was
// read, until a save writes it; a change undone is no change.
TEST_F(WindowDocumentTest, WorkingImageIsUnsavedFromAChangeUntilTheNextSave)
{
    WriteFileBytes(ReferenceFileName, PatternBytes(ImageBytes, 1));
    WriteFileBytes(WorkingFileName, PatternBytes(ImageBytes, 2));
    LoadImages();
    EXPECT_FALSE(WorkingImageUnsaved());
    const uint8_t before = WorkingImage.bytes[RomImageSize - 1];
    WorkingImage.bytes[RomImageSize - 1] ^= 0x01;
    EXPECT_TRUE(WorkingImageUnsaved());
    WorkingImage.bytes[RomImageSize - 1] = before;
    EXPECT_FALSE(WorkingImageUnsaved());

    WorkingImage.bytes[0] ^= 0x80;
    ASSERT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::Saved);
    EXPECT_FALSE(WorkingImageUnsaved());
    WorkingImage.bytes[1] ^= 0x80;
    ASSERT_TRUE(SaveWorkingImage());
    EXPECT_FALSE(WorkingImageUnsaved());
}

// A working file that could not be read left a zero image: an edit of it
// is unsaved too.
TEST_F(WindowDocumentTest, AnEditOfAnUnreadWorkingImageIsUnsaved)
{
    LoadImages();
    EXPECT_FALSE(WorkingImageUnsaved());
    WorkingImage.bytes[0x94460] = 0x21;
    EXPECT_TRUE(WorkingImageUnsaved());
}

// The string editor's SAVE FILE as the window's dialog runs it: on the
// document's working image, through the document's two saves.
class EditorSaveTest : public WindowDocumentTest {
protected:
    EditorOutcome Run(EditorCommand command)
    {
        EditorContext context = {WorkingImage, current_, SaveWorkingImageUnlessChanged, SaveWorkingImage};
        return RunEditorCommand(boxes_, command, -1, context);
    }

    EditorBoxes boxes_ = OpenedEditorBoxes();
    ScriptStringExtent current_ = {0, 0};
};

TEST_F(EditorSaveTest, SaveFileWritesTheWorkingImage)
{
    std::memset(WorkingImage.bytes, 0xFF, RomImageSize);
    PutScriptString(WorkingImage, 0x100, "Bonjour");
    boxes_.findText = "Bonjour";
    EXPECT_EQ(Run(EditorCommand::Search).warning, EditorWarning::None);
    boxes_.modifyText = "Salut";
    EXPECT_EQ(Run(EditorCommand::Replace).warning, EditorWarning::None);
    ASSERT_FALSE(FileExists(WorkingFileName)) << "Replace String wrote no file";
    const EditorOutcome outcome = Run(EditorCommand::Save);
    EXPECT_EQ(outcome.warning, EditorWarning::None);
    EXPECT_FALSE(outcome.closes);
    EXPECT_EQ(outcome.changed, 0u);
    std::vector<uint8_t> saved = ReadFileBytes(WorkingFileName);
    ASSERT_EQ(saved.size(), ImageBytes);
    EXPECT_EQ(std::memcmp(saved.data(), WorkingImage.bytes, ImageBytes), 0);
    EXPECT_EQ(saved[0x100], TextToRomCode('S'));
}

// The whole road on real files: the file changes, SAVE FILE keeps it, Yes
// saves, and the next SAVE FILE saves without asking.
TEST_F(EditorSaveTest, SaveFileOverAChangedFileOnDisk)
{
    WriteFileBytes(WorkingFileName, std::vector<uint8_t>(ImageBytes, 0xFF));
    ASSERT_TRUE(LoadImages().workingLoaded);
    PutScriptString(WorkingImage, 0x100, "Bonjour");
    const std::vector<uint8_t> theirs(ImageBytes + 1, 0xFF);
    WriteFileBytes(WorkingFileName, theirs);

    EXPECT_EQ(Run(EditorCommand::Save).warning, EditorWarning::WorkingFileChanged);
    EXPECT_EQ(ReadFileBytes(WorkingFileName), theirs);
    EXPECT_EQ(Run(EditorCommand::SaveOverChanges).warning, EditorWarning::None);
    std::vector<uint8_t> saved = ReadFileBytes(WorkingFileName);
    ASSERT_EQ(saved.size(), theirs.size()) << "the tail of the file as it is now is kept";
    EXPECT_EQ(saved[0x100], TextToRomCode('B'));
    EXPECT_EQ(Run(EditorCommand::Save).warning, EditorWarning::None);
}

}  // namespace
