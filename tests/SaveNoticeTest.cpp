// A save that breaks while the game runs: the player is told once, on the screen in front of
// them, and nothing of the session is lost.
#include <gtest/gtest.h>

#include <filesystem>

#include "SceneFixture.h"
#include "app/Game.h"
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

}  // namespace
