#pragma once
// Shared vocabulary of the components: colours in the classic 0x00BBGGRR layout,
// event callbacks, anchor sets.

#include <QColor>
#include <QMetaType>
#include <cstdint>
#include <functional>

class QObject;

// Red in the lowest byte, then green, then blue; the high bit marks a system colour index.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSystemFlag = 0x80000000;
inline constexpr TColor clWindow = 0x80000005;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clBtnFace = 0x8000000F;

// Resolves system colours to fixed values so that pictures do not depend on the desktop theme.
QColor toQColor(TColor c);
TColor fromQColor(const QColor& c);

// A notification bound to a handler of another object; the sender is its only argument.
using TNotifyEvent = std::function<void(QObject* sender)>;

// Up-down "changing" event: runs before every change of the position.
enum class TUpDownDirection : std::uint8_t { updNone, updUp, updDown };
using TUDChangingEvent =
    std::function<void(QObject* sender, bool& allowChange, std::int16_t newValue, TUpDownDirection direction)>;

// Key-down event: virtual key code (in/out) and shift state (unused by this program).
using TKeyEvent = std::function<void(QObject* sender, std::uint16_t& key, Qt::KeyboardModifiers shift)>;

// Invoke a handler (if any); an exception escaping it goes to the application's error report
// instead of unwinding through Qt's event loop.
void invokeGuarded(const TNotifyEvent& handler, QObject* sender);

Q_DECLARE_METATYPE(TNotifyEvent)
Q_DECLARE_METATYPE(TUDChangingEvent)
Q_DECLARE_METATYPE(TKeyEvent)
