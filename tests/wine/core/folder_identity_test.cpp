// One folder, one identity: every spelling of a folder that Windows resolves
// to it is that folder, and different folders stay different, whatever their
// texts share. Also the library folder record, which is read as resolved.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/ProductRecords.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "core/win32/IdentityMarker.h"
#include "tests/wine/support/PathSpellings.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"
#include "tests/wine/support/UnixLinks.h"

namespace {

// Checks that folders and files are compared by what Windows resolves their paths to and not by
// their texts. The base fixture makes a folder with a long name and works out its plain and short
// paths, and the tests hold other spellings of it, and similar-looking neighbours, against the
// plain one. A second fixture adds a junction and a drive letter leading to the same folder, which
// comparing texts could not connect. The last test writes spellings to a sandboxed registry and
// expects GetLibraryFolder to return the resolved path.
const char kLibraryRecordPath[] = "Software\\Orvenna\\ludoboxdirectory";

class FolderIdentityTest : public testing::Test {
protected:
    void SetUp() override {
        // The temporary path may itself contain short names. Expanding it first lets the tests
        // compare resolved paths with plain as exact text.
        root = LongForm(temp.Path());
        temp.MakeSubfolder("Old Library Folder\\saves");
        temp.MakeSubfolder("Lib");
        // "Lib" is the beginning of "Lib2", which would fool a comparison by prefix.
        temp.MakeSubfolder("Lib2");
        temp.WriteBytes("Old Library Folder\\notes.txt", "mine");
        plain = root + "Old Library Folder\\";
        // Asked for only after the folder has been made, since a short name belongs to a folder
        // that exists on disk.
        shortForm = ShortForm(plain);
    }

    // Every spelling of the folder "Old Library Folder" that Windows reads as it.
    std::vector<std::string> Spellings() const {
        // The folder "x" does not exist: "x\.." cancels out in the path text alone, whereas
        // "saves\.." steps back out of a real folder.
        return {plain,
                shortForm,
                plain.substr(0, plain.size() - 1),
                plain + ".\\",
                plain + "\\",
                root + "x\\..\\Old Library Folder\\",
                root + "Old Library Folder\\saves\\..\\",
                UpperCaseAscii(plain),
                shortForm + ".\\"};
    }

