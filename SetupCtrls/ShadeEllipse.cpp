#include "ShadeEllipse.h"

#include <QImage>

#include <algorithm>
#include <cmath>

// Fused multiply-adds would skip the rounding of intermediate products that the shading relies on.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace {

constexpr double kInnerRadiusSquared = 0.5929; // 0.77 squared
constexpr float kInnerWeight = 0.16f;
constexpr float kRingRadius = 0.875f;

int blend(int component, float keep, int tint, float a)
{
    const float mixed = float(component) * keep + float(tint) * a;
    return std::clamp(int(std::nearbyint(mixed)), 0, 255);
}

} // namespace

void ShadeEllipse(QImage& image, float strength, TColor color, bool glow)
{
    const int maxX = image.width() - 1;
    const int maxY = image.height() - 1;
    // A one-pixel side would divide by zero; nothing sensible to draw there.
    if (maxX < 1 || maxY < 1 || image.depth() != 32)
        return;

    const int tintR = int(color & 0xFF);
    const int tintG = int((color >> 8) & 0xFF);
    const int tintB = int((color >> 16) & 0xFF);

    const float sx = 2.0f / float(maxX);
    const float sy = 2.0f / float(maxY);
    for (int y = 0; y <= maxY; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float ny = float(y) * sy - 1.0f;
        const float ny2 = ny * ny;
        for (int x = 0; x <= maxX; ++x) {
            const float nx = float(x) * sx - 1.0f;
            const float nx2 = nx * nx;
            const float d = nx2 + ny2;
            if (d >= 1.0f)
                continue;

            QRgb pixel = line[x];
            float w = kInnerWeight;
            if (d >= kInnerRadiusSquared) {
                const float r = std::sqrt(d);
                const float off = std::fabs(r - kRingRadius);
                w = 1.0f - 8.0f * off;
                if (glow) {
                    w = 2.0f * w;
                    if (w > 1.0f) {
                        pixel = qRgba(255, 255, 255, qAlpha(pixel));
                        w = 2.0f - w;
                    }
                }
            }
            const float a = w * strength;
            const float keep = 1.0f - a;
            line[x] = qRgba(blend(qRed(pixel), keep, tintR, a), blend(qGreen(pixel), keep, tintG, a),
                            blend(qBlue(pixel), keep, tintB, a), qAlpha(pixel));
        }
    }
}
