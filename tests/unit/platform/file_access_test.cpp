/*
 * Runs the path and file-reading functions against files, links, folders and a fifo made on disk,
 * and compares kinds, sizes, names, contents and failure reasons. Each test first creates its
 * entries, mostly by names relative to the current folder; all but the link-resolving test then
 * walk a table of cases, traced so that a failure names its row. Reasons are compared word for
 * word, so rewording a message means changing the tables too.
 */
#include "platform/file_access.h"

#include "tests/unit/support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testing_support::PatternBytes;
using testing_support::WriteFileBytes;

// Real files in a fresh current folder; no image is needed.
class FileAccessTest : public ::testing::Test {
protected:
    // gtest builds the fixture anew for each test, so two tests can both create "folder" and
    // expect mkdir to succeed.
    testing_support::ScopedTempDir folder_;
};

TEST_F(FileAccessTest, LookAtPathTellsWhatANameLeadsTo)
{
    WriteFileBytes("file.bin", PatternBytes(1234, 1));
    ASSERT_EQ(0, mkdir("folder", 0755));
    ASSERT_EQ(0, mkfifo("fifo", 0644));
    ASSERT_EQ(0, symlink("file.bin", "link"));
    ASSERT_EQ(0, symlink("nowhere", "dangling"));
    // Looking up a file's kind and size needs no permission on the file itself, so mode 0 must
    // still give a regular file of 10 bytes.
    WriteFileBytes("locked.bin", PatternBytes(10, 2));
    ASSERT_EQ(0, chmod("locked.bin", 0));
    ASSERT_EQ(0, mkdir("closed", 0755));
    WriteFileBytes("closed/file.bin", PatternBytes(10, 2));
    // Closed only after the file inside is written. Without search permission on the folder,
    // nothing can be learned about that file.
    ASSERT_EQ(0, chmod("closed", 0));
    // Root passes permission checks, so the last row expects a different answer for it.
    const bool root = geteuid() == 0;
    struct {
        const char* path;
        PathKind kind;
        int64_t size;
    } cases[] = {
        {"file.bin", PathKind::RegularFile, 1234},
        {"link", PathKind::RegularFile, 1234},
        {"folder", PathKind::Folder, 0},
        {"fifo", PathKind::OtherFile, 0},
        {"/dev/null", PathKind::OtherFile, 0},
        {"missing", PathKind::Missing, 0},
        {"dangling", PathKind::Missing, 0},
        {"no-folder/file", PathKind::Missing, 0},
        {"locked.bin", PathKind::RegularFile, 10},
        {"closed/file.bin", root ? PathKind::RegularFile : PathKind::Unknown, root ? 10 : 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const PathInfo info = LookAtPath(c.path);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.size, c.size);
        if (c.kind == PathKind::Unknown) {
            EXPECT_EQ(info.reason, "Permission denied");
        }
    }
    // Opens the folder again so that it can be cleaned up. The loop above uses EXPECT, not ASSERT,
    // so a failed row still reaches this line.
    chmod("closed", 0755);
}

TEST_F(FileAccessTest, SameFileFollowsLinksAndNamesNotContents)
{
    WriteFileBytes("a.bin", PatternBytes(100, 1));
    // Same size and same pattern as a.bin: only identity can tell the two apart.
    WriteFileBytes("twin.bin", PatternBytes(100, 1));
    ASSERT_EQ(0, mkdir("sub", 0755));
    // A relative link target is resolved from the link's own folder, hence the "../".
    ASSERT_EQ(0, symlink("../a.bin", "sub/link"));
    ASSERT_EQ(0, link("a.bin", "hard.bin"));
    // A missing file has no identity to compare, so two missing names match only when they are
    // spelled alike.
    struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"a.bin", "a.bin", true},
        {"a.bin", "./a.bin", true},
        {"a.bin", "sub/../a.bin", true},
        {"a.bin", "sub/link", true},
        {"a.bin", "hard.bin", true},
        {"a.bin", "twin.bin", false},
        {"a.bin", "missing.bin", false},
        {"missing.bin", "missing.bin", true},
        {"missing.bin", "./missing.bin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        EXPECT_EQ(SameFile(c.a, c.b), c.same);
        // The answer must not depend on the order of the arguments.
        EXPECT_EQ(SameFile(c.b, c.a), c.same);
    }
}

