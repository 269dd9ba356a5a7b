// Half an hour of the bot's play on a fresh save, shopping after its game overs through the
// shop's buttons: the save afterwards agrees with what it bought and what it paid.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/Store.h"
#include "shop/ShopCatalogue.h"

namespace {

TEST(ShopRun, TheBotsPurchasesAgreeWithTheSaveAndItsCoins) {
    std::string templ = testing::TempDir() + "shoprun-XXXXXX";
    const std::string dir = mkdtemp(templ.data());
    Options o;
    o.headless = true;
    o.dataDir = dir;
    o.seed = 3;
    o.duration = 1800;
    o.autoplay = true;
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunGame(o), 0);
    const std::string summary = testing::internal::GetCapturedStdout();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        summary, m, std::regex(R"(bought (\d+) \(coins earned (\d+), spent (\d+)\))")))
        << summary;
    const int bought = std::stoi(m[1]), earned = std::stoi(m[2]), spent = std::stoi(m[3]);
    EXPECT_GE(bought, 5) << summary;

    // What was paid, item by item, from the buys the analytics heard.
    const ShopCatalogue& c = ShopCatalogue::Get();
    std::map<std::string, int> price;
    for (auto* family : {&c.skins, &c.bows, &c.helmets, &c.spearPacks})
        for (const ShopItemData& i : *family) price[i.type] = i.price;
    std::ifstream events(dir + "/analytics.jsonl");
    const std::regex buy(R"re("event":"Buy[A-Za-z]+","params":\{"item":"([A-Za-z0-9_]+)")re");
    int buys = 0, paid = 0;
    for (std::string line; std::getline(events, line);)
        if (std::regex_search(line, m, buy)) ++buys, paid += price.at(m[1]);
    EXPECT_EQ(buys, bought);
    EXPECT_EQ(paid, spent);

    auto save = SqliteStore::Open(dir + "/save.db");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetInt("Coin"), earned - paid);
    EXPECT_GE(save->GetInt("Coin"), 0);
    for (auto* family : {&c.skins, &c.bows, &c.helmets})
        for (const ShopItemData& i : *family) {
            const int flag = save->GetInt(i.type);
            EXPECT_TRUE(flag == 0 || flag == 1) << i.type << " = " << flag;
        }
    // What is worn is owned.
    auto owned = [&](const std::vector<ShopItemData>& family, int value) {
        const ShopItemData* i = ShopCatalogue::Find(family, value);
        return i && save->GetInt(i->type) == 1;
    };
    EXPECT_TRUE(owned(c.skins, save->GetInt("SkinUse")));
    EXPECT_TRUE(owned(c.bows, save->GetInt("Bow")));
    const int helmet = save->GetInt("ArmorUse");
    EXPECT_TRUE(helmet == 0 || owned(c.helmets, helmet));
    save.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
