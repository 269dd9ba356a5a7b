// What a web address may be before the game fetches or opens it.
#pragma once

#include <string_view>

// An http:// or https:// address (either case) with something after the scheme and no
// blank or control character in it.
bool IsHttpAddress(std::string_view url);
