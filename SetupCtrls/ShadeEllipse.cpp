#include "ShadeEllipse.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Rounds to nearest, halves to even, as nearbyint does in the default rounding mode, without
// the library call: adding and taking away 1.5 * 2^23 leaves the float rounded to an integer.
int roundHalfEven(float v)
{
    constexpr float kMagic = 12582912.0f;
    if (std::fabs(v) < 4194304.0f) {
        const float shifted = v + kMagic; // IEEE arithmetic: not folded away without -ffast-math
        return int(shifted - kMagic);
    }
    return int(std::nearbyint(v));
}

int blend(int component, float keep, int tint, float a)
{
    const float mixed = float(component) * keep + float(tint) * a;
    return std::clamp(roundHalfEven(mixed), 0, 255);
}

// A pixel's weight depends only on its place and the image's size (and the glow), so each size's
// map is computed once. Per row, only the span inside the ellipse is kept.
struct WeightMap {
    int maxX = 0;
    int maxY = 0;
    bool glow = false;
    std::vector<int> first, last; // per row: inside columns first..last (empty if first > last)
    std::vector<float> weight;    // per pixel of the spans, row after row
    std::vector<char> white;      // glow only: the colour is replaced by white first
};

// Appends row y's span to `map`.
void addRow(WeightMap& map, int y)
{
    const int maxX = map.maxX;
    const float sx = 2.0f / float(maxX);
    const float sy = 2.0f / float(map.maxY);
    const float ny = float(y) * sy - 1.0f;
    const float ny2 = ny * ny;
    int first = maxX + 1, last = -1;
    for (int x = 0; x <= maxX; ++x) {
        const float nx = float(x) * sx - 1.0f;
        const float nx2 = nx * nx;
        const float d = nx2 + ny2;
        if (d >= 1.0f) {
            if (last >= 0)
                break; // the ellipse is convex: the span has ended
            continue;
        }
        if (first > maxX)
            first = x;
        last = x;
        float w = kInnerWeight;
        bool white = false;
        if (d >= kInnerRadiusSquared) {
            const float r = std::sqrt(d);
            const float off = std::fabs(r - kRingRadius);
            w = 1.0f - 8.0f * off;
            if (map.glow) {
                w = 2.0f * w;
                if (w > 1.0f) {
                    white = true;
                    w = 2.0f - w;
                }
            }
        }
        map.weight.push_back(w);
        if (map.glow)
            map.white.push_back(white);
    }
    map.first.push_back(first);
    map.last.push_back(last);
}

std::unique_ptr<WeightMap> buildMap(int maxX, int maxY, bool glow)
{
    auto map = std::make_unique<WeightMap>();
    map->maxX = maxX;
    map->maxY = maxY;
    map->glow = glow;
    for (int y = 0; y <= maxY; ++y)
        addRow(*map, y);
    return map;
}

// The inner disc has one weight: its pixels take their channels from tables made once per call.
struct InnerTables {
    float strength;
    TColor color;
    std::uint8_t r[256], g[256], b[256];
};

void fillTables(InnerTables& t, float strength, int tintR, int tintG, int tintB)
{
    t.strength = strength;
    const float a = kInnerWeight * strength;
    const float keep = 1.0f - a;
    for (int c = 0; c < 256; ++c) {
        t.r[c] = std::uint8_t(blend(c, keep, tintR, a));
        t.g[c] = std::uint8_t(blend(c, keep, tintG, a));
        t.b[c] = std::uint8_t(blend(c, keep, tintB, a));
    }
}

#if defined(__SSE2__)
// The three channels of a ring pixel at once. Each lane does the scalar blend's single-precision
// multiplies and add in the same order, so the results are the same bits; the conversion rounds
// halves to even (the default rounding mode) and the packing clamps to 0..255.
QRgb blendPixel(QRgb pixel, float keep, float a, __m128 tint)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(int(pixel));
    const __m128 channels = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
    const __m128 mixed = _mm_add_ps(_mm_mul_ps(channels, _mm_set1_ps(keep)), _mm_mul_ps(tint, _mm_set1_ps(a)));
    const __m128i rounded = _mm_cvtps_epi32(mixed);
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(rounded, zero), zero);
    return (QRgb(_mm_cvtsi128_si32(packed)) & 0x00FFFFFFu) | (pixel & 0xFF000000u);
}
#endif

