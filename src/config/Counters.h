// Coins, score and level are counters that only ever grow by small steps, yet a save or the
// command line may hold anything: they are kept within 0 … kMax so no sum can overflow.
#pragma once

#include <string_view>

namespace Counters {
constexpr int kMax = 2'000'000'000;

// value held within 0 … kMax.
int Clamp(long long value);
// a + b held within 0 … kMax.
int Add(int a, int b);
// The stored counter within 0 … kMax; a stored value outside is written back clamped, with
// a warning.
int Load(std::string_view key);
}  // namespace Counters