    TempFolder temp;
    std::string root;
    // The reference for the comparisons: long names, the letter case as made, and one trailing
    // backslash.
    std::string plain;
    std::string shortForm;
};

TEST_F(FolderIdentityTest, EverySpellingResolvesToThePlainPath) {
    ASSERT_FALSE(shortForm.empty());
    // With no short name of its own, the short spellings would only repeat the plain one and prove
    // nothing.
    ASSERT_NE(shortForm, plain) << "the folder has a short form of its own";
    for (const std::string& spelling : Spellings()) {
        SCOPED_TRACE(spelling);
        TString resolved;
        ASSERT_TRUE(ResolveFolderPath(spelling.c_str(), resolved));
        EXPECT_TRUE(IsSameFolder(spelling.c_str(), plain.c_str()));
        EXPECT_TRUE(IsSameFolder(plain.c_str(), spelling.c_str()));
        // Names are appended to this form, so a spelling without a trailing backslash needs one
        // first.
        const std::string folder = spelling.back() == '\\' ? spelling : spelling + "\\";
        EXPECT_TRUE(IsInsideFolder((folder + "saves\\").c_str(), plain.c_str()));
        EXPECT_TRUE(IsSameFile((folder + "notes.txt").c_str(), (plain + "notes.txt").c_str()));
        // Only the text is exempt for the upper-case spelling: it must still count as the same
        // folder, as checked above, but its resolved text need not have the letter case of the
        // plain path.
        if (spelling != UpperCaseAscii(plain)) {
            EXPECT_EQ(plain, resolved.CStr());
        }
    }
}

TEST_F(FolderIdentityTest, AFolderNotYetMadeResolvesBelowItsExpandedParent) {
    TString resolved;
    // The existing part is expanded to its long form, and the rest is only tidied: the "." goes
    // and a backslash is added at the end.
    ASSERT_TRUE(ResolveFolderPath((shortForm + "New\\.\\Lib").c_str(), resolved));
    EXPECT_EQ(plain + "New\\Lib\\", resolved.CStr());
    // Neither path exists yet, but they still count as one folder despite the different letter
    // case and the missing backslash.
    EXPECT_TRUE(IsSameFolder((plain + "New\\").c_str(), (shortForm + "new").c_str()));
    EXPECT_TRUE(IsInsideFolder((shortForm + "New\\Lib\\").c_str(), plain.c_str()));
}

TEST_F(FolderIdentityTest, DifferentFoldersStayDifferent) {
    struct Pair {
        std::string a;
        std::string b;
    };
    // The pairs share a beginning, an ending or a parent and still name different folders. Each is
    // asked both ways round, as the order must not matter.
    const Pair pairs[] = {
        {root + "Lib\\", root + "Lib2\\"},
        {root + "Lib\\", root + "Lib\\sub\\"},
        {root + "Lib\\", "\\\\nosuchserver\\share\\Lib\\"},
        {"C:\\Lib\\", "C:\\Lib2\\"},
        {"C:\\Lib\\", "D:\\Lib\\"},
        {plain, root},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.a + " | " + pair.b);
        EXPECT_FALSE(IsSameFolder(pair.a.c_str(), pair.b.c_str()));
        EXPECT_FALSE(IsSameFolder(pair.b.c_str(), pair.a.c_str()));
    }
    // "Lib2" begins with the text "Lib" but does not lie inside it: a match has to end at a whole
    // folder name.
    EXPECT_FALSE(IsInsideFolder((root + "Lib2\\").c_str(), (root + "Lib\\").c_str()));
    EXPECT_FALSE(IsInsideFolder(root.c_str(), plain.c_str()));
    EXPECT_TRUE(IsInsideFolder(plain.c_str(), root.c_str()));
    EXPECT_FALSE(IsSameFile((plain + "notes.txt").c_str(), (plain + "other.txt").c_str()));
}

TEST_F(FolderIdentityTest, PathsThatAreNoSafeFullFolderPathDoNotResolve) {
    // Refused are the empty path, paths that depend on the current folder or drive, the device
    // form, and paths with a reserved device name in them. "nul.txt" shows that an extension does
    // not make such a name usable.
    const char* const refused[] = {
        "", "lib\\", "C:lib", "\\lib", "\\\\.\\C:\\lib\\", "C:\\con\\lib\\", "C:\\lib\\nul.txt\\"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        // Filled beforehand to show that a refused path leaves the caller's string alone.
        TString resolved("unchanged");
        EXPECT_FALSE(ResolveFolderPath(path, resolved));
        EXPECT_STREQ("unchanged", resolved.CStr());
    }
    TString resolved;
    EXPECT_FALSE(ResolveFolderPath(nullptr, resolved));
    const std::string tooLong = "C:\\" + std::string(300, 'a') + "\\";
    EXPECT_FALSE(ResolveFolderPath(tooLong.c_str(), resolved));
}

// Only the file system tells that a folder reached through a link or another
// drive letter is the same folder: no spelling rule joins the paths.
class FolderAliasTest : public FolderIdentityTest {
protected:
    void SetUp() override {
        FolderIdentityTest::SetUp();
        // Gives another folder a file of the same name, so that comparing files by name alone
        // would be caught.
        temp.WriteBytes("Lib\\notes.txt", "other");
    }
    // Declared after the temporary folder they point into: they go first.
    DirectoryLink link{temp.PathOf("Alias"), temp.PathOf("Old Library Folder")};
    // Members are built before SetUp runs, so the link and the drive are given the path of "Old
    // Library Folder" before SetUp fills it.
    DriveLetter drive{temp.PathOf("Old Library Folder")};
};

