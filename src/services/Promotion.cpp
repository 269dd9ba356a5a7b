/*
 * Offers another game in a pop-up: it loads the catalogue, picks a random Android entry, loads its
 * picture and then shows both. LoadRandomGame drives this; without a catalogue it starts the
 * download, and ParseJson calls it again once the list is there. Files shipped with the game take
 * the same path as downloads, their answers being queued until OnUpdate. A request that ends
 * without a pop-up goes through NoOffer, which calls the waiting callback once and forgets it.
 */
#include "services/Promotion.h"

#include <filesystem>
#include <fstream>

#include "config/Pages.h"
#include "config/Settings.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/UI.h"
#include "services/Catalogue.h"

namespace {
// Catalogue and pictures have separate size limits but share one timeout setting.
HttpLimits LimitsOf(const char* bytesSetting, double fallbackBytes) {
    return {size_t(Settings::GetNumber(bytesSetting, fallbackBytes, 0, 1 << 30)),
            Settings::GetNumber("promotionTimeoutSeconds", 10, 0.1, 600)};
}

// A catalogue under assets/: a relative path of plain names, nothing above the folder.
bool IsShippedPath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // Tests the path piece by piece: "a/b.json" gives "a", then "b.json", then start is 9, past
    // the length of 8, and the loop ends. The <= lets a path ending in a slash have its empty last
    // piece tested too.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (!IsPlainFileName(std::string_view(path).substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

bool ReadShippedFile(const std::string& relative, size_t maxBytes, std::string& out,
                     std::string& error) {
    const std::string path = Assets::Path(relative);
    std::error_code ec;
    // The form with an error code reports a missing file through ec instead of throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path;
        return false;
    }
    // Checked before reading, so an oversized file is never loaded into memory; one of exactly
    // maxBytes is accepted.
    if (size > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

// Keeps the slash, so a file name can be appended directly: "promo/list.json" gives "promo/", and
// "list.json" gives an empty string.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool IsHttps(const std::string& url) {
    return url.rfind("https://", 0) == 0 && IsHttpAddress(url);
}
}  // namespace

void Promotion::OnCreate() {
    // Starts full so that the first request is not held back by the count in LoadRandomGame.
    m_Count = numCountToShow;
    url = Settings::Get("PROMOTION_CATALOGUE");
    catalogueLimits = LimitsOf("promotionCatalogueMaxBytes", 262144);
    pictureLimits = LimitsOf("promotionPictureMaxBytes", 2097152);
    pictureMaxSide = int(Settings::GetNumber("promotionPictureMaxSide", 2048, 1, 16384));
    storeLinkAndroid = Settings::Get("STORE_LINK_ANDROID");
}

void Promotion::OnUpdate() {
    Http::Get().Deliver();
    // Taken out of the member before running, because an answer may call Fetch, which appends to
    // mLocalAnswers and could invalidate the loop. Answers added meanwhile wait for the next
    // update.
    auto answers = std::move(mLocalAnswers);
    mLocalAnswers.clear();
    for (auto& answer : answers) answer();
}

bool Promotion::FromNetwork() const {
    return IsHttpAddress(url);
}

void Promotion::Fetch(const std::string& address, const HttpLimits& limits,
                      std::function<void(bool, std::string, std::string)> done) {
    if (IsHttpAddress(address)) {
        // Tested again when the answer arrives: the callbacks passed as done use a plain this, so
        // they must not run once the component is gone.
        Ref<Promotion> self = this;
        Http::Get().Get(address, limits, [self, done](HttpResult r) {
            if (self) done(r.ok, std::move(r.body), r.error);
        });
        return;
    }
    std::string body, error;
    bool ok = false;
    if (IsShippedPath(address))
        ok = ReadShippedFile(address, limits.maxBytes, body, error);
    else
        error = "refused to fetch '" + address + "': neither http(s) nor a file of the game";
    // Even a refusal or a read error is queued, so for a local address done never runs before
    // Fetch has returned.
    mLocalAnswers.push_back(
        [done, ok, body = std::move(body), error]() mutable { done(ok, std::move(body), error); });
}

void Promotion::LoadJson() {
    CatalogueRoutine();
}

void Promotion::CatalogueRoutine() {
    // Keeps LoadRandomGame from starting a second download while this one is under way.
    mLoading = true;
    Fetch(url, catalogueLimits,
          [this](bool ok, std::string body, std::string error) { OnCatalogue(ok, body, error); });
}

void Promotion::OnCatalogue(bool ok, const std::string& body, const std::string& error) {
    mLoading = false;
    if (!ok) {
        // Leaving this false makes the next LoadRandomGame try the download again.
        isLoaded = false;
        Log::Info("-------------Cannot connect to server (" + error + ")");
        NoOffer();
        return;
    }
    ParseJson(body);
}

void Promotion::ParseJson(const std::string& content) {
    list.clear();
    CatalogueRules rules{Settings::Get("PRODUCT_ID_ANDROID"), Settings::Get("PRODUCT_ID_IOS"),
                         FromNetwork()};
    auto games = ParseCatalogue(content, rules);
    if (!games) {
        isLoaded = false;
        Log::Info("-------------ParseJson error");
        NoOffer();
        return;
    }
    list = std::move(*games);
    // Must be set before LoadRandomGame below, which would otherwise start another download
    // instead of making an offer.
    isLoaded = true;
    Log::Info("ParseJson " + std::to_string(list.size()));
    Log::Info("ListAndroid " + std::to_string(ListAndroidGames().size()));
    Log::Info("ListIOS " + std::to_string(ListIOSGames().size()));
    LoadRandomGame();
}