// Shades the span of `map`'s row `y` from weight index `at` on; returns the index after it.
std::size_t shadeSpan(QRgb* line, const WeightMap& map, int y, std::size_t at, float strength, int tintR,
                      int tintG, int tintB, const InnerTables& inner)
{
#if defined(__SSE2__)
    // Lanes in memory order of a 32-bit pixel: blue, green, red, alpha.
    const __m128 tint = _mm_setr_ps(float(tintB), float(tintG), float(tintR), 0.0f);
#endif
    for (int x = map.first[y]; x <= map.last[y]; ++x, ++at) {
        QRgb pixel = line[x];
        if (map.glow && map.white[at])
            pixel = qRgba(255, 255, 255, qAlpha(pixel));
        const float w = map.weight[at];
        if (w == kInnerWeight) {
            line[x] =
                qRgba(inner.r[qRed(pixel)], inner.g[qGreen(pixel)], inner.b[qBlue(pixel)], qAlpha(pixel));
            continue;
        }
        const float a = w * strength;
        const float keep = 1.0f - a;
#if defined(__SSE2__)
        line[x] = blendPixel(pixel, keep, a, tint);
#else
        line[x] = qRgba(blend(qRed(pixel), keep, tintR, a), blend(qGreen(pixel), keep, tintG, a),
                        blend(qBlue(pixel), keep, tintB, a), qAlpha(pixel));
#endif
    }
    return at;
}

// Each kind of circle uses a few strengths of one tint: the tables are kept per pair.
const InnerTables& innerTables(float strength, TColor color)
{
    constexpr std::size_t kMaxTables = 16;
    static std::vector<std::unique_ptr<InnerTables>> tables;
    for (const auto& t : tables) {
        // Bitwise equal strengths give equal results; a NaN strength never matches, so is rebuilt.
        if (t->strength == strength && t->color == color)
            return *t;
    }
    if (tables.size() >= kMaxTables)
        tables.erase(tables.begin());
    auto t = std::make_unique<InnerTables>();
    t->color = color;
    fillTables(*t, strength, int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    tables.push_back(std::move(t));
    return *tables.back();
}

const WeightMap& weightMap(int maxX, int maxY, bool glow)
{
    // A few sizes serve all circles of a form; the bound keeps odd callers from hoarding memory.
    constexpr std::size_t kMaxMaps = 32;
    static std::vector<std::unique_ptr<WeightMap>> maps;
    for (const auto& map : maps) {
        if (map->maxX == maxX && map->maxY == maxY && map->glow == glow)
            return *map;
    }
    if (maps.size() >= kMaxMaps)
        maps.erase(maps.begin());
    maps.push_back(buildMap(maxX, maxY, glow));
    return *maps.back();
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

    const InnerTables& inner = innerTables(strength, color);

    // Large images are shaded row by row rather than kept in the cache.
    constexpr qint64 kMaxCachedPixels = 256 * 256;
    if (qint64(maxX + 1) * (maxY + 1) > kMaxCachedPixels) {
        WeightMap row;
        row.maxX = maxX;
        row.maxY = maxY;
        row.glow = glow;
        for (int y = 0; y <= maxY; ++y) {
            row.first.clear();
            row.last.clear();
            row.weight.clear();
            row.white.clear();
            addRow(row, y);
            // The row map holds this single row, as its row 0.
            shadeSpan(reinterpret_cast<QRgb*>(image.scanLine(y)), row, 0, 0, strength, tintR, tintG, tintB,
                      inner);
        }
        return;
    }
    const WeightMap& map = weightMap(maxX, maxY, glow);
    std::size_t at = 0;
    for (int y = 0; y <= maxY; ++y)
        at = shadeSpan(reinterpret_cast<QRgb*>(image.scanLine(y)), map, y, at, strength, tintR, tintG, tintB,
                       inner);
}
