// The file-system layer on a real folder tree made fresh for each test.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/Allocation.h"
#include "core/Files.h"
#include "core/FolderContents.h"
#include "core/String.h"
#include "tests/wine/support/TempFolder.h"
#include "tests/wine/support/UnixLinks.h"

namespace {

// Fixture of the tests that need real files. The framework builds a new fixture object for each
// TEST_F, so the temporary folder, and any name used below it, belongs to one test alone. Tests of
// pure path texts use plain TEST instead and touch no disk.
class FilesTest : public testing::Test {
protected:
    // Gives the full path by value. A call such as P("a").c_str() is therefore good only until the
    // end of the full expression it stands in; keep the std::string itself when the pointer is
    // needed longer.
    std::string P(const std::string& relative) const { return temp.PathOf(relative); }

    // Every entry of the folder as ListFolder yields it, index 0, 1, 2, ...
    static std::vector<std::pair<std::string, int>> ListAll(const std::string& folder) {
        std::vector<std::pair<std::string, int>> entries;
        char name[kPathBufferSize];
        // The loop has no bound of its own: it relies on ListFolder giving 0 once the index is
        // past the last entry. The order of the result is the order ListFolder yields, which the
        // tests compare against rather than assume to be alphabetical.
        for (int index = 0;; ++index) {
            const int flags = ListFolder(folder.c_str(), index, name);
            if (flags == 0)
                break;
            entries.emplace_back(name, flags);
        }
        return entries;
    }

