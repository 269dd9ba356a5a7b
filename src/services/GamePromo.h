// One of the maker's other games, as the promotion catalogue lists it.
#pragma once

#include <string>

class GamePromo {
  public:
    std::string name;
    std::string androidID;  // its package id on the Android store, or empty
    std::string iosID;      // its id on the iOS store, or empty
    std::string imageLandscapeURL;
    std::string imagePortraitURL;

    bool IsAndroidAvailable() const { return !androidID.empty(); }
    bool IsIOSAvailable() const { return !iosID.empty(); }
};