TEST_F(FileAccessTest, FullPathNameStartsFromTheCurrentFolderAndTakesDotsAwayByName)
{
    char* current = getcwd(nullptr, 0);
    ASSERT_NE(current, nullptr);
    const std::string here = current;
    free(current);
    const std::string parent = here.substr(0, here.rfind('/'));
    ASSERT_EQ(0, mkdir("real", 0755));
    ASSERT_EQ(0, symlink("real", "linked"));
    // Neither "sub" nor "deeper" is created: a name need not exist to get a full form. Doubled and
    // trailing slashes drop out, and ".." at the root stays there, so "/a/../../b" gives "/b".
    struct {
        const char* path;
        std::string full;
    } cases[] = {
        {".", here},
        {"sub", here + "/sub"},
        {"./sub//deeper/", here + "/sub/deeper"},
        {"sub/../other", here + "/other"},
        {"..", parent},
        {"linked/..", here},
        {"/", "/"},
        {"/a/../../b", "/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FullPathName(c.path), c.full);
    }
}

TEST_F(FileAccessTest, FinalPathNameResolvesLinksOfAnyLength)
{
    // A target whose full name is far longer than any fixed buffer of 1,024
    // bytes, in folders of 200-letter names.
    std::string deep = folder_.path();
    for (int i = 0; i < 8; ++i) {
        // Each level adds 201 characters, so eight levels and "/image.gba" give 1,618 beyond the
        // temporary folder's own path. Folders are made one at a time because mkdir does not
        // create parents.
        deep += "/" + std::string(200, static_cast<char>('a' + i));
        ASSERT_EQ(0, mkdir(deep.c_str(), 0755)) << deep.size();
    }
    const std::string target = deep + "/image.gba";
    ASSERT_GT(target.size(), 1600u);
    WriteFileBytes(target, PatternBytes(10, 3));
    ASSERT_EQ(0, symlink(target.c_str(), "link.gba"));
    // The comparison holds only while the path of folder_ contains no link itself, since resolving
    // would replace that too. A name that leads nowhere comes back unchanged.
    EXPECT_EQ(FinalPathName("link.gba"), target);
    EXPECT_EQ(FinalPathName("missing.gba"), "missing.gba");
}

TEST_F(FileAccessTest, ReadWholeFileReadsWholeFilesUpToACap)
{
    const std::vector<uint8_t> bytes = PatternBytes(200000, 4);
    WriteFileBytes("input.bin", bytes);
    WriteFileBytes("empty.bin", {});
    // Caps of 200000 and 199999 around a file of 200000 bytes show that the cap itself is still
    // allowed. "/dev/zero" never ends, so it has to be refused for its kind, not by reading up to
    // the cap.
    struct {
        const char* path;
        uint64_t cap;
        const char* reason; // nullptr: read whole
    } cases[] = {
        {"input.bin", 1 << 20, nullptr},
        {"input.bin", 200000, nullptr},
        {"input.bin", 199999, "It is larger than such a file may be"},
        {"empty.bin", 0, nullptr},
        {"missing.bin", 1 << 20, "No such file or directory"},
        {"/dev/zero", 1 << 20, "It is not a regular file"},
        {".", 1 << 20, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " under " + std::to_string(c.cap));
        FileBytes read;
        const FileResult result = ReadWholeFile(c.path, c.cap, &read);
        EXPECT_EQ(result.ok, c.reason == nullptr);
        EXPECT_EQ(result.reason, c.reason == nullptr ? "" : c.reason);
        // Failures and the empty file must both leave no bytes in the result.
        const std::vector<uint8_t> expected = c.reason == nullptr && std::string(c.path) == "input.bin" ? bytes
                                                                                                          : std::vector<uint8_t>();
        EXPECT_EQ(read.Copy(), expected);
    }
}

// A small file read whole, a file of more than one read's buffer, and the
// failures, of which only the absent file counts as missing.
TEST_F(FileAccessTest, ReadWholeFileGivesEveryByteOrWhyNot)
{
    // The odd size makes the last read a partial one for any even buffer size.
    const std::vector<uint8_t> big = PatternBytes(200 * 1024 + 3, 9);
    WriteFileBytes("big.bin", big);
    WriteFileBytes("empty.tbl", {});
    ASSERT_EQ(0, mkdir("folder", 0755));
    struct {
        const char* path;
        size_t size;
        const char* reason; // empty: read
        bool missing;
    } cases[] = {
        {"big.bin", big.size(), "", false},
        {"empty.tbl", 0, "", false},
        {"missing.tbl", 0, "No such file or directory", true},
        {"no-such-folder/x.tbl", 0, "No such folder", false},
        {"folder", 0, "Permission denied", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Old text left behind by a failure or an empty file would show as size 7 instead of 0.
        std::string contents = "earlier";
        // Starts as the opposite of the expected value, so the call has to set it in each case,
        // success included.
        bool missing = !c.missing;
        const FileResult result = ReadWholeFile(c.path, &contents, &missing);
        EXPECT_EQ(result.ok, *c.reason == '\0');
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(missing, c.missing);
        // Must stop the test on a mismatch: std::equal below takes its length from big and would
        // run past shorter contents.
        ASSERT_EQ(contents.size(), c.size);
        if (c.size == big.size()) {
            EXPECT_TRUE(std::equal(big.begin(), big.end(), reinterpret_cast<const uint8_t*>(contents.data())));
        }
    }
}

} // namespace