void Promotion::LoadRandomGame(std::function<void()> noOffer) {
    // Replaced only by a real callback: ParseJson calls without one, and the callback of the
    // request that started the download must stay in place.
    if (noOffer) mNoOffer = std::move(noOffer);
    if (!isLoaded) {
        if (!mLoading) CatalogueRoutine();
        return;
    }
    if (mPictureLoading) return;  // the offer on its way answers this request too
    // Lets one request in numCountToShow through. With 3, the count starts at 3 and the first
    // request raises it to 4 and passes; after the reset the next two reach 1 and 2 and are turned
    // away, and the one after that reaches 3 and passes.
    if (++m_Count < numCountToShow) return NoOffer();
    m_Count = 0;
    const GamePromo* game = RandomGame();
    hasCurrentGame = game != nullptr;
    if (!game) return NoOffer();
    // Copied, because game points into list, which a later ParseJson clears while the picture or
    // the pop-up may still need the entry.
    currentGame = *game;
    Log::Info("LoadRandomGame: " + currentGame.name);
    PictureRoutine(currentGame);
}

// Returns null when no entry has an Android id. The result points into list and is good only until
// that changes.
const GamePromo* Promotion::RandomGame() const {
    const auto android = ListAndroidGames();
    if (android.empty()) return nullptr;
    return android[size_t(Random::Range(0, int(android.size())))];
}

std::vector<const GamePromo*> Promotion::ListAndroidGames() const {
    std::vector<const GamePromo*> found;
    for (const GamePromo& g : list)
        if (g.IsAndroidAvailable()) found.push_back(&g);
    return found;
}

std::vector<const GamePromo*> Promotion::ListIOSGames() const {
    std::vector<const GamePromo*> found;
    for (const GamePromo& g : list)
        if (g.IsIOSAvailable()) found.push_back(&g);
    return found;
}

void Promotion::PictureRoutine(const GamePromo& game) {
    std::string address =
        screenType == ScreenType::Landscape ? game.imageLandscapeURL : game.imagePortraitURL;
    if (address.empty()) return NoOffer();  // none that may be fetched: no pop-up this time
    // Pictures of a shipped catalogue are named relative to its folder: beside "promo/list.json",
    // "a.png" becomes "promo/a.png".
    if (!FromNetwork()) address = FolderOf(url) + address;
    mPictureLoading = true;
    Fetch(address, pictureLimits, [this, address](bool ok, std::string bytes, std::string) {
        OnPicture(address, ok, std::move(bytes));
    });
}

void Promotion::OnPicture(const std::string& address, bool ok, std::string bytes) {
    // Cleared before any of the outcomes below, since LoadRandomGame ignores requests while it is
    // set.
    mPictureLoading = false;
    if (!ok) return NoOffer();
    const Sprite* picture = Sprites::FromPicture(address, std::move(bytes), pictureMaxSide);
    if (!picture) return NoOffer();  // not a picture we can show: like a failed download
    Log::Info("IELoadGame Completed");
    if (image) image->sprite = picture;
    if (txtName) txtName->text = currentGame.name;
    PromptPopup();
}

void Promotion::NoOffer() {
    // The member is emptied before the call, so a callback that makes a new request can store its
    // own without having it wiped afterwards.
    auto answer = std::move(mNoOffer);
    mNoOffer = nullptr;
    if (answer) answer();
}

bool Promotion::popupShown() const {
    return popupCanvasGroup && popupCanvasGroup->gameObject().activeSelf();
}

void Promotion::PromptPopup() {
    if (!isLoaded || !popupCanvasGroup) return NoOffer();
    // The request has been met with a pop-up, so its callback is dropped uncalled.
    mNoOffer = nullptr;
    popupCanvasGroup->gameObject().SetActive(true);
    AddButtonListeners();
}

void Promotion::HidePopup() {
    if (popupCanvasGroup) popupCanvasGroup->gameObject().SetActive(false);
    RemoveButtonListener();
}

std::string Promotion::StorePage(const GamePromo& game) const {
    if (!IsPackageId(game.androidID)) return "";
    const std::string page = storeLinkAndroid + game.androidID;
    return IsHttps(page) ? page : "";
}

// Serves both the play and the yes button. The pop-up closes even when no page could be opened.
void Promotion::OnClickedYes() {
    if (hasCurrentGame) {
        const std::string page = StorePage(currentGame);
        if (page.empty())
            Log::Warning("No store page may be opened for " + currentGame.name);
        else
            OpenPage(page);
    }
    HidePopup();
}

void Promotion::OnClickedNo() {
    HidePopup();
}

void Promotion::AddButtonListeners() {
    RemoveButtonListener();  // a second prompt must not double them
    if (btnPlay) mListeners[0] = btnPlay->onClick.AddListener([this] { OnClickedYes(); });
    if (btnYes) mListeners[1] = btnYes->onClick.AddListener([this] { OnClickedYes(); });
    if (btnNo) mListeners[2] = btnNo->onClick.AddListener([this] { OnClickedNo(); });
}

void Promotion::RemoveButtonListener() {
    // The order must match the slots filled in AddButtonListeners: play, yes, no. A slot of 0
    // means that no listener is registered, so calling this twice does no harm.
    UIButton* buttons[3] = {btnPlay.get(), btnYes.get(), btnNo.get()};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i] && mListeners[i]) buttons[i]->onClick.RemoveListener(mListeners[i]);
        mListeners[i] = 0;
    }
}
