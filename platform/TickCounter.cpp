#include "TickCounter.h"

#include <QElapsedTimer>

namespace TickCounter {

namespace {

// Like a machine that has been up for a while: a tick of zero is never a meaningful start.
constexpr std::uint64_t kOffset = 1000000;

std::function<std::uint32_t()>& source()
{
    static std::function<std::uint32_t()> s;
    return s;
}

} // namespace

std::uint32_t now()
{
    if (const auto& s = source())
        return s();
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<std::uint32_t>(kOffset + static_cast<std::uint64_t>(clock.elapsed()));
}

void setSource(std::function<std::uint32_t()> s)
{
    source() = std::move(s);
}

} // namespace TickCounter