    // A member, so it outlives the locals of a test body: links, drive letters and handles made
    // there are destroyed before the folder they point into.
    TempFolder temp;
};

// A path of exactly `length` characters inside the temporary folder.
std::string PathOfLength(const TempFolder& temp, size_t length) {
    // Starts from a folder that exists, so only the added part of the path is missing. A length
    // not above that of the temporary folder's path gives that path unchanged.
    std::string path = temp.Path();
    // Puts a backslash at the positions 49, 99, 149 and so on, which keeps the added names to at
    // most 49 characters. The path as a whole is then what is too long, not a single name in it.
    while (path.size() < length)
        path += (path.size() % 50 == 49) ? '\\' : 'n';
    return path;
}

// ---- single files and folders ----

TEST_F(FilesTest, SingleOperationsKeepThePlatformRules) {
    // The refused calls stand before the ones that succeed on the same names, so the order
    // matters: a.txt can be renamed to c.txt only if the refused rename onto b.txt left it in
    // place. The file inside "full" is there to make that folder not empty.
    temp.WriteBytes("a.txt", "aaa");
    temp.WriteBytes("b.txt", "bbb");
    temp.WriteBytes("full\\inner.txt", "x");
    EXPECT_FALSE(RenameFile(P("a.txt").c_str(), P("b.txt").c_str()));
    EXPECT_TRUE(RenameFile(P("a.txt").c_str(), P("c.txt").c_str()));
    EXPECT_EQ("aaa", temp.ReadBytes("c.txt"));
    // MakeFolder makes one level and counts a folder that already exists as a failure, unlike
    // MakePath, which succeeds on existing folders and makes missing parents.
    EXPECT_FALSE(MakeFolder(P("full").c_str()));
    EXPECT_FALSE(MakeFolder(P("missing\\child").c_str()));
    EXPECT_TRUE(MakeFolder(P("empty").c_str()));
    EXPECT_FALSE(RemoveEmptyFolder(P("full").c_str()));
    EXPECT_TRUE(RemoveEmptyFolder(P("empty").c_str()));
    EXPECT_FALSE(RemoveFile(P("full").c_str()));
    EXPECT_TRUE(RemoveFile(P("c.txt").c_str()));
    EXPECT_FALSE(temp.Exists("c.txt"));
    EXPECT_FALSE(temp.Exists("empty"));
}

// A move that does not happen says why: a missing file is not a refusal.
TEST_F(FilesTest, MoveFileCheckedTellsWhyAFileDidNotMove) {
    // The rows run in order on one set of files. b.txt is used twice, first towards a missing
    // folder and then onto a taken name, so the second row also needs the first one to have left
    // it alone. A missing source and a missing target folder give the same NotThere; leftAtSource
    // tells them apart.
    const struct {
        const char* from;
        const char* to;
        TMoveResult result;
        const char* leftAtSource;  // the source's bytes afterwards; null: gone
    } cases[] = {
        {"a.txt", "moved.txt", TMoveResult::Moved, nullptr},
        {"missing.txt", "moved2.txt", TMoveResult::NotThere, nullptr},
        {"b.txt", "no folder\\b.txt", TMoveResult::NotThere, "bbb"},
        {"b.txt", "taken.txt", TMoveResult::TargetExists, "bbb"},
        {"held.txt", "held2.txt", TMoveResult::Failed, "held"},
    };
    temp.WriteBytes("a.txt", "aaa");
    temp.WriteBytes("b.txt", "bbb");
    temp.WriteBytes("taken.txt", "taken");
    temp.WriteBytes("held.txt", "held");
    // Another program holds the file open and lets it be read, not moved.
    HANDLE held = CreateFileA(P("held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The handle stays open through the whole loop. It shares reading, so ReadBytes can still look
    // at held.txt, but it does not share deletion, and Windows refuses to rename a file held that
    // way.
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        EXPECT_EQ(c.result, MoveFileChecked(P(c.from).c_str(), P(c.to).c_str()));
        if (c.leftAtSource != nullptr)
            EXPECT_EQ(c.leftAtSource, temp.ReadBytes(c.from));
        else
            EXPECT_FALSE(temp.Exists(c.from));
    }
    CloseHandle(held);
    EXPECT_EQ("aaa", temp.ReadBytes("moved.txt"));
    EXPECT_EQ("taken", temp.ReadBytes("taken.txt"));
    EXPECT_FALSE(temp.Exists("held2.txt"));
}

// The block of 10000 bytes makes a difference at the far end count: one pair differs only in its
// last byte, and another has one byte more after 10000 equal ones. Two empty files are the same; a
// file that is missing equals nothing.
TEST_F(FilesTest, SameFileBytesComparesEveryByte) {
    const std::string block(10000, 'x');
    const struct {
        std::string a;
        std::string b;
        bool same;
    } cases[] = {
        {block, block, true},
        {"", "", true},
        {block, block.substr(0, 9999) + "y", false},
        {block, block + "x", false},
    };
    for (const auto& c : cases) {
        temp.WriteBytes("a.bin", c.a);
        temp.WriteBytes("b.bin", c.b);
        EXPECT_EQ(c.same, SameFileBytes(P("a.bin").c_str(), P("b.bin").c_str())) << c.a.size();
    }
    EXPECT_FALSE(SameFileBytes(P("a.bin").c_str(), P("missing.bin").c_str()));
}

// The first argument is the new file, the second the one it replaces. After the swap the new
// file's name is gone, so the same call again has no source, and that failure must leave the
// target with its contents.
TEST_F(FilesTest, SwapInFileReplacesTheFileWhole) {
    temp.WriteBytes("order.txt", "old order");
    temp.WriteBytes("order.txt.new", "new order");
    EXPECT_TRUE(SwapInFile(P("order.txt.new").c_str(), P("order.txt").c_str()));
    EXPECT_EQ("new order", temp.ReadBytes("order.txt"));
    EXPECT_FALSE(temp.Exists("order.txt.new"));
    EXPECT_FALSE(SwapInFile(P("order.txt.new").c_str(), P("order.txt").c_str()));
    EXPECT_EQ("new order", temp.ReadBytes("order.txt"));
}

// The file is hidden as well, to show that SetReadOnly changes one attribute and keeps the others,
// both when setting and when clearing. The last call comes after the file is removed and so has
// nothing to set.
TEST_F(FilesTest, ReadOnlyFileCannotBeRemovedUntilCleared) {
    temp.WriteBytes("locked.txt", "x");
    temp.SetHidden("locked.txt", true);
    ASSERT_TRUE(SetReadOnly(P("locked.txt").c_str(), true));
    const DWORD attributes = GetFileAttributesA(P("locked.txt").c_str());
    EXPECT_NE(0u, attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_NE(0u, attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(RemoveFile(P("locked.txt").c_str()));
    ASSERT_TRUE(SetReadOnly(P("locked.txt").c_str(), false));
    EXPECT_NE(0u, GetFileAttributesA(P("locked.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(RemoveFile(P("locked.txt").c_str()));
    EXPECT_FALSE(SetReadOnly(P("locked.txt").c_str(), true));
}

TEST_F(FilesTest, PathExistsIgnoresOneTrailingBackslash) {
    temp.WriteBytes("dir\\file.txt", "12345");
    struct Case {
        const char* relative;
        bool exists;
        bool isFolder;
    } cases[] = {
        {"dir", true, true},       {"dir\\", true, true},       {"dir\\file.txt", true, false},
        {"missing", false, false}, {"missing\\", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        // Starts as the opposite of the expected answer, so the check passes only if PathExists
        // writes the flag. For "missing" it starts as true and has to come back false.
        bool isFolder = !c.isFolder;
        EXPECT_EQ(c.exists, PathExists(P(c.relative).c_str(), isFolder));
        EXPECT_EQ(c.isFolder, isFolder);
        EXPECT_EQ(c.exists, PathExists(P(c.relative).c_str()));
    }
    EXPECT_EQ(5, FileSize(P("dir\\file.txt").c_str()));
    // A size of 0 does not tell a missing file from an empty one; a caller that must know has to
    // ask FileFound or LookAt.
    EXPECT_EQ(0, FileSize(P("missing").c_str()));
}

// ---- looking at a path ----

// Sparse files: the sizes are real, the disk space is not used.
bool MakeSparseFile(const std::string& path, LONGLONG size) {
    // CREATE_NEW fails where the name is already taken, so a second call with the same path
    // returns false. Callers need a fresh name for each file.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER end;
    end.QuadPart = size;
    // Moving the file pointer past the end does not change the file; SetEndOfFile then makes that
    // position its size. The order is needed, and && skips the second step if the first fails.
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    // Closed on both outcomes. The file was opened with no sharing, so other opens would be
    // refused for as long as this handle lives.
    CloseHandle(file);
    return sized;
}

// Turns the answer into words, so that a failed check prints "not there" instead of the bytes of
// an enum. CannotTell leaves the switch and shares the final return, which also gives a result for
// a value outside the three.
const char* LookName(TLook look) {
    switch (look) {
        case TLook::There:
            return "there";
        case TLook::NotThere:
            return "not there";
        case TLook::CannotTell:
            break;
    }
    return "cannot tell";
}

// Three answers. "Not found" from the system is not there only where the
// folder that would hold the path was read: below a link whose target is
// gone, or on a drive that points nowhere, the system says "not found" too
// (Wine for the link itself as well), and the look cannot tell.
TEST_F(FilesTest, LookAtTellsThereNotThereAndCannotTell) {
    temp.WriteBytes("dir\\file.txt", "12345");
    temp.WriteBytes("dir\\hidden.txt", "1");
    temp.SetHidden("dir\\hidden.txt", true);
    temp.WriteBytes("dir\\locked.txt", "12");
    temp.SetReadOnly("dir\\locked.txt", true);
    // These two folders exist only while the link and the drive letter are made on them. Removing
    // them afterwards leaves a link without a target and a drive that points nowhere; the order
    // cannot be turned round.
    temp.MakeSubfolder("gone");
    temp.MakeSubfolder("drive");
    DirectoryLink goodLink(P("good"), P("dir"));
    DirectoryLink goneLink(P("dangling"), P("gone"));
    DriveLetter goneDrive(P("drive"));
    ASSERT_TRUE(goodLink.Made() && goneLink.Made() && goneDrive.Made());
    ASSERT_TRUE(RemoveDirectoryA(P("gone").c_str()) && RemoveDirectoryA(P("drive").c_str()));
    const std::string drive = goneDrive.Root();
    // 260 + 5 = 265 characters, more than a path buffer holds.
    const std::string tooLong = PathOfLength(temp, kPathBufferSize + 5);
    // Rows that give only a path and an answer take the defaults: size 0 and no flags. That is the
    // rule for NotThere and CannotTell, where the facts must come back empty.
    struct Case {
        std::string path;
        TLook look;
        long long size = 0;
        bool isFolder = false, isLink = false, isReadOnly = false, isHidden = false;
    };
    const Case cases[] = {
        {P("dir\\file.txt"), TLook::There, 5, false, false, false, false},
        {P("dir\\hidden.txt"), TLook::There, 1, false, false, false, true},
        {P("dir\\locked.txt"), TLook::There, 2, false, false, true, false},
        {P("dir"), TLook::There, 0, true, false, false, false},
        {P("dir\\"), TLook::There, 0, true, false, false, false},
        {temp.Path().substr(0, 3), TLook::There, 0, true, false, false, false},  // "C:\"
        {P("good"), TLook::There, 0, true, true, false, false},
        {P("good\\file.txt"), TLook::There, 5, false, false, false, false},
        {P("dir\\missing.txt"), TLook::NotThere},
        {P("dir\\missing\\"), TLook::NotThere},
        {P("no folder\\deeper\\missing.txt"), TLook::NotThere},
        {P("dir\\file.txt\\below"), TLook::NotThere},
        {P("good\\missing.txt"), TLook::NotThere},
        {P("dangling"), TLook::CannotTell},
        {P("dangling\\movie.vng"), TLook::CannotTell},
        {P("dangling\\deeper\\movie.vng"), TLook::CannotTell},
        {drive, TLook::CannotTell},
        {drive + "movie.vng", TLook::CannotTell},
        {drive + "content\\movie.vng", TLook::CannotTell},
        {P("dir\\a?b.txt"), TLook::CannotTell},
        {tooLong, TLook::CannotTell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TPathFacts facts;
        // No look gives -7, so a size of 0 in the rows without a file shows that LookAt writes the
        // facts even when it finds nothing or cannot tell.
        facts.size = -7;
        const TLook look = LookAt(c.path.c_str(), facts);
        EXPECT_STREQ(LookName(c.look), LookName(look));
        EXPECT_EQ(c.size, facts.size);
        EXPECT_EQ(c.isFolder, facts.isFolder);
        EXPECT_EQ(c.isLink, facts.isLink);
        EXPECT_EQ(c.isReadOnly, facts.isReadOnly);
        EXPECT_EQ(c.isHidden, facts.isHidden);
        // The form without facts must come to the same answer as the one with them.
        EXPECT_EQ(c.look, LookAt(c.path.c_str()));
        // The two-answer form: there, or not.
        EXPECT_EQ(c.look == TLook::There, PathExists(c.path.c_str()));
    }
    // A read-only file cannot be removed, so the attribute is taken off again before the test
    // ends.
    temp.SetReadOnly("dir\\locked.txt", false);
}

// A look that cannot tell says why; one that can leaves the last fault alone.
TEST_F(FilesTest, ALookThatCannotTellSaysWhy) {
    temp.MakeSubfolder("drive");
    DriveLetter goneDrive(P("drive"));
    ASSERT_TRUE(goneDrive.Made());
    ASSERT_TRUE(RemoveDirectoryA(P("drive").c_str()));
    const std::string tooLong = PathOfLength(temp, kPathBufferSize + 5);
    const struct {
        std::string path;
        TFileFault fault;
    } cases[] = {
        {goneDrive.Root() + "movie.vng", TFileFault::Unreachable},
        {tooLong, TFileFault::PathTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Clears the fault between the rows; otherwise one left by the row before could pass for
        // the answer of this one.
        NoteFileFault(TFileFault::None, 0);
        EXPECT_EQ(TLook::CannotTell, LookAt(c.path.c_str()));
        EXPECT_EQ(c.fault, LastFileFault());
        // Both definite answers, not there and there, are asked for while the fault is still set.
        // The last check then shows that neither of them cleared or replaced it.
        EXPECT_EQ(TLook::NotThere, LookAt(P("missing").c_str()));
        EXPECT_EQ(TLook::There, LookAt(temp.Path().c_str()));
        EXPECT_EQ(c.fault, LastFileFault());
    }
}

// Sizes beyond 2 and 4 GB, of sparse files, are told whole.
TEST_F(FilesTest, LookAtTellsSizesBeyondFourGigabytes) {
    // Each size breaks a narrower type in its own way. 3 GB is above 2147483647 and would turn
    // negative in a signed 32-bit number; 5 GB cut to 32 bits would read as 1 GB; 4 GB + 1 would
    // read as 1.
    const long long sizes[] = {3LL << 30, 5LL << 30, (4LL << 30) + 1};
    for (const long long size : sizes) {
        SCOPED_TRACE(size);
        // The size is part of the name because MakeSparseFile refuses a file that exists.
        const std::string path = P("big" + std::to_string(size) + ".bin");
        ASSERT_TRUE(MakeSparseFile(path, size));
        TPathFacts facts;
        EXPECT_EQ(TLook::There, LookAt(path.c_str(), facts));
        EXPECT_EQ(size, facts.size);
        long long found = 0;
        EXPECT_TRUE(FileFound(path.c_str(), found));
        EXPECT_EQ(size, found);
    }
}

TEST_F(FilesTest, OpenTextForWriteStoresLineFeedsAsCrLf) {
    std::FILE* file = OpenTextForWrite(P("out.txt").c_str());
    ASSERT_NE(nullptr, file);
    std::fputs("a\nb\n", file);
    // Closing comes before reading back: until then the text may still sit in the stream's buffer.
    // The 4 characters written become 6 bytes in the file.
    std::fclose(file);
    EXPECT_EQ("a\r\nb\r\n", temp.ReadBytes("out.txt"));
    // The parent folder is not made on the way; a caller that needs it calls MakeParentFolders
    // first.
    EXPECT_EQ(nullptr, OpenTextForWrite(P("missing\\out.txt").c_str()));
}

// ---- path texts ----

TEST(PathTextTest, ParentFolder) {
    // The rows follow one rule: leave out one trailing backslash, then keep all up to and
    // including the last backslash that remains. "C:\a\b\" becomes "C:\a\b" and gives "C:\a\".
    // "C:\" becomes "C:", has no backslash left and gives the empty text, so a drive root has no
    // parent.
    const struct {
        const char* path;
        const char* parent;
    } cases[] = {
        {"C:\\a\\b.txt", "C:\\a\\"},
        {"C:\\a\\b\\", "C:\\a\\"},
        {"C:\\a\\b", "C:\\a\\"},
        {"C:\\", ""},
        {"b.txt", ""},
        {"", ""},
        {"\\", ""},
        {"a\\\\", "a\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ParentFolder(c.path), c.parent);
    }
    // A null path is allowed and counts as having no parent.
    EXPECT_EQ(ParentFolder(nullptr), "");
}

// Appending adds a backslash only where the text does not end in one; stripping takes off one and
// no more, so two at the end become one. The empty text is a special row: it strips to itself but
// is given a backslash when appending, which makes it "\".
TEST(PathTextTest, AppendAndStripBackslash) {
    const struct {
        const char* path;
        const char* appended;
        const char* stripped;
    } cases[] = {
        {"C:\\a", "C:\\a\\", "C:\\a"},
        {"C:\\a\\", "C:\\a\\", "C:\\a"},
        {"", "\\", ""},
        {"a\\\\", "a\\\\", "a\\"},
    };
    char buffer[kPathBufferSize];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(AppendBackslash(buffer, c.path));
        EXPECT_STREQ(c.appended, buffer);
        EXPECT_TRUE(StripBackslash(buffer, c.path));
        EXPECT_STREQ(c.stripped, buffer);
    }
}

// The buffer is followed by guard bytes that must stay untouched.
TEST(PathTextTest, ResultsThatDoNotFitFailWithoutOverflow) {
    const std::string fits(kPathBufferSize - 2, 'p');     // 258 + backslash = 259
    const std::string tooLong(kPathBufferSize - 1, 'p');  // 259 + backslash = 260
    const std::string huge(kPathBufferSize + 40, 'p');
    char guarded[kPathBufferSize + 16];
    // Fills the buffer with no terminator anywhere, so a result reads correctly only if the
    // function ends its text itself.
    std::memset(guarded, '#', sizeof guarded);

    EXPECT_TRUE(AppendBackslash(guarded, fits.c_str()));
    EXPECT_EQ(fits + "\\", guarded);
    EXPECT_FALSE(AppendBackslash(guarded, tooLong.c_str()));
    // A result that does not fit leaves an empty text, not one cut short that could name some
    // other file.
    EXPECT_STREQ("", guarded);
    // The input is 260 characters long, yet the call succeeds: what has to fit is the result, 259
    // characters and the terminator, not the text handed in.
    EXPECT_TRUE(StripBackslash(guarded, (tooLong + "\\").c_str()));
    EXPECT_EQ(tooLong, guarded);
    EXPECT_FALSE(StripBackslash(guarded, huge.c_str()));
    EXPECT_STREQ("", guarded);
    for (int i = kPathBufferSize; i < kPathBufferSize + 16; ++i)
        EXPECT_EQ('#', guarded[i]);
}

// ---- MakePath ----

TEST_F(FilesTest, MakePathMakesEveryMissingParent) {
    // One parent exists beforehand, so MakePath has to pass over an existing folder and then make
    // the two below it. The repeated call at the end finds all of them there and still succeeds.
    temp.MakeSubfolder("a");
    EXPECT_TRUE(MakePath(P("a\\b\\c\\").c_str()));
    EXPECT_TRUE(temp.IsFolder("a\\b"));
    EXPECT_TRUE(temp.IsFolder("a\\b\\c"));
    EXPECT_TRUE(MakePath(P("a\\b\\c").c_str()));
}

// A file that has the name of a needed folder is neither replaced nor removed, whether it stands
// in the middle of the path or is the path itself.
TEST_F(FilesTest, MakePathFailsAtAFileInTheWay) {
    temp.WriteBytes("a\\b", "file");
    EXPECT_FALSE(MakePath(P("a\\b\\c\\").c_str()));
    EXPECT_FALSE(temp.IsFolder("a\\b"));
    EXPECT_EQ("file", temp.ReadBytes("a\\b"));
    EXPECT_FALSE(MakePath(P("a\\b").c_str()));
}

TEST_F(FilesTest, MakePathOfABareNameMakesNothing) {
    // A name without any backslash, given without P so that it would land in the current folder.
    // MakePath reports success because no folder had to be made, so its true does not mean that
    // the name now exists.
    const char bareName[] = "lb-bare-name-never-made";
    EXPECT_TRUE(MakePath(bareName));
    EXPECT_FALSE(PathExists(bareName));
}

// Takes the text after the last backslash as a file name: the folders before it are made, the file
// is not.
TEST_F(FilesTest, MakeParentFoldersMakesTheFolderOfAFile) {
    EXPECT_TRUE(MakeParentFolders(P("x\\y\\file.txt").c_str()));
    EXPECT_TRUE(temp.IsFolder("x\\y"));
    EXPECT_FALSE(temp.Exists("x\\y\\file.txt"));
}

// ---- ListFolder ----

TEST_F(FilesTest, ListFolderReportsHiddenFilesAndFolders) {
    temp.WriteBytes("list\\a", "");
    temp.SetHidden("list\\a", true);
    temp.MakeSubfolder("list\\b");
    temp.WriteBytes("list\\c", "");
    temp.MakeSubfolder("list\\d");
    temp.SetHidden("list\\d", true);
    // The flags add up: 1 for an entry found, 2 for hidden, 4 for a folder. A hidden file is 1 + 2
    // = 3, a plain folder 1 + 4 = 5 and a hidden folder 1 + 2 + 4 = 7. An entry thus has a value
    // above 0, which leaves 0 free to mean the end.
    const std::map<std::string, int> expected = {{"a", 3}, {"b", 5}, {"c", 1}, {"d", 7}};
    for (const std::string& folder : {P("list"), P("list\\")}) {
        SCOPED_TRACE(folder);
        // Compared by name, as the order of the entries is up to the file system.
        std::map<std::string, int> listed;
        for (const auto& entry : ListAll(folder))
            listed[entry.first] = entry.second;
        EXPECT_EQ(expected, listed);
    }
}

TEST_F(FilesTest, ListFolderRestartsForALowerIndex) {
    for (const char* name : {"list\\a", "list\\b", "list\\c"})
        temp.WriteBytes(name, "");
    // The first full pass fixes the order that the single calls below are checked against.
    const auto entries = ListAll(P("list"));
    ASSERT_EQ(3u, entries.size());
    char name[kPathBufferSize];
    // The indexes go straight to 2, back to 1, to 1 again, below zero and past the end. Asking for
    // the same index twice gives the same entry, not the next one, and a negative index counts as
    // 0.
    EXPECT_EQ(1, ListFolder(P("list").c_str(), 2, name));
    EXPECT_EQ(entries[2].first, name);
    EXPECT_EQ(1, ListFolder(P("list").c_str(), 1, name));
    EXPECT_EQ(entries[1].first, name);
    EXPECT_EQ(1, ListFolder(P("list").c_str(), 1, name));
    EXPECT_EQ(entries[1].first, name);
    EXPECT_EQ(1, ListFolder(P("list").c_str(), -1, name));
    EXPECT_EQ(entries[0].first, name);
    EXPECT_EQ(0, ListFolder(P("list").c_str(), 3, name));
}

// The calls for A and B alternate, and an index must mean the same entry as in an undisturbed
// listing. Index 1 of A, asked right after index 0 of B, has to give A's second name and not go on
// from B's place.
TEST_F(FilesTest, ListFolderInterleavedWithAnotherFolder) {
    for (const char* name : {"A\\one", "A\\two", "A\\three", "B\\only"})
        temp.WriteBytes(name, "");
    const auto outer = ListAll(P("A"));
    ASSERT_EQ(3u, outer.size());
    char name[kPathBufferSize];
    EXPECT_EQ(1, ListFolder(P("A").c_str(), 0, name));
    EXPECT_EQ(outer[0].first, name);
    EXPECT_EQ(1, ListFolder(P("B").c_str(), 0, name));
    EXPECT_STREQ("only", name);
    EXPECT_EQ(1, ListFolder(P("A").c_str(), 1, name));
    EXPECT_EQ(outer[1].first, name);
    EXPECT_EQ(0, ListFolder(P("B").c_str(), 1, name));
    EXPECT_EQ(1, ListFolder(P("A").c_str(), 2, name));
    EXPECT_EQ(outer[2].first, name);
}

TEST_F(FilesTest, ListFolderOfNothingListsNothing) {
    temp.MakeSubfolder("empty");
    temp.WriteBytes("file.txt", "x");
    // The text shows that a call with nothing to list leaves the caller's buffer alone. A caller
    // must therefore look at the result before it reads the name.
    char name[kPathBufferSize] = "unchanged";
    EXPECT_EQ(0, ListFolder(P("empty").c_str(), 0, name));
    EXPECT_EQ(0, ListFolder(P("missing").c_str(), 0, name));
    EXPECT_EQ(0, ListFolder(P("file.txt").c_str(), 0, name));
    EXPECT_EQ(0, ListFolder(nullptr, 0, name));
    // This folder does have entries; the missing name buffer alone makes the result 0.
    EXPECT_EQ(0, ListFolder(P("").c_str(), 0, nullptr));
    EXPECT_STREQ("unchanged", name);
}

// ---- MoveFolder and DeleteFolder ----

// A folder lists "." first, so even an empty one is found; a file or
// nothing is not. The folder moves tell a source folder by this alone.
TEST_F(FilesTest, FolderContentsTellWhetherThereWasAFolder) {
    temp.MakeSubfolder("empty");
    temp.WriteBytes("full\\a.txt", "a");
    temp.WriteBytes("file.txt", "f");
    struct FoundCase {
        const char* name;
        bool found;
        int entries;
    };
    const FoundCase cases[] = {
        {"empty", true, 0}, {"full", true, 1}, {"file.txt", false, 0}, {"missing", false, 0}};
    for (const FoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFolderContents contents;
        // True even for a file or a missing name: the return value says that the reading did not
        // fail, and folderFound says whether there was a folder. Both have to be looked at.
        EXPECT_TRUE(ReadFolderContents(P(c.name).c_str(), contents));
        EXPECT_EQ(c.found, contents.folderFound);
        EXPECT_EQ(c.entries, contents.others.Count() + contents.folders.Count());
    }
}

TEST_F(FilesTest, MoveFolderOntoAnExistingTargetMovesNothing) {
    temp.WriteBytes("src\\file.txt", "data");
    temp.WriteBytes("src\\sub\\inner.txt", "inner");
    // Even an empty target folder stops the move; the two trees are not merged.
    temp.MakeSubfolder("dst");
    EXPECT_FALSE(MoveFolder(temp.Path().c_str(), "src", temp.Path().c_str(), "dst"));
    EXPECT_EQ("data", temp.ReadBytes("src\\file.txt"));
    EXPECT_EQ("inner", temp.ReadBytes("src\\sub\\inner.txt"));
    EXPECT_FALSE(temp.Exists("dst\\file.txt"));
    EXPECT_FALSE(temp.Exists("dst\\sub"));
}

// The plain move lists the tree itself; the listed one takes the listing of
// the measuring just before, or reads the tree when that was not complete.
TEST_F(FilesTest, MoveFolderMovesATwoLevelTree) {
    // The three ways run the same checks on the same tree. Unmeasured hands over a fresh
    // TFolderTree that nothing has filled, so the move has to read the folder itself.
    enum class Way { Plain, Measured, Unmeasured };
    for (Way way : {Way::Plain, Way::Measured, Way::Unmeasured}) {
        SCOPED_TRACE(static_cast<int>(way));
        temp.WriteBytes("src\\top.txt", "top");
        temp.WriteBytes("src\\hidden.txt", "hidden");
        temp.SetHidden("src\\hidden.txt", true);
        temp.WriteBytes("src\\sub\\middle.txt", "middle");
        temp.WriteBytes("src\\sub\\deeper\\bottom.txt", "bottom");
        temp.MakeSubfolder("src\\sub\\emptyfolder");
        temp.MakeSubfolder("to");
        TFolderTree tree;
        if (way == Way::Measured) {
            // 3 bytes of "top" and 6 each of "hidden", "middle" and "bottom" make 21; the empty
            // folder adds nothing.
            EXPECT_EQ(21, FolderSizeKeepingTree(P("src").c_str(), tree));
            EXPECT_TRUE(tree.complete);
        }
        // Parents with and without their backslash, names with a trailing one.
        const std::string sourceParent = P("");
        const std::string targetParent = P("to");
        EXPECT_TRUE(way == Way::Plain
                        ? MoveFolder(sourceParent.c_str(), "src\\", targetParent.c_str(), "dst\\")
                        : MoveListedFolder(sourceParent.c_str(), "src\\", targetParent.c_str(),
                                           "dst\\", tree));
        EXPECT_FALSE(temp.Exists("src"));
        EXPECT_EQ("top", temp.ReadBytes("to\\dst\\top.txt"));
        EXPECT_EQ("hidden", temp.ReadBytes("to\\dst\\hidden.txt"));
        EXPECT_EQ("middle", temp.ReadBytes("to\\dst\\sub\\middle.txt"));
        EXPECT_EQ("bottom", temp.ReadBytes("to\\dst\\sub\\deeper\\bottom.txt"));
        EXPECT_TRUE(temp.IsFolder("to\\dst\\sub\\emptyfolder"));
        // Clears the target for the next round, since a move onto an existing dst is refused.
        EXPECT_TRUE(DeleteFolder(temp.Path().c_str(), "to"));
    }
}

// One rename takes the folder with everything in it, or moves nothing.
TEST_F(FilesTest, RenameFolderMovesTheWholeTreeOrNothing) {
    temp.WriteBytes("src\\top.txt", "top");
    temp.WriteBytes("src\\sub\\inner.txt", "inner");
    temp.WriteBytes("taken\\own.txt", "own");
    temp.MakeSubfolder("to");
    // Each refusal is followed by a look at the whole source tree, so a rename that moved only a
    // part would show. The same source is then renamed for real below, which works only because
    // the refusals left it whole.
    const struct {
        const char* from;
        const char* to;
    } refused[] = {
        {"src", "taken"},         // the target exists
        {"missing", "to\\dst"},   // nothing to rename
        {"src", "nowhere\\dst"},  // no folder to rename it into
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        EXPECT_FALSE(RenameFolder(P(c.from).c_str(), P(c.to).c_str()));
        EXPECT_EQ("top", temp.ReadBytes("src\\top.txt"));
        EXPECT_EQ("inner", temp.ReadBytes("src\\sub\\inner.txt"));
    }
    EXPECT_EQ("own", temp.ReadBytes("taken\\own.txt"));
    EXPECT_FALSE(temp.Exists("taken\\top.txt"));
    EXPECT_TRUE(RenameFolder(P("src").c_str(), P("to\\dst").c_str()));
    EXPECT_FALSE(temp.Exists("src"));
    EXPECT_EQ("top", temp.ReadBytes("to\\dst\\top.txt"));
    EXPECT_EQ("inner", temp.ReadBytes("to\\dst\\sub\\inner.txt"));
}

// Nothing to measure is no listing to move by.
TEST_F(FilesTest, MeasuringAMissingFolderKeepsNoCompleteListing) {
    TFolderTree tree;
    // 0 is also the size of an empty folder, so the size alone does not say that the folder was
    // missing.
    EXPECT_EQ(0, FolderSizeKeepingTree(P("none").c_str(), tree));
    EXPECT_FALSE(tree.complete);
    EXPECT_FALSE(MoveListedFolder(temp.Path().c_str(), "none", temp.Path().c_str(), "dst", tree));
    EXPECT_FALSE(temp.Exists("dst"));
}

TEST_F(FilesTest, MoveFolderFailsWithoutSourceOrTargetParent) {
    temp.WriteBytes("src\\file.txt", "data");
    temp.WriteBytes("plain.txt", "file");
    EXPECT_FALSE(MoveFolder(temp.Path().c_str(), "missing", temp.Path().c_str(), "dst"));
    EXPECT_FALSE(MoveFolder(temp.Path().c_str(), "src", P("nowhere").c_str(), "dst"));
    EXPECT_EQ("data", temp.ReadBytes("src\\file.txt"));
    // A file is not accepted as the source folder and stays where it was.
    EXPECT_FALSE(MoveFolder(temp.Path().c_str(), "plain.txt", temp.Path().c_str(), "dst"));
    EXPECT_FALSE(temp.Exists("dst"));
    EXPECT_EQ("file", temp.ReadBytes("plain.txt"));
}

TEST_F(FilesTest, DeleteFolderStopsAtAReadOnlyFile) {
    temp.WriteBytes("x\\y\\a.txt", "a");
    temp.WriteBytes("x\\y\\locked.txt", "locked");
    temp.SetReadOnly("x\\y\\locked.txt", true);
    temp.WriteBytes("x\\y\\sub\\b.txt", "b");
    // Only the folder and the read-only file are sure to be left. Nothing is said of a.txt and
    // sub, as how much was deleted before the stop depends on the order of the listing: a failed
    // deletion is not undone.
    EXPECT_FALSE(DeleteFolder(P("x").c_str(), "y"));
    EXPECT_TRUE(temp.IsFolder("x\\y"));
    EXPECT_EQ("locked", temp.ReadBytes("x\\y\\locked.txt"));
}

TEST_F(FilesTest, DeleteFolderTakesANameWithATrailingBackslash) {
    temp.WriteBytes("x\\y\\a.txt", "a");
    temp.WriteBytes("x\\y\\hidden.txt", "h");
    temp.SetHidden("x\\y\\hidden.txt", true);
    temp.WriteBytes("x\\y\\sub\\b.txt", "b");
    temp.MakeSubfolder("x\\y\\empty");  // goes without being listed
    temp.MakeSubfolder("x\\y\\sub\\empty\\emptier");
    // A neighbour of the folder to delete, which must stay when the name with its backslash is
    // joined to the parent.
    temp.WriteBytes("x\\keep.txt", "keep");
    EXPECT_TRUE(DeleteFolder(P("x").c_str(), "y\\"));
    EXPECT_FALSE(temp.Exists("x\\y"));
    EXPECT_EQ("keep", temp.ReadBytes("x\\keep.txt"));
}

// A junction or directory link in a tree to delete, at any level and as the
// folder to delete itself, goes as a link: the folder it points at keeps
// every file, and is neither measured nor moved as part of the tree. (Windows
// removes the link; Wine cannot remove one whose folder holds anything, and
// the deletion then fails.)
TEST_F(FilesTest, DeleteFolderNeverEmptiesTheFolderALinkPointsAt) {
    struct Case {
        const char* link;  // below the case's folder; "x\y" is the folder to delete
        long ownBytes;     // of the tree x\y, not counting what the link points at
    };
    const Case cases[] = {{"x\\y", 0}, {"x\\y\\docs", 3}, {"x\\y\\sub\\docs", 3}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // A folder of its own for each row, because a deletion that fails leaves its tree behind
        // and would be in the way of the next row.
        const std::string at = "case" + std::to_string(number++) + "\\";
        temp.WriteBytes(at + "target\\a.txt", "aaaa");
        temp.WriteBytes(at + "target\\sub\\b.txt", "bbbbbbb");
        temp.WriteBytes(at + "x\\keep.txt", "keep");
        // In the first row x\y is itself the link, so nothing may be written there: that would
        // make it a real folder and take the link's name. ownBytes of 0 marks that row.
        if (c.ownBytes > 0)
            temp.WriteBytes(at + "x\\y\\sub\\own", "own");
        DirectoryLink link(P(at + c.link), P(at + "target"));
        ASSERT_TRUE(link.Made());
        EXPECT_TRUE(IsFolderLink(P(at + c.link).c_str()));
        if (c.ownBytes > 0) {
            // The tree's own file has 3 bytes. Followed through the link, the target's 4 + 7 bytes
            // would be added and the sum would be 14.
            EXPECT_EQ(c.ownBytes, FolderSize(P(at + "x\\y").c_str()));
        }

        const bool deleted = DeleteFolder(P(at + "x").c_str(), "y");

        // Both outcomes are accepted, but the answer must match the disk: true with the link and
        // the folder gone, or false with both still there. The target's files are checked in
        // either case.
        EXPECT_EQ(deleted, !temp.Exists(at + c.link));
        EXPECT_EQ(deleted, !temp.Exists(at + "x\\y"));
        EXPECT_EQ("aaaa", temp.ReadBytes(at + "target\\a.txt"));
        EXPECT_EQ("bbbbbbb", temp.ReadBytes(at + "target\\sub\\b.txt"));
        EXPECT_EQ("keep", temp.ReadBytes(at + "x\\keep.txt"));
    }
}

TEST_F(FilesTest, DeleteFolderOfAFileOrNothingFails) {
    temp.WriteBytes("x\\file.txt", "f");
    EXPECT_FALSE(DeleteFolder(P("x").c_str(), "file.txt"));
    EXPECT_FALSE(DeleteFolder(P("x").c_str(), "missing"));
    EXPECT_EQ("f", temp.ReadBytes("x\\file.txt"));
}

// An empty name would stand for the parent itself, which is never meant.
TEST_F(FilesTest, EmptyFolderNamesLeaveTheParentAlone) {
    temp.WriteBytes("x\\file.txt", "f");
    EXPECT_FALSE(DeleteFolder(P("x").c_str(), ""));
    // A lone backslash counts as an empty name too, since one trailing backslash of a name is
    // ignored.
    EXPECT_FALSE(DeleteFolder(P("x").c_str(), "\\"));
    EXPECT_FALSE(MoveFolder(P("x").c_str(), "", temp.Path().c_str(), "moved"));
    EXPECT_FALSE(temp.Exists("moved"));
    EXPECT_EQ("f", temp.ReadBytes("x\\file.txt"));
}

// ---- ReadWholeFile ----

TEST_F(FilesTest, ReadWholeFileReadsCrLfAsLineFeeds) {
    temp.WriteBytes("lines.txt", "a\r\nb\r\nc\r\n");
    int length = -1;
    char* text = ReadWholeFile(P("lines.txt").c_str(), length);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("a\nb\nc\n", text);
    // The length is the size of the file, 9 bytes, while the text has only 6 characters once each
    // CR LF has become a line feed. The end of the text is found by its terminator, not by this
    // number.
    EXPECT_EQ(9, length);
    // The text belongs to the caller and was made with new[], so it is freed with delete[].
    delete[] text;
}

// The pointer tells the two apart: an empty file gives an empty text that still has to be freed, a
// missing one gives null. The length is 0 for both, and is set to -1 before each call to show that
// it is written even on failure.
TEST_F(FilesTest, ReadWholeFileOfAnEmptyOrMissingFile) {
    temp.WriteBytes("empty.txt", "");
    int length = -1;
    char* text = ReadWholeFile(P("empty.txt").c_str(), length);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("", text);
    EXPECT_EQ(0, length);
    delete[] text;
    length = -1;
    EXPECT_EQ(nullptr, ReadWholeFile(P("missing.txt").c_str(), length));
    EXPECT_EQ(0, length);
}

// ---- FolderSize ----

TEST_F(FilesTest, FolderSizeAddsEveryFileOfTheTree) {
    temp.MakeSubfolder("empty");
    EXPECT_EQ(0, FolderSize(P("empty").c_str()));
    temp.WriteBytes("tree\\ten.txt", "0123456789");
    temp.WriteBytes("tree\\sub\\five.txt", "01234");
    EXPECT_EQ(15, FolderSize(P("tree").c_str()));
    EXPECT_EQ(15, FolderSize(P("tree\\").c_str()));
    temp.WriteBytes("tree\\sub\\deeper\\hidden.txt", "012");
    temp.SetHidden("tree\\sub\\deeper\\hidden.txt", true);
    temp.WriteBytes("tree\\last.txt", "01");
    // 10 + 5 from before, 3 of the hidden file two levels down and 2 of last.txt make 20; hidden
    // files count like others.
    EXPECT_EQ(20, FolderSize(P("tree").c_str()));
    EXPECT_EQ(0, FolderSize(P("missing").c_str()));
}

// Without room for the names of a listing, the tree is measured entry by
// entry, to the same total.
TEST_F(FilesTest, FolderSizeWithoutRoomForNamesGivesTheSameTotal) {
    temp.WriteBytes("tree\\ten.txt", "0123456789");
    temp.WriteBytes("tree\\sub\\five.txt", "01234");
    temp.WriteBytes("tree\\sub\\deeper\\three.txt", "012");
    // Moves the point of failure from one round to the next, so that the fallback is entered at
    // different places of the walk. Whatever was added up before that must be neither lost nor
    // counted twice: 10 + 5 + 3 = 18 each time.
    for (int after = 0; after < 4; ++after) {
        SCOPED_TRACE(after);
        AllocationFaults::FailAfter(after, true);
        const long size = FolderSize(P("tree").c_str());
        // Before the check, so that a failed one can build its message with the faults switched
        // off.
        AllocationFaults::Reset();
        EXPECT_EQ(18, size);
    }
}

// Files over 2 and 4 GB count whole, in the listing, in FileSize and in the
// sum, kept or not.
TEST_F(FilesTest, FolderSizeCountsFilesOverFourGigabytesWhole) {
    const long long threeGigabytes = 3LL << 30;
    const long long fiveGigabytes = 5LL << 30;
    temp.MakeSubfolder("big\\sub");
    ASSERT_TRUE(MakeSparseFile(P("big\\three.bin"), threeGigabytes));
    ASSERT_TRUE(MakeSparseFile(P("big\\sub\\five.bin"), fiveGigabytes));
    temp.WriteBytes("big\\small.txt", "0123");
    EXPECT_EQ(threeGigabytes, FileSize(P("big\\three.bin").c_str()));
    EXPECT_EQ(fiveGigabytes, FileSize(P("big\\sub\\five.bin").c_str()));
    // 3 GB + 5 GB is exactly 8 GB, whose low 32 bits are all zero: a sum kept in 32 bits would
    // come out as just 4.
    const long long total = threeGigabytes + fiveGigabytes + 4;
    EXPECT_EQ(total, FolderSize(P("big").c_str()));
    TFolderTree tree;
    EXPECT_EQ(total, FolderSizeKeepingTree(P("big").c_str(), tree));
    EXPECT_TRUE(tree.complete);
    // Counts the files directly in this folder, 3 GB + 4 bytes; the 5 GB file belongs to the
    // listing of sub.
    EXPECT_EQ(threeGigabytes + 4, tree.contents.othersListedBytes);
    char name[kPathBufferSize];
    ASSERT_NE(0, ListFolder(P("big\\sub").c_str(), 0, name));
    // Takes no path: it tells the size of the entry that ListFolder yielded last, so it has to be
    // asked before the next listing call.
    EXPECT_EQ(fiveGigabytes, ListedFileSize());
    ListFolder(nullptr, 0, nullptr);
}

// ---- paths that do not fit ----

TEST_F(FilesTest, PathsThatDoNotFitFailCleanly) {
    temp.WriteBytes("src\\file.txt", "data");
    const std::string tooLong = PathOfLength(temp, kPathBufferSize + 20);
    // Too long as a single name, where tooLong is made of short names. Both kinds must be refused
    // before the source folder is touched, which the check of src\file.txt below confirms.
    const std::string longName(kPathBufferSize, 'n');
    char name[kPathBufferSize] = "unchanged";

    EXPECT_FALSE(MakePath(tooLong.c_str()));
    EXPECT_FALSE(MakeParentFolders((tooLong + "\\file.txt").c_str()));
    EXPECT_FALSE(PathExists(tooLong.c_str()));
    EXPECT_EQ(0, ListFolder(tooLong.c_str(), 0, name));
    EXPECT_STREQ("unchanged", name);
    EXPECT_EQ(0, FolderSize(tooLong.c_str()));
    EXPECT_FALSE(DeleteFolder(tooLong.c_str(), "src"));
    EXPECT_FALSE(MoveFolder(temp.Path().c_str(), "src", temp.Path().c_str(), longName.c_str()));
    EXPECT_FALSE(MoveFolder(temp.Path().c_str(), "src", tooLong.c_str(), "dst"));
    EXPECT_FALSE(RenameFolder(P("src").c_str(), tooLong.c_str()));
    EXPECT_EQ("data", temp.ReadBytes("src\\file.txt"));
    // The pattern folder + "\*.*" must fit too.
    const std::string nearlyFull = PathOfLength(temp, kPathBufferSize - 3);
    EXPECT_EQ(0, ListFolder(nearlyFull.c_str(), 0, name));
    EXPECT_FALSE(DeleteFolder(nearlyFull.c_str(), "x"));
    EXPECT_FALSE(temp.Exists(tooLong.substr(temp.Path().size(), 49)));
}

}  // namespace
