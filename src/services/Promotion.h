// The maker's other games, offered inside this one: the catalogue is fetched (from the
// network, or the file shipped with the game), this game is left out, and at every third
// request a random other game's picture is fetched and shown in a pop-up whose yes and play
// buttons open that game's store page. Created on first use and kept across scene loads; the
// title scene hands it the pop-up it shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Http.h"
#include "platform/Object.h"
#include "platform/Singleton.h"
#include "services/GamePromo.h"

class CanvasGroup;
class UIButton;
class UIImage;
class UIText;

enum class ScreenType : int32_t { Landscape = 0, Portrait = 1 };

class Promotion : public Component, public Singleton<Promotion> {
  public:
    static Promotion* Instance() { return FindOrMake(); }
    std::string url;  // the catalogue: an http(s) address or a file under assets/
    // Settings, read when it is created: how much and how long a fetch may take, how large a
    // picture may be, and the Android store's link prefix (only https pages are opened).
    HttpLimits catalogueLimits, pictureLimits;
    int pictureMaxSide = 2048;
    std::string storeLinkAndroid;
    ScreenType screenType = ScreenType::Landscape;
    int numCountToShow = 3;
    bool isLoaded = false;
    Ref<CanvasGroup> popupCanvasGroup;
    Ref<UIImage> image;
    Ref<UIButton> btnPlay, btnYes, btnNo;
    Ref<UIText> txtName;  // the offered game's name
    std::vector<GamePromo> list;
    GamePromo currentGame;
    bool hasCurrentGame = false;

    void OnCreate() override;
    // Answers of fetches reach the game here, once a frame.
    void OnUpdate() override;

    void LoadJson();
    // One request for an offer. When it ends without one (every third request offers, the
    // catalogue or the picture could not be had, no game to offer), noOffer runs, once, on a
    // later frame if a fetch had to be waited for.
    void LoadRandomGame(std::function<void()> noOffer = {});
    void PromptPopup();
    void HidePopup();
    void OnClickedYes();
    void OnClickedNo();
    void ParseJson(const std::string& content);
    const GamePromo* RandomGame() const;
    std::vector<const GamePromo*> ListAndroidGames() const;
    std::vector<const GamePromo*> ListIOSGames() const;
    void AddButtonListeners();
    void RemoveButtonListener();

    // A catalogue is being fetched, or a picture for a pop-up: an offer may still come.
    bool busy() const { return mLoading || mPictureLoading; }
    bool popupShown() const;
    int requestCount() const { return m_Count; }
    // The store page that yes opens for this game, or "" when none may be opened (only https
    // pages of a package id).
    std::string StorePage(const GamePromo& game) const;

  private:
    void CatalogueRoutine();
    void PictureRoutine(const GamePromo& game);
    void OnCatalogue(bool ok, const std::string& body, const std::string& error);
    void OnPicture(const std::string& address, bool ok, std::string bytes);
    bool FromNetwork() const;
    // The request waiting for an offer got none.
    void NoOffer();
    // Fetches over HTTP, or reads a file of the shipped catalogue's folder; done runs on a
    // later frame either way.
    void Fetch(const std::string& address, const HttpLimits& limits,
               std::function<void(bool, std::string, std::string)> done);

    int m_Count = 0;
    bool mLoading = false;
    bool mPictureLoading = false;
    int mListeners[3] = {0, 0, 0};
    std::vector<std::function<void()>> mLocalAnswers;
    std::function<void()> mNoOffer;
};
