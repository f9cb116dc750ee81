// The locks of a run as another holder meets them. A named mutex belongs to
// the thread that took it, so a thread of the test meets a lock that another
// thread holds as another process of the session or of another session
// would; the exports suite runs the same with a second process.
#include <gtest/gtest.h>

#include <windows.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "installer/ExclusiveRun.h"
#include "installer/RunLockNames.h"
#include "installer/win32/NamedLock.h"
#include "tests/wine/support/TempFolder.h"

namespace {

// A lock made on a thread of its own, which keeps it until the test lets go
// (then gives it back there), or ends at once without letting go, as a
// killed process does: the lock is then abandoned.
template <typename Lock>
class OtherThreadHolding {
public:
    OtherThreadHolding(std::string argument, bool abandon)
        : thread_([this, argument, abandon] {
              lock_.reset(new Lock(argument.c_str()));
              held_.set_value(lock_->Holds());
              if (abandon)
                  return;
              letGo_.get_future().wait();
              lock_.reset();
          }) {}
    ~OtherThreadHolding() { WaitForEnd(); }

    // Whether the thread holds the lock, once it has made it.
    bool Holds() {
        if (heldFuture_.valid())
            held = heldFuture_.get();
        return held;
    }
    void WaitForEnd() {
        if (!thread_.joinable())
            return;
        letGo_.set_value();
        thread_.join();
    }

private:
    std::unique_ptr<Lock> lock_;
    bool held = false;
    std::promise<bool> held_;
    std::future<bool> heldFuture_ = held_.get_future();
    std::promise<void> letGo_;
    std::thread thread_;
};

// The session's lock, as another process of the session takes it.
struct SessionLock {
    explicit SessionLock(const char* name) { lock.Take(name); }
    bool Holds() const { return lock.Holds(); }
    TNamedLock lock;
};

std::string Resolved(const std::string& path) {
    char resolved[kPathBufferSize];
    EXPECT_TRUE(ResolveFolderPathInto(path.c_str(), resolved)) << path;
    return resolved;
}

class ExclusiveRunTest : public testing::Test {
protected:
    void SetUp() override { temp.MakeSubfolder("Old Library Folder"); }

    std::string Library() const { return Resolved(temp.PathOf("Old Library Folder\\")); }

    TempFolder temp;
};

TEST_F(ExclusiveRunTest, EverySpellingOfTheHeldLibraryFolderFindsItTakenAndAnotherFolderFree) {
    char shortForm[MAX_PATH];
    const DWORD shortLength =
        GetShortPathNameA(temp.PathOf("Old Library Folder").c_str(), shortForm, MAX_PATH);
    ASSERT_GT(shortLength, 0u);
    ASSERT_LT(shortLength, static_cast<DWORD>(MAX_PATH));
    const std::string spellings[] = {
        temp.PathOf("Old Library Folder\\"),
        temp.PathOf("OLD LIBRARY FOLDER"),
        temp.PathOf("x\\..\\Old Library Folder\\.\\"),
        temp.PathOf("Old Library Folder\\\\"),
        shortForm,
    };
    {
        OtherThreadHolding<TLibraryLock> other(Library(), false);
        ASSERT_TRUE(other.Holds());
        for (const std::string& spelling : spellings) {
            SCOPED_TRACE(spelling);
            const TLibraryLock second(Resolved(spelling).c_str());
            EXPECT_FALSE(second.Holds());
        }
        const TLibraryLock elsewhere(Resolved(temp.PathOf("Old Library Folder 2\\")).c_str());
        EXPECT_TRUE(elsewhere.Holds());
        other.WaitForEnd();
        const TLibraryLock afterwards(Resolved(spellings[4]).c_str());
        EXPECT_TRUE(afterwards.Holds()) << "given back when its holder let go";
    }
}

TEST_F(ExclusiveRunTest, ALibraryLockWhoseHolderEndedWithoutLettingGoIsTakenOver) {
    OtherThreadHolding<TLibraryLock> other(Library(), true);
    ASSERT_TRUE(other.Holds());
    other.WaitForEnd();
    const TLibraryLock next(Library().c_str());
    EXPECT_TRUE(next.Holds());
    const TLibraryLock again(nullptr);
    EXPECT_TRUE(again.Holds()) << "no library folder: nothing of one to lock";
}

TEST_F(ExclusiveRunTest, TheSessionsRunHeldElsewhereRefusesTheRunAndLeavesTheModuleFree) {
    OtherThreadHolding<SessionLock> other(kSessionRunLockName, false);
    ASSERT_TRUE(other.Holds());
    {
        const TExclusiveRun refused;
        EXPECT_FALSE(refused.Holds());
    }
    other.WaitForEnd();
    // The refused run left the module's own run free.
    const TExclusiveRun run;
    EXPECT_TRUE(run.Holds());
    const TExclusiveRun nested;
    EXPECT_FALSE(nested.Holds()) << "a call made during the module's own run";
}

}  // namespace
