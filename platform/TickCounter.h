#pragma once
// The system's millisecond tick counter: 32 bits, wrapping about every 49.7 days.

#include <cstdint>
#include <functional>

namespace TickCounter {
std::uint32_t now();
// Replaces the source (tests); an empty function restores the monotonic clock.
void setSource(std::function<std::uint32_t()> source);
// Milliseconds from `start` to `now`, correct across the wrap.
inline std::uint32_t elapsed(std::uint32_t start, std::uint32_t now)
{
    return now - start;
}
} // namespace TickCounter
