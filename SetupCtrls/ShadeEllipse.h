#pragma once
// The soft ring of a highlight circle: tints the pixels of an image inside the ellipse inscribed
// in its rectangle, strongest on a ring at 0.875 of the half-axes.

#include "Types.h"

class QImage;

// Shades `image` (32 bits per pixel) in place. Every intermediate value is a single-precision
// float; channels round to the nearest integer, halves to even. With `glow` the ring's middle
// band fades to white. Images less than two pixels wide or high are left unchanged.
void ShadeEllipse(QImage& image, float strength, TColor color, bool glow);
