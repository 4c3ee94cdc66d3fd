/*
 * Runs the path and reading functions on real files, links and folders made in a temporary current
 * folder. The tests first set up the names they need, and most then walk a table of cases.
 * Failures are expected as values, such as a kind, a reason or a name handed back unchanged, so a
 * case can compare them like any other result.
 */
#include "rom/file_access.h"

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
    testing_support::ScopedTempDir folder_;
};

TEST_F(FileAccessTest, LookAtPathTellsWhatANameLeadsTo)
{
    WriteFileBytes("file.bin", PatternBytes(1234, 1));
    ASSERT_EQ(0, mkdir("folder", 0755));
    // Nothing ever writes to this fifo, so a plain blocking open of it for reading would hang the
    // test.
    ASSERT_EQ(0, mkfifo("fifo", 0644));
    ASSERT_EQ(0, symlink("file.bin", "link"));
    ASSERT_EQ(0, symlink("nowhere", "dangling"));
    WriteFileBytes("locked.bin", PatternBytes(10, 2));
    ASSERT_EQ(0, chmod("locked.bin", 0));
    // Root reads a file whatever its permission bits are, so locked.bin is an ordinary file of 10
    // bytes there. For other users the expected kind is Unknown, although a plain stat of a file
    // with mode 0 would still succeed.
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
        {"locked.bin", root ? PathKind::RegularFile : PathKind::Unknown, root ? 10 : 0},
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
}

TEST_F(FileAccessTest, SameFileFollowsLinksAndNamesNotContents)
{
    WriteFileBytes("a.bin", PatternBytes(100, 1));
    WriteFileBytes("twin.bin", PatternBytes(100, 1));
    ASSERT_EQ(0, mkdir("sub", 0755));
    // A relative link target counts from the folder that holds the link, so sub/link leads to
    // a.bin beside sub.
    ASSERT_EQ(0, symlink("../a.bin", "sub/link"));
    ASSERT_EQ(0, link("a.bin", "hard.bin"));
    // A hard link is the same file under a second name, while twin.bin has equal bytes but is a
    // file of its own. Names that lead nowhere can only match as text, so missing.bin equals
    // itself but not ./missing.bin.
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
        EXPECT_EQ(SameFile(c.b, c.a), c.same);
    }
}

TEST_F(FileAccessTest, FullPathNameStartsFromTheCurrentFolderAndTakesDotsAwayByName)
{
    // With a null buffer getcwd allocates one of the right size, which has to be freed after the
    // copy is made.
    char* current = getcwd(nullptr, 0);
    ASSERT_NE(current, nullptr);
    const std::string here = current;
    free(current);
    // Needs a folder at least two levels deep: /tmp/x gives /tmp, but /x would give an empty
    // string instead of the root.
    const std::string parent = here.substr(0, here.rfind('/'));
    ASSERT_EQ(0, mkdir("real", 0755));
    ASSERT_EQ(0, symlink("real", "linked"));
    // The folders named here need not exist, as sub and deeper do not. In /a/../../b the first
    // pair of dots removes a and the second has nothing left to remove at the root, which leaves
    // /b.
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
    // Each round adds a slash and 200 letters, so eight rounds give 1,608 characters on top of the
    // temporary folder's own name, while each single name stays within the usual limit of 255
    // bytes.
    for (int i = 0; i < 8; ++i) {
        deep += "/" + std::string(200, static_cast<char>('a' + i));
        ASSERT_EQ(0, mkdir(deep.c_str(), 0755)) << deep.size();
    }
    const std::string target = deep + "/image.gba";
    ASSERT_GT(target.size(), 1600u);
    WriteFileBytes(target, PatternBytes(10, 3));
    ASSERT_EQ(0, symlink(target.c_str(), "link.gba"));
    // This equality also needs a temporary folder whose own path contains no links, since those
    // would be resolved too.
    EXPECT_EQ(FinalPathName("link.gba"), target);
    EXPECT_EQ(FinalPathName("missing.gba"), "missing.gba");
}

TEST_F(FileAccessTest, InputFileReadsWholeFilesUpToALimit)
{
    const std::vector<uint8_t> bytes = PatternBytes(200000, 4);
    WriteFileBytes("input.bin", bytes);
    // Capacity is only reserved and must not affect the result. The limit is inclusive: 200000
    // lets the file through and 199999 refuses it.
    struct {
        const char* name;
        size_t capacity;
        size_t limit;
        bool whole;
    } cases[] = {
        {"no room given", 0, 1 << 20, true},
        {"room for the size and one byte", 200001, 1 << 20, true},
        {"too little room", 1000, 1 << 20, true},
        {"a limit of its size", 0, 200000, true},
        {"a limit one short", 0, 199999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputFile file("input.bin");
        ASSERT_TRUE(file.Opened().ok);
        EXPECT_EQ(file.Size(), 200000);
        std::vector<uint8_t> read;
        read.reserve(c.capacity);
        // Starts as true so that a read of the whole file has to clear it.
        bool beyond = true;
        const FileResult result = file.ReadAll(&read, c.limit, &beyond);
        EXPECT_EQ(result.ok, c.whole);
        EXPECT_EQ(beyond, !c.whole);
        // A refused read must leave the vector empty, not holding the part that fitted the limit.
        EXPECT_EQ(read, c.whole ? bytes : std::vector<uint8_t>());
    }
    InputFile missing("missing.bin");
    EXPECT_EQ(missing.Opened().reason, "No such file or directory");
}

} // namespace
