// What the shop asks of the game around it. The shop sits below the session and the
// interface, so it reaches them only through this port, which the scene plugs in.
#pragma once

#include <functional>
#include <string>

#include "config/Enums.h"

class ShopSession {
  public:
    virtual ~ShopSession() = default;

    virtual int Coin() const = 0;       // the coin balance in memory
    virtual int BestScore() const = 0;  // the best score so far
    // Adds to the balance (negative when a price is paid); the session stores it and
    // updates every coin label, the shop's included.
    virtual void AddCoin(int amount) = 0;
    // The shop opens over the single-player menu (the run waits) and closes back to it.
    virtual void ShopOpened() = 0;
    virtual void ShopClosed() = 0;
    // The thrower puts on the stored skin at once.
    virtual void ApplySkin() = 0;
    // The thrower is set up again: the stored bow's spear kind and the stored helmet.
    virtual void ReInitThrower() = 0;
    // The message box, with an optional confirm action.
    virtual void Message(const std::string& text, std::function<void()> confirm = {}) = 0;
    virtual void PlaySound(SoundType type) = 0;
    // Analytics of a buy paid in coins ("BuySkin", "BuyArrow", ...).
    virtual void ReportBuy(const std::string& event, const std::string& item) = 0;
};
