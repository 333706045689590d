#pragma once
// Shared vocabulary of the components: colours in the classic 0x00BBGGRR layout.

#include <QColor>
#include <cstdint>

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
