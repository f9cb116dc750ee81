// A file that another program puts into a title's staged copy while the
// install builds it (a virus scanner's stream, an indexer's thumbnail cache):
// the run did not make it, so it is not among the files the title noted, but
// the title is still filed whole, in one folder, with nothing left in staging.
#include <gtest/gtest.h>

#include <string>

#include "hosts/setup/SetupBlock.h"
#include "installer/ContentUpdate.h"
#include "installer/InstallRun.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/LogLines.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/SetupWindow.h"
#include "tests/wine/support/TempFolder.h"

namespace {

// Enough files that the install pumps the setup window's messages several
// times while it builds the title.
const int kLargeTitleFiles = 300;
const char kStagedCopy[] = "Library\\staging\\Large Title\\";
const char kFiledCopy[] = "Library\\content\\Large\\Large Title\\";
const char kStrayFile[] = "stray.bin";

class StagedTitleTest : public testing::Test {
protected:
    void Seed() {
        EarlierLibrary earlier(temp.PathOf("Old\\"));
        earlier.Category("Sports").Title("Pinball", "xyz://site/sports/pinball.vng");
        earlier.Category("Large").Title("Large Title", "xyz://site/large/movie.vng");
        for (int f = 1; f < kLargeTitleFiles; ++f)
            earlier.With("xyz://site/large/data/part" + std::to_string(f) + ".bin");
        ASSERT_TRUE(earlier.Write());
    }

    // Each time the install pumps the setup window's messages, look for the
    // staged copy; once it is there, put a file of another program into it.
    void DropAStrayFileWhileStaged() {
        setup.ObserveWhenPumped([this] {
            if (!temp.IsFolder(kStagedCopy)) {
                DropAStrayFileWhileStaged();
                return;
            }
            temp.WriteBytes(std::string(kStagedCopy) + kStrayFile, "not the title's");
            dropped = true;
        });
    }

    RegistrySandbox sandbox;
    TempFolder temp;
    SetupWindow setup{100, 100, 640, 480};
    bool dropped = false;
};

TEST_F(StagedTitleTest, AFileAnotherProgramPutsIntoAStagedTitleIsFiledWithIt) {
    Seed();
    DropAStrayFileWhileStaged();
    SetupBlock block(64, 512);
    block.AddVariable("%MAINDIR%", temp.PathOf("Library"));
    block.AddVariable("%LBVERSION%", "2.0");
    block.SetWindow(setup.Handle());

    RunInstall(block.Params(), UpdateContent);

    ASSERT_TRUE(dropped) << "the install pumped no message while the title was staged";
    EXPECT_EQ(CountLinesStartingWith(temp.PathOf("Library\\UpgradeLog.txt"), "Success - ["), 2);
    EXPECT_FALSE(temp.Exists(kStagedCopy)) << "nothing of the title stays in staging";
    EXPECT_TRUE(temp.Exists(std::string(kFiledCopy) + "metadata.txt"));
    EXPECT_TRUE(temp.Exists(std::string(kFiledCopy) + "zylmedia\\movie.vng"));
    EXPECT_TRUE(temp.Exists(std::string(kFiledCopy) + "zylmedia\\data\\part299.bin"));
    EXPECT_EQ(temp.ReadBytes(std::string(kFiledCopy) + kStrayFile), "not the title's");
}

}  // namespace
