// The game's web pages (its store page, the maker's social pages and games): opened in the
// player's browser, and when that cannot be done (no browser, no handler for the address) the
// player is told so in the scene's message box instead of the tap doing nothing.
#pragma once

#include <string>

#include "config/Port.h"

inline constexpr const char* kCouldNotOpenPage = "Could not open the page";

// The scene's message box, as folders below the interface reach it.
class MessageBoxPort : public Pluggable<MessageBoxPort> {
  public:
    virtual ~MessageBoxPort() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

// True when the page was handed to the browser.
bool OpenPage(const std::string& address);