TEST_F(FolderAliasTest, AFolderReachedThroughALinkOrADriveIsTheFolder) {
    ASSERT_TRUE(link.Made());
    ASSERT_TRUE(drive.Made());
    const std::string linked = root + "Alias\\";
    struct Alias {
        std::string folder;
        bool reparsePoint;  // as Windows lists a junction
    };
    const Alias aliases[] = {
        {linked, true},
        {linked.substr(0, linked.size() - 1), true},
        {UpperCaseAscii(linked) + ".\\", true},
        {drive.Root(), false},
        {drive.Root() + "saves\\..\\", false},
    };
    for (const Alias& alias : aliases) {
        SCOPED_TRACE(alias.folder);
        const std::string folder = alias.folder.back() == '\\' ? alias.folder : alias.folder + "\\";
        // Only the junction is a folder link. The drive letter leads to the same folder but is not
        // reported as one, so this test cannot stand in for comparing the folders.
        EXPECT_EQ(alias.reparsePoint, IsFolderLink(alias.folder.c_str()));
        EXPECT_EQ(TIdentity::Same, CompareFolders(alias.folder.c_str(), plain.c_str()));
        EXPECT_EQ(TIdentity::Same, CompareFolders(plain.c_str(), alias.folder.c_str()));
        EXPECT_TRUE(IsSameFolder(alias.folder.c_str(), plain.c_str()));
        EXPECT_TRUE(MayBeSameFolder(plain.c_str(), alias.folder.c_str()));
        // Inside through the alias, either way round.
        EXPECT_EQ(TIdentity::Same, CompareInside((folder + "saves\\").c_str(), plain.c_str()));
        // Here the outer folder is the one given by its alias, so both sides of the comparison
        // have to be resolved.
        EXPECT_EQ(TIdentity::Same, CompareInside((plain + "saves\\").c_str(), folder.c_str()));
        EXPECT_EQ(TIdentity::Same,
                  CompareFiles((folder + "notes.txt").c_str(), (plain + "notes.txt").c_str()));
        // Still another folder, and another file.
        EXPECT_EQ(TIdentity::Different, CompareFolders(folder.c_str(), (root + "Lib\\").c_str()));
        EXPECT_EQ(TIdentity::Different, CompareInside((root + "Lib\\").c_str(), folder.c_str()));
        EXPECT_EQ(TIdentity::Different,
                  CompareFiles((folder + "notes.txt").c_str(), (root + "Lib\\notes.txt").c_str()));
        // A folder reached through the alias is still not the same as its own subfolder.
        EXPECT_EQ(TIdentity::Different,
                  CompareFolders(folder.c_str(), (folder + "saves\\").c_str()));
    }
}

// A path that names nothing is no folder that exists, whatever its text.
TEST_F(FolderAliasTest, APathThatNamesNothingIsAnotherFolder) {
    ASSERT_TRUE(link.Made());
    const std::string missing = root + "Alias\\missing\\";
    // The parent "Alias" does lead to the plain folder, but that must not make a missing child
    // equal to it.
    EXPECT_EQ(TIdentity::Different, CompareFolders(missing.c_str(), plain.c_str()));
    EXPECT_EQ(TIdentity::Different, CompareInside(plain.c_str(), missing.c_str()));
    EXPECT_EQ(TIdentity::Same, CompareInside(missing.c_str(), plain.c_str()))
        << "a folder not yet made below the alias lies inside the folder";
    // Both texts lead to the same place, but neither file exists, and two missing files are not
    // reported as the same.
    EXPECT_EQ(TIdentity::Different,
              CompareFiles((root + "Alias\\none.txt").c_str(), (plain + "none.txt").c_str()));
}

