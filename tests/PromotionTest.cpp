// The maker's other games offered from the title: the shipped catalogue works offline, every
// third request offers a game, yes and play open its store page; and a catalogue or picture
// from outside that is broken, huge, slow, hostile or redirected elsewhere is refused with
// nothing opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LocalHttpServer.h"
#include "LogLines.h"
#include "SceneFixture.h"
#include "platform/Assets.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "services/Catalogue.h"
#include "services/Promotion.h"

namespace {
using nlohmann::json;

// The one picture address goes into both the landscape and the portrait key, so an entry has all
// five keys, and a test that wants one missing or of the wrong type changes the object afterwards.
json Entry(const std::string& name, const std::string& android, const std::string& ios = "",
           const std::string& picture = "") {
    return {{"name", name},
            {"android_id", android},
            {"ios_id", ios},
            {"image_landscape", picture},
            {"image_portrait", picture}};
}

// Gives the catalogue as JSON text, so the same string can be served over HTTP or handed straight
// to ParseJson.
std::string Catalogue(std::vector<json> entries) {
    return json{{"enable", true}, {"games", entries}}.dump();
}

// The file's raw bytes, read in binary mode. They serve as a real picture in one test and as the
// base for a falsified header in another.
std::string ShippedPicture() {
    std::ifstream in(Assets::Path("promo/tower_tumble_landscape.png"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct PromotionFixture : SceneFixture {
    CurlHttp curl;
    LocalHttpServer server;
    std::optional<LogLines> log;  // from the first menu on

    void SetUp() override {
        // Set before the base set-up runs, so that set-up already finds the real web client in
        // place. The client is a member of the fixture and so outlives TearDown.
        http = &curl;
        SceneFixture::SetUp();
        // Capture starts after the base set-up but before the menu loads, so lines written while
        // the menu comes up can be checked too.
        log.emplace();
        Load("MainMenu");
        Seconds(1);
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the capture ends before the base dismantles
        // the scene.
        log.reset();
        SceneFixture::TearDown();
    }
    // Looked up afresh on each call, so a test that relaunches the scene does not go on with a
    // pointer from before. It dereferences without a check and so needs a loaded scene that holds
    // a Promotion.
    Promotion& promotion() { return *Promotion::Instance(); }
    // Steps frames until the promotion has no fetch under way, giving the web client's worker
    // a moment between them; a fetch that has not ended after 2000 steps (some 10 s) never
    // will, and the test says so.
    void Settle() {
        for (int step = 0; step < 2000 && promotion().busy(); ++step) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A fatal assertion in a helper leaves only the helper: the failure is recorded, but the
        // calling test goes on with its next line.
        ASSERT_FALSE(promotion().busy()) << "the fetch never ended";
        Step();
    }
    // One press, then the moment a player takes before the next one.
    void MoreGames() {
        Tap("BtnMoreGames");
        Settle();
        Seconds(0.5f);
    }
    // A line that starts with start and holds the detail somewhere after it.
    bool Logged(const std::string& start, const std::string& detail = "") {
        // rfind with position 0 matches at the beginning of the line only, which makes it a prefix
        // test. The default empty detail is found in any string, so leaving it out checks the
        // prefix alone.
        for (const auto& [level, l] : log->All())
            if (l.rfind(start, 0) == 0 && l.find(detail) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> Opened() {
        std::vector<std::string> opened;
        for (const auto& [level, l] : log->All())
            if (l.rfind("Opening ", 0) == 0) opened.push_back(l.substr(8));
        return opened;
    }
    // Call this before the press that should fetch: it changes the address on the present
    // Promotion and starts nothing itself. After a Relaunch, call it again.
    void Serve(const std::string& catalogue) {
        server.Body("/catalogue.json", catalogue);
        promotion().url = server.Url("/catalogue.json");
    }
};

// The two addresses part ways after "apps/de", so a prefix check is enough to tell a game's own
// page from the list of the maker's games.
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
constexpr const char* kDeveloperPage = "https://play.google.com/store/apps/developer?id=";

TEST_F(PromotionFixture, ShippedCatalogueOffersAnotherGameAtRequestsOneFourSeven) {
    std::vector<int> offered;
    std::set<std::string> names;
    for (int request = 1; request <= 7; ++request) {
        MoreGames();
        if (promotion().popupShown()) {
            offered.push_back(request);
            names.insert(promotion().currentGame.name);
            EXPECT_TRUE(IsShown("BtnPromoYes"));
            // The pop-up has to be closed before the next press, and closing it with no must add
            // nothing to the opened pages counted below.
            TapAndSettle("BtnPromoNo");
            EXPECT_FALSE(promotion().popupShown());
        }
    }
    EXPECT_EQ(offered, (std::vector<int>{1, 4, 7}));
    EXPECT_FALSE(names.count("Spear Ragdoll"));
    // These are prefix checks on the counts in the log: three entries parsed, three that can be
    // offered on Android, two on iOS. A change to the shipped catalogue means changing them too.
    EXPECT_TRUE(Logged("ParseJson 3"));
    EXPECT_TRUE(Logged("ListAndroid 3"));
    EXPECT_TRUE(Logged("ListIOS 2"));
    // The requests that offered nothing open the store's list of the maker's games instead;
    // no answer no opened anything.
    const auto opened = Opened();
    // Seven requests less the three that made an offer (1, 4 and 7) leave requests 2, 3, 5 and 6,
    // with one page each.
    ASSERT_EQ(opened.size(), 4u);
    for (const std::string& page : opened) EXPECT_EQ(page.rfind(kDeveloperPage, 0), 0u) << page;
}

TEST_F(PromotionFixture, PlayAndYesBothOpenTheOfferedGamesStorePage) {
    for (const char* button : {"BtnPromoPlay", "BtnPromoYes"}) {
        SCOPED_TRACE(button);
        // Emptied for each button, so that Opened() below holds this round's pages and not those
        // of the round before.
        log->Clear();
        // Each round starts from a new launch because the offer is expected on the first press; a
        // second request in the same launch would open the developer page instead.
        Relaunch("MainMenu");
        MoreGames();
        ASSERT_TRUE(promotion().popupShown());
        ASSERT_NE(promotion().image->sprite, nullptr);
        EXPECT_EQ(Shown("txtPromoName")->GetComponent<UIText>()->text,
                  promotion().currentGame.name);
        TapAndSettle(button);
        EXPECT_FALSE(promotion().popupShown());
        // currentGame is read after the tap, so it must still hold the offered game once the
        // pop-up has closed.
        EXPECT_EQ(Opened(),
                  std::vector<std::string>{kStorePage + promotion().currentGame.androidID});
        // The listeners went with the pop-up: a second tap on the hidden button does nothing.
        promotion().btnYes->onClick.Invoke();
        // Invoke calls the button's listeners directly, past any check that it is visible, so a
        // count still at 1 shows that the listeners themselves are gone.
        EXPECT_EQ(Opened().size(), 1u);
    }
}

TEST_F(PromotionFixture, CatalogueOfOnlyThisGameNeverOffersAnything) {
    // The two entries match this game in different ways: the first by its Android id, the second
    // by its iOS id under another Android id. Either match alone must keep the entry out.
    for (const json& own : {Entry("Me", "com.spearstudio.spearragdoll", "", "/p.png"),
                            Entry("Me on iOS", "com.spearstudio.other", "1700000001", "/p.png")}) {
        Relaunch("MainMenu");
        Serve(Catalogue({own}));
        for (int request = 0; request < 7; ++request) {
            MoreGames();
            EXPECT_FALSE(promotion().popupShown());
        }
        // Loaded and empty is a valid state: the catalogue was read and accepted, it just leaves
        // nothing to offer. A refused catalogue leaves isLoaded false instead.
        EXPECT_TRUE(promotion().isLoaded);
        EXPECT_TRUE(promotion().list.empty());
    }
    EXPECT_EQ(server.requests("/p.png"), 0);
}

TEST_F(PromotionFixture, EntryWithoutAndroidIdStaysListedButIsNeverChosen) {
    // Parsed directly, with no fetch, so the test covers the list and the choice from it and
    // nothing of the network.
    promotion().ParseJson(Catalogue(
        {Entry("iOS only", "", "42", "a.png"), Entry("Both", "com.maker.both", "43", "b.png")}));
    ASSERT_EQ(promotion().list.size(), 2u);
    // Forty seeds with two draws each make eighty choices from a list of two, so an entry without
    // an Android id could hardly stay hidden by luck if it were eligible.
    for (uint32_t seed = 0; seed < 40; ++seed) {
        Random::Seed(seed);
        ASSERT_NE(promotion().RandomGame(), nullptr);
        EXPECT_EQ(promotion().RandomGame()->name, "Both");
    }
    // A second parse must replace the list, not add to it: were "Both" still there, RandomGame
    // would return it and not null.
    promotion().ParseJson(Catalogue({Entry("iOS only", "", "42", "a.png")}));
    EXPECT_EQ(promotion().RandomGame(), nullptr);
}

TEST_F(PromotionFixture, RemoteCatalogueAndPictureShowThePopup) {
    server.Body("/tower.png", ShippedPicture(), "image/png");
    Serve(Catalogue(
        {Entry("Tower Tumble", "com.spearstudio.towertumble", "", server.Url("/tower.png"))}));
    MoreGames();
    ASSERT_TRUE(promotion().popupShown());
    // Entry puts the same address under both picture keys, so one request shows that a single
    // picture is fetched for an offer, not one for each orientation.
    EXPECT_EQ(server.requests("/tower.png"), 1);
    EXPECT_TRUE(Logged("IELoadGame Completed"));
    TapAndSettle("BtnPromoYes");
    EXPECT_EQ(Opened(),
              std::vector<std::string>{std::string(kStorePage) + "com.spearstudio.towertumble"});
}

// Each hostile answer: the catalogue is unusable or nothing of it can be offered; no pop-up,
// no game's page opened, the game goes on, and the press still answers: the store's list of
// the maker's games opens, once, when the attempt is over.
struct Hostile {
    // Also becomes the end of the test's name, so it must be unique in the table and hold no
    // spaces or punctuation.
    const char* name;
    // Runs before the press and after the time limits are shortened, so a case could still set
    // limits of its own.
    std::function<void(LocalHttpServer&, Promotion&)> setUp;
    const char* logged;        // the start of a line the game writes about it
    const char* detail = "";   // and what that line says of the reason
    // Left empty, the check for a hang-up is skipped.
    const char* endless = "";  // a path that would never end: the game hangs up on it
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

class PromotionHostile : public PromotionFixture, public testing::WithParamInterface<Hostile> {};

TEST_P(PromotionHostile, IsRefusedAndTheMakersGamesOpenInstead) {
    const Hostile& h = GetParam();
    // Half a second keeps the stalled case short and far below the 10 s or so that Settle allows,
    // so the game's own time limit ends the fetch and not the test's.
    promotion().catalogueLimits.timeoutSeconds = 0.5;
    promotion().pictureLimits.timeoutSeconds = 0.5;
    h.setUp(server, promotion());
    Tap("BtnMoreGames");
    Settle();
    if (*h.endless) {
        EXPECT_TRUE(server.hungUp(h.endless)) << "the game took all of " << h.endless;
    }
    EXPECT_FALSE(promotion().popupShown());
    EXPECT_FALSE(Logged("IELoadGame Completed"));
    const auto opened = Opened();
    // Exactly one page: none would mean the press was swallowed, two that both the failure and the
    // request opened the list.
    ASSERT_EQ(opened.size(), 1u) << "MORE GAMES did nothing";
    EXPECT_EQ(opened[0].rfind(kDeveloperPage, 0), 0u) << "opened " << opened[0];
    EXPECT_TRUE(Logged(h.logged, h.detail)) << "no line " << h.logged << "..." << h.detail;
    EXPECT_TRUE(IsShown("BtnSinglePlayer"));
}

// A free function and not a fixture method, because the lambdas in the table are handed just the
// server and the Promotion.
void CatalogueAt(LocalHttpServer& s, Promotion& p, const std::string& body) {
    s.Body("/c.json", body);
    p.url = s.Url("/c.json");
}

const Hostile kHostile[] = {
    {"NotJson", [](auto& s, auto& p) { CatalogueAt(s, p, "{\"games\": [ oops"); },
     "-------------ParseJson error"},
    {"GamesNotAnArray", [](auto& s, auto& p) { CatalogueAt(s, p, R"({"games": {"name": "x"}})"); },
     "-------------ParseJson error"},
    {"NameNotAString",
     [](auto& s, auto& p) {
         // Starts from a well-formed entry and spoils a single key, so nothing else can be the
         // reason for the refusal.
         json e = Entry("x", "com.maker.x", "", "a.png");
         e["name"] = 5;
         CatalogueAt(s, p, Catalogue({e}));
     },
     "-------------ParseJson error"},
    {"EntryMissingAKey",
     [](auto& s, auto& p) {
         json e = Entry("x", "com.maker.x", "", "a.png");
         e.erase("image_portrait");
         CatalogueAt(s, p, Catalogue({e}));
     },
     "-------------ParseJson error"},
    {"FiftyMegabytes",
     [](auto& s, auto& p) {
         // 50u << 20 is 52,428,800 bytes, 200 times the 262,144 allowed. The game has to drop the
         // connection once past the limit, which the endless path then checks.
         s.Flood("/big.json", 50u << 20);
         p.url = s.Url("/big.json");
     },
     "-------------Cannot connect to server", "larger than 262144 bytes", "/big.json"},
    {"Slow",
     [](auto& s, auto& p) {
         s.Stall("/slow.json");
         p.url = s.Url("/slow.json");
     },
     "-------------Cannot connect to server", "Timeout", "/slow.json"},
    {"IdsThatAreNotPackageIds",
     [](auto& s, auto& p) {
         // The JSON is well formed and parses; it is the ids that fail, each with a character
         // outside the permitted set. No entry is left to offer, hence the count of 0 in the log.
         CatalogueAt(s, p,
                     Catalogue({Entry("a", "com.evil;reboot", "", s.Url("/p.png")),
                                Entry("b", "com/evil", "", s.Url("/p.png")),
                                Entry("c", "../../x", "", s.Url("/p.png")),
                                Entry("d", "javascript:alert(1)", "", s.Url("/p.png"))}));
     },
     "ListAndroid 0"},
    {"ScriptAndFilePictures",
     [](auto& s, auto& p) {
         // Here the ids are acceptable and the picture addresses are not: a script, a file address
         // and an absolute path.
         CatalogueAt(s, p,
                     Catalogue({Entry("a", "com.maker.a", "", "javascript:alert(1)"),
                                Entry("b", "com.maker.b", "", "file:///etc/passwd"),
                                Entry("c", "com.maker.c", "", "/etc/passwd")}));
     },
     "LoadRandomGame: "},
    {"CatalogueRedirectedToAFile",
     [](auto& s, auto& p) {
         // The first address is plain HTTP and passes, so the refusal must come when the redirect
         // is followed. The expected detail omits its first letter to match either capitalisation.
         s.Redirect("/moved.json", "file:///etc/passwd");
         p.url = s.Url("/moved.json");
     },
     "-------------Cannot connect to server", "nsupported protocol"},
    {"CatalogueRedirectedToFtp",
     [](auto& s, auto& p) {
         s.Redirect("/moved.json", "ftp://127.0.0.1/catalogue.json");
         p.url = s.Url("/moved.json");
     },
     "-------------Cannot connect to server", "nsupported protocol"},
    {"PictureRedirectedToAFile",
     [](auto& s, auto& p) {
         // The catalogue itself loads and game "a" is chosen, which the expected line shows; the
         // attempt fails later, at the picture, so no completion line may follow.
         s.Redirect("/p.png", "file:///etc/hostname");
         CatalogueAt(s, p, Catalogue({Entry("a", "com.maker.a", "", s.Url("/p.png"))}));
     },
     "LoadRandomGame: a"},
    {"PictureThatIsNotAPicture",
     [](auto& s, auto& p) {
         // The declared type says PNG while the bytes are HTML, so the refusal has to come from
         // the content and not from the header.
         s.Body("/p.png", "<html>not a picture</html>", "image/png");
         CatalogueAt(s, p, Catalogue({Entry("a", "com.maker.a", "", s.Url("/p.png"))}));
     },
     "LoadRandomGame: a"},
    {"PictureOfAHugeSize",
     [](auto& s, auto& p) {
         std::string png = ShippedPicture();
         // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, highest byte
         // first. With 0 and 1 in the top two, low bytes of 0x0400 would read as 0x00010400, or
         // 66,560.
         png[16] = png[20] = 0;
         png[17] = png[21] = 1;  // 65 536 pixels and more each way, in a file of a few kB
         s.Body("/p.png", png, "image/png");
         CatalogueAt(s, p, Catalogue({Entry("a", "com.maker.a", "", s.Url("/p.png"))}));
     },
     "LoadRandomGame: a"},
    {"CatalogueAsALocalFileAddress", [](auto&, auto& p) { p.url = "file:///etc/passwd"; },
     "-------------Cannot connect to server", "refused"},
    {"CatalogueAboveTheGamesFolder", [](auto&, auto& p) { p.url = "../../etc/passwd"; },
     "-------------Cannot connect to server", "refused"},
};

// Names each test after its case, ending in /NotJson for example, where the default would be a
// bare index.
INSTANTIATE_TEST_SUITE_P(Inputs, PromotionHostile, testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionFixture, StoreLinkThatIsNotHttpsIsNeverOpened) {
    // Only the link's beginning is changed, so the offer still appears as usual; the refusal comes
    // when yes tries to open the page, and the pop-up closes all the same.
    promotion().storeLinkAndroid = "http://play.example/details?id=";
    MoreGames();
    ASSERT_TRUE(promotion().popupShown());
    TapAndSettle("BtnPromoYes");
    EXPECT_TRUE(Opened().empty());
    EXPECT_FALSE(promotion().popupShown());
}

// Bytes this process has read from files and sockets so far.
size_t BytesRead() {
    // On Linux this file holds a name and a number on each line, so it can be read in pairs. rchar
    // counts what read calls returned, including data already cached in memory.
    std::ifstream io("/proc/self/io");
    std::string key;
    size_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// A game folder beside the real one: every asset is the game's own, and promo/ holds a
// catalogue that would offer the maker's games if read whole, padded far over the limit.
struct OversizedShippedCatalogue {
    // Recorded before the constructor body switches the folder, because the destructor needs the
    // original to switch back.
    std::string saved = Assets::Dir();
    // The process id in the name keeps test processes running side by side out of each other's
    // folders.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("promo-limit-test-" + std::to_string(::getpid()));
    OversizedShippedCatalogue(size_t bytes) {
        // promo is made as a real folder and filled with links file by file. Linking it whole
        // would put large.json into the game's own assets.
        std::filesystem::create_directories(dir / "promo");
        for (const auto& entry : std::filesystem::directory_iterator(saved))
            if (entry.path().filename() != "promo")
                std::filesystem::create_directory_symlink(entry.path(),
                                                          dir / entry.path().filename());
        for (const auto& entry : std::filesystem::directory_iterator(saved + "/promo"))
            std::filesystem::create_symlink(entry.path(), dir / "promo" / entry.path().filename());
        std::ifstream in(saved + "/promo/catalogue.json");
        std::string text{std::istreambuf_iterator<char>(in), {}};
        // JSON allows spaces after the final brace, so the padded text still parses if read whole.
        // Size alone is then the reason to refuse it.
        text.resize(bytes, ' ');
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the asset folder is switched to it.
        std::ofstream(dir / "promo" / "large.json", std::ios::binary) << text;
        Assets::SetDir(dir.string());
    }
    // Switches back first, so the assets do not point at a folder being deleted. remove_all
    // deletes symbolic links without following them, which leaves the real assets in place.
    ~OversizedShippedCatalogue() {
        Assets::SetDir(saved);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(PromotionFixture, AShippedCatalogueOverItsLimitIsRefusedWithoutBeingRead) {
    constexpr size_t kBytes = 8u << 20;
    // Guards the premise: if the limit were ever raised to 8 MiB or more, the file would no longer
    // be over it and the checks below would mean nothing.
    ASSERT_LT(promotion().catalogueLimits.maxBytes, kBytes);
    OversizedShippedCatalogue folder(kBytes);
    promotion().url = "promo/large.json";
    // Taken after the folder is built, since building it reads the shipped catalogue and would
    // count towards the total.
    const size_t before = BytesRead();
    Tap("BtnMoreGames");
    Settle();
    // An eighth of the file, 1 MiB, leaves room for whatever else the process reads during these
    // frames while still far below the 8 MiB a full read would add.
    EXPECT_LT(BytesRead() - before, kBytes / 8) << "the catalogue was read";
    EXPECT_FALSE(promotion().popupShown());
    EXPECT_FALSE(promotion().isLoaded);
    EXPECT_TRUE(Logged("-------------Cannot connect to server",
                       "larger than " + std::to_string(promotion().catalogueLimits.maxBytes)));
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 1u) << "MORE GAMES did nothing";
    EXPECT_EQ(opened[0].rfind(kDeveloperPage, 0), 0u) << "opened " << opened[0];
}

TEST(CatalogueRules, PackageIdsAndFileNames) {
    for (const char* good : {"com.maker.game", "a", "A_b.9"})
        EXPECT_TRUE(IsPackageId(good)) << good;
    for (const char* bad : {"", "com.x;y", "com/x", "a b", "a?b=c", "a&b", "é", "a\nb"})
        EXPECT_FALSE(IsPackageId(bad)) << bad;
    // Each of the 151 letters is permitted, so it is the length that is refused here.
    EXPECT_FALSE(IsPackageId(std::string(151, 'a')));
    for (const char* good : {"tower.png", "a-b_c.PNG"}) EXPECT_TRUE(IsPlainFileName(good));
    // Covers an empty name, a path that climbs, a leading dot, a subfolder, an absolute path and a
    // colon: a picture's name must stay a single name within its folder.
    for (const char* bad : {"", "../x.png", ".hidden", "a/b.png", "/etc/passwd", "x:y"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

}  // namespace
