// The folder the game keeps its save, log and analytics in, and the names of those files.
#pragma once

#include <string>

class AssetJson;

// The file a setting names in the data folder. It must be a plain file name, so that nothing
// outside the folder is ever written, moved or set aside; any other name is refused with a
// log line and `fallback` is used.
std::string DataFileName(const AssetJson& settings, const char* key, const char* fallback);

// Makes the data folder if need be. Empty when the game can keep its files there, or play on
// from the save `saveName` it holds; otherwise what is wrong with it.
std::string DataFolderProblem(const std::string& dir, const std::string& saveName);
