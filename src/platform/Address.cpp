/*
 * Judges a web address by its text alone, without looking anything up.
 */
#include "platform/Address.h"

#include <algorithm>
#include <cctype>

namespace {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               // tolower is undefined for negative values, so a char with its top bit set must
               // become unsigned first.
               return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
           });
}
}  // namespace

bool IsHttpAddress(std::string_view url) {
    const size_t scheme = StartsWithNoCase(url, "https://")  ? 8
                          : StartsWithNoCase(url, "http://") ? 7
                                                             : 0;
    return scheme > 0 && url.size() > scheme && std::none_of(url.begin(), url.end(), [](char c) {
               return (unsigned char)c <= ' ' || c == 0x7f;
           });
}