// A marker that a power cut left behind is another process's: a file of the
// marker's name made at another time does not make a folder the marked one,
// and no two markers, of this run or one before a reboot, share a name.
TEST_F(FolderIdentityTest, AMarkerLeftByAPowerCutIsNotTakenForTheMarker) {
    const std::string marked = root + "Lib\\";
    const std::string other = root + "Lib2\\";
    const TIdentityMarker marker(marked.c_str());
    ASSERT_TRUE(marker.IsPlaced());
    EXPECT_EQ(TIdentity::Same, marker.SeenIn(marked.c_str()));
    EXPECT_EQ(TIdentity::Different, marker.SeenIn(other.c_str()));
    // A file of its name in the other folder, as an earlier process ended by
    // a power cut would have left its marker there, made long ago.
    const std::string stale = other + marker.Name();
    HANDLE file = CreateFileA(stale.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    FILETIME longAgo = {0x12345678, 0x01c00000};
    EXPECT_TRUE(SetFileTime(file, &longAgo, &longAgo, &longAgo));
    CloseHandle(file);
    EXPECT_EQ(TIdentity::Different, marker.SeenIn(other.c_str()));
    EXPECT_EQ(TIdentity::Different, CompareFolders(marked.c_str(), other.c_str()));
    DeleteFileA(stale.c_str());

    const TIdentityMarker second(marked.c_str());
    ASSERT_TRUE(second.IsPlaced());
    EXPECT_STRNE(marker.Name(), second.Name());
    // The name tells its time, not only the process and a count in it.
    EXPECT_GT(std::strlen(marker.Name()), std::strlen("~lbid-1-1.tmp") + 8) << marker.Name();
}

// A path that cannot be resolved (not a full path, or too long) may name any
// folder: whether it is another one cannot be told.
TEST_F(FolderIdentityTest, APathThatCannotBeResolvedIsNoOtherFolderForCertain) {
    const std::string tooLong = root + std::string(300, 'x') + "\\";
    for (const std::string& unresolved : {std::string("Old Library Folder\\"), tooLong}) {
        SCOPED_TRACE(unresolved.substr(0, 40));
        EXPECT_EQ(TIdentity::Unknown, CompareFolders(unresolved.c_str(), plain.c_str()));
        EXPECT_EQ(TIdentity::Unknown, CompareInside(unresolved.c_str(), plain.c_str()));
        EXPECT_TRUE(MayBeSameFolder(plain.c_str(), unresolved.c_str()));
        EXPECT_FALSE(IsSameFolder(plain.c_str(), unresolved.c_str()));
    }
    EXPECT_EQ(TIdentity::Same, CompareFolders("Old\\", "old\\")) << "one text is one folder";
}

// The library folder record is read as Windows resolves it, by the update and
// the save module alike.
TEST_F(FolderIdentityTest, TheLibraryRecordIsReadResolved) {
    RegistrySandbox sandbox;
    const std::string tooLong = "C:\\" + std::string(300, 'x');
    struct RecordCase {
        std::string recorded;
        bool found;
        std::string read;
    };
    // A path that depends on the current folder or drive, or holds a device name, counts as no
    // record at all. One that is merely too long to resolve is still found and comes back as
    // recorded, with a backslash added. "C:\Games\Library" shows that a plain full path is read
    // the same way.
    const RecordCase cases[] = {
        {plain, true, plain},
        {shortForm, true, plain},
        {plain + ".\\", true, plain},
        {plain + "\\", true, plain},
        {root + "x\\..\\Old Library Folder", true, plain},
        {"C:\\Games\\Library", true, "C:\\Games\\Library\\"},
        {"Library\\", false, "stale"},
        {"C:Library\\", false, "stale"},
        {"\\Library\\", false, "stale"},
        {"C:\\Games\\aux\\Library\\", false, "stale"},
        {tooLong, true, tooLong + "\\"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.recorded);
        sandbox.SetDefaultValue(kLibraryRecordPath, c.recorded);
        // Filled beforehand, so the rows that are not found also prove that the caller's earlier
        // folder is kept.
        TString folder("stale");
        EXPECT_EQ(c.found, GetLibraryFolder(folder));
        EXPECT_STREQ(c.read.c_str(), folder.CStr());
    }
}

}  // namespace
