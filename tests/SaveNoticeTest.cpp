// A save that breaks while the game runs: the player is told once, on the screen in front of
// them, and nothing of the session is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "SceneFixture.h"
#include "app/Game.h"
#include "session/GameManager.h"
#include "ui/PanelQuestControl.h"

namespace {

struct SaveNoticeTest : SceneFixture {
    std::string dir;
    std::unique_ptr<SqliteStore> save;
    void SetUp() override {
        SceneFixture::SetUp();
        std::string pattern = testing::TempDir() + "savenotice-XXXXXX";
        dir = mkdtemp(pattern.data());
    }
    // The game's own save, wired as the game wires it.
    void OpenSave(const std::string& path) {
        save = SqliteStore::Open(path);
        save->OnCommitFailed(ShowSaveFailure);
        Prefs::Install(save.get());
    }
    void TearDown() override {
        SceneFixture::TearDown();
        save.reset();
        std::filesystem::remove_all(dir);
    }
    std::string Notice() const {
        GameObject* box = Shown("PanelQuest");
        auto* quest = box ? box->GetComponent<PanelQuestControl>() : nullptr;
        return quest && quest->txtDescription ? quest->txtDescription->text : "";
    }
};

TEST_F(SaveNoticeTest, ASaveCutWhilePlayingIsShownOnceAndWrittenAgain) {
    for (const char* scene : {"SinglePlayer", "MainMenu"}) {
        SCOPED_TRACE(scene);
        const std::string path = dir + "/" + scene + ".db";
        OpenSave(path);
        Load(scene);
        Prefs::SetInt("Coin", 5);
        Prefs::Save();
        Step();
        EXPECT_EQ(Notice(), "");

        std::filesystem::resize_file(path, 0);
        Prefs::SetInt("Coin", 9);
        Prefs::Save();
        Step();
        EXPECT_EQ(Notice(), "Progress could not be saved");
        Tap("BtnQuestClose");
        Seconds(1);
        EXPECT_EQ(Notice(), "");

        // Once is enough: the game already writes to a new file.
        std::filesystem::resize_file(path, 0);
        Prefs::SetInt("Coin", 10);
        Prefs::Save();
        Step();
        EXPECT_EQ(Notice(), "");
        world.reset();
        Prefs::Install(&store);
        save.reset();
        EXPECT_EQ(SqliteStore::Open(path)->GetInt("Coin"), 10);
    }
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets or clears the file's immutable flag (chattr +i); false where that is not permitted.
bool SetImmutable(const std::string& path, bool on) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// A save the game may read but not write still starts the player where they left off: the
// session plays on from memory, says once on the screen that progress cannot be saved, and
// leaves the file as it was. Permissions do not hold back the superuser, so a test run as
// root reads the save as nobody.
TEST_F(SaveNoticeTest, ASaveThatCannotBeWrittenLoadsAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& folder, const std::string& path)> lock;
        std::function<void(const std::string& folder, const std::string& path)> unlock;
        bool asNobody = false;  // permissions only bite without the superuser's rights
        bool fullDisk = false;
    };
    auto keep = [](const std::string&, const std::string&) {};
    const std::vector<Case> cases = {
        {"a read-only folder",
         [](const std::string& folder, const std::string&) {
             return ::chmod(folder.c_str(), 0555) == 0;
         },
         [](const std::string& folder, const std::string&) { ::chmod(folder.c_str(), 0755); },
         true},
        {"a read-only file",
         [](const std::string& folder, const std::string& path) {
             return ::chmod(path.c_str(), 0444) == 0 && ::chmod(folder.c_str(), 0777) == 0;
         },
         [](const std::string& folder, const std::string& path) {
             ::chmod(path.c_str(), 0644);
             ::chmod(folder.c_str(), 0755);
         },
         true},
        {"an immutable file",
         [](const std::string&, const std::string& path) { return SetImmutable(path, true); },
         [](const std::string&, const std::string& path) { SetImmutable(path, false); }},
        {"a full disk", [](const std::string&, const std::string&) { return true; }, keep, false,
         true},
    };
    ::chmod(dir.c_str(), 0755);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir + "/case" + std::to_string(index++);
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), 0755);
        const std::string path = folder + "/save.db";
        {
            auto made = SqliteStore::Open(path);
            made->SetInt("Login", 1);
            made->SetInt("Level", 5);
            made->SetInt("Coin", 77);
            made->Commit();
        }
        const std::string before = Bytes(path);
        if (!c.lock(folder, path)) {
            std::printf("%s not tried here: %s\n", c.name, std::strerror(errno));
            continue;
        }
        auto play = [&] {
            rlimit normal{};
            getrlimit(RLIMIT_FSIZE, &normal);
            auto fail = [&](const char* what) {
                setrlimit(RLIMIT_FSIZE, &normal);  // room for the message
                std::fprintf(stderr, "%s\n", what);
                std::_Exit(1);
            };
            if (c.asNobody && ::geteuid() == 0 && ::setuid(65534) != 0)
                fail("cannot become nobody");
            if (c.fullDisk) {
                signal(SIGXFSZ, SIG_IGN);
                rlimit full = normal;
                full.rlim_cur = 0;
                if (setrlimit(RLIMIT_FSIZE, &full) != 0) fail("cannot fill the disk");
            }
            OpenSave(path);
            Load("SinglePlayer");
            GameManager* gm = GameManager::Instance();
            if (!gm || gm->coin != 77 || gm->level != 5) fail("the save was not loaded");
            Prefs::SetInt("Coin", 80);
            Prefs::Save();
            Step();
            if (Notice() != "Progress could not be saved") fail("no notice on the screen");
            Tap("BtnQuestClose");
            Seconds(1);
            Prefs::SetInt("Coin", 81);
            Prefs::Save();
            Step();
            if (Notice() != "") fail("the notice came back");
            if (Prefs::GetInt("Coin") != 81) fail("the session lost its coins");
            std::_Exit(0);
        };
        EXPECT_EXIT(play(), testing::ExitedWithCode(0), "");
        c.unlock(folder, path);
        EXPECT_EQ(Bytes(path), before);
    }
}

}  // namespace
