/*
 * Composites 32-bit ARGB images with straight alpha into a target in memory. Draw takes an origin
 * and the device step per texel along each image axis. Unit axes lead to clipped row copies
 * through BlendRow; other axes are inverted, and each covered pixel is looked up with Sample and
 * blended with Over. BlendRow handles four pixels at a time where SSE2 is available and finishes
 * with the scalar functions, so both versions must keep giving the same results.
 */
#include "backends/sdl/SoftwareBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Quorvane::SoftwareBlit {
namespace {

// x / 255, rounded, for x ≤ 255 · 255.
inline uint32_t Div255(uint32_t x) {
    // The 128 rounds to nearest: 127 gives 0 and 128 gives 1. The top of the range, 65025, gives
    // exactly 255.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Scales each channel by the matching one of the colour, treating 255 as one: an alpha of 128
// under a colour alpha of 128 becomes 64.
inline uint32_t Modulate(uint32_t p, SDL_Color c) {
    const uint32_t a = Div255((p >> 24) * c.a), r = Div255(((p >> 16) & 0xff) * c.r);
    const uint32_t g = Div255(((p >> 8) & 0xff) * c.g), b = Div255((p & 0xff) * c.b);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Only the opacity of a white colour, which is how fading pictures are drawn.
inline uint32_t Fade(uint32_t p, uint8_t alpha) {
    return (Div255((p >> 24) * alpha) << 24) | (p & 0x00ffffffu);
}

// Uses the formula of SDL_BLENDMODE_BLEND. A red of 200 at alpha 128 over 100 gives (200 · 128 +
// 100 · 127) / 255 = 150. The two early returns give what the full formula would, only faster.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    const uint32_t na = 255 - a;
    auto mix = [&](int shift) {
        return Div255(((src >> shift) & 0xff) * a + ((dst >> shift) & 0xff) * na) << shift;
    };
    const uint32_t alpha = a + Div255((dst >> 24) * na);
    return (alpha << 24) | mix(16) | mix(8) | mix(0);
}

#ifdef __SSE2__
// Four pixels at once: the same arithmetic as Modulate and Over, on 16-bit lanes.
inline __m128i Div255x8(__m128i x) {
    // The largest input, 65025, becomes 65153 here and 65407 after the second addition, so
    // unsigned 16-bit lanes do not overflow.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Blends two pixels widened to 16-bit lanes in the order blue, green, red, alpha. The source alpha
// is copied to all lanes before its own lane is set to 255, so that the original value remains the
// weight.
inline __m128i BlendHalf(__m128i s, __m128i d, __m128i mod, bool modulate) {
    if (modulate) s = Div255x8(_mm_mullo_epi16(s, mod));
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    // the alpha lane blends 255 over the target's alpha: a + dst·(1 − a)
    s = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The weights a and na add up to 255, so the sum stays within 65025, the range Div255x8 can
    // take.
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, na)));
}
#endif

void BlendRow(uint32_t* dst, const uint32_t* src, int count, SDL_Color color, bool opaque) {
    const bool white = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    // The copy ignores alpha, so opaque may be set only for images whose every pixel has alpha
    // 255.
    if (opaque && white) {
        std::memcpy(dst, src, static_cast<std::size_t>(count) * 4);
        return;
    }
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    // The arguments go from the highest lane to the lowest, which matches the byte order of ARGB
    // words after unpacking.
    const __m128i mod = _mm_set_epi16(color.a, color.r, color.g, color.b, color.a, color.r, color.g, color.b);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const int alphaBits = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), zero));
        // Holds for any colour, since modulation cannot raise an alpha of 0. The shortcut for
        // solid pixels needs white, because another colour would still change them.
        if (alphaBits == 0xffff) continue;  // four clear pixels
        if (white && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);  // four solid pixels
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = BlendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod, !white);
        const __m128i hi = BlendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod, !white);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // Takes what is left after the groups of four, two pixels of a row of ten, or the whole row
    // without SSE2.
    for (; i < count; ++i) dst[i] = Over(white ? src[i] : Modulate(src[i], color), dst[i]);
}

// One row of source texels, read at fixed-point positions (16.16) with bilinear weights.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {  // f in 0..256
    // Two channels are blended in one word. The weights add up to 256, so a channel reaches at
    // most 255 · 256 = 65280 and cannot spill into its neighbour. Values 100 and 200 with f = 64
    // give 125.
    const uint32_t rb = ((a & 0x00ff00ffu) * (256 - f) + (b & 0x00ff00ffu) * f) >> 8;
    const uint32_t ag = ((a >> 8) & 0x00ff00ffu) * (256 - f) + ((b >> 8) & 0x00ff00ffu) * f;
    return (rb & 0x00ff00ffu) | (ag & 0xff00ff00u);
}

inline uint32_t Sample(const Image& image, int32_t u, int32_t v) {
    // texel centres sit at half coordinates
    u -= 1 << 15;
    // After the shift, a position of 2.75 becomes 2.25: texel 2 with a quarter of texel 3, so a
    // weight of 64.
    v -= 1 << 15;
    const int x0 = std::clamp(u >> 16, 0, image.width - 1), y0 = std::clamp(v >> 16, 0, image.height - 1);
    const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
    // Left of the first texel's centre the border texel is used alone. Without this test, -0.25
    // would leave a fraction of 192 and mix in texel 1. At the far edge x1 equals x0, which has
    // the same effect.
    const uint32_t fx = u < 0 ? 0 : static_cast<uint32_t>((u >> 8) & 0xff);
    const uint32_t fy = v < 0 ? 0 : static_cast<uint32_t>((v >> 8) & 0xff);
    const uint32_t* r0 = image.pixels + static_cast<std::ptrdiff_t>(y0) * image.stride;
    const uint32_t* r1 = image.pixels + static_cast<std::ptrdiff_t>(y1) * image.stride;
    const uint32_t a = r0[x0], b = r0[x1], c = r1[x0], d = r1[x1];
    if (((a | b | c | d) >> 24) == 0) return 0;  // the clear margins of most pictures
    if (a == b && a == c && a == d) return a;    // and their flat insides
    return Lerp(Lerp(a, b, fx), Lerp(c, d, fx), fy);
}

// Narrows [lo, hi] to the x where a + b·x lies in [min, max).
void Clip(double a, double b, double min, double max, double& lo, double& hi) {
    if (std::fabs(b) < 1e-12) {
        // The value is constant along the row, so a row outside the range is emptied by putting hi
        // below lo.
        if (a < min || a >= max) hi = lo - 1;
        return;
    }
    double x0 = (min - a) / b, x1 = (max - a) / b;
    // A negative b, as in a mirrored picture, yields the two limits in reverse order.
    if (x0 > x1) std::swap(x0, x1);
    lo = std::max(lo, x0);
    hi = std::min(hi, x1);
}

}  // namespace

void Draw(const Target& target, const Image& image, Vec2 origin, Vec2 axisU, Vec2 axisV, SDL_Color color) {
    if (image.width <= 0 || image.height <= 0 || color.a == 0) return;
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);

    // Upright at its own size: a straight copy of rows, at the nearest whole pixel.
    if (axisU == Vec2{1, 0} && axisV == Vec2{0, 1}) {
        const int x0 = static_cast<int>(std::lround(origin.x)), y0 = static_cast<int>(std::lround(origin.y));
        // Clips to the target; left - x0 then skips the source columns that were cut off. An image
        // 20 wide at x0 = -5 fills pixels 0 to 14, starting from texel 5.
        const int left = std::max(0, x0), right = std::min(target.width, x0 + image.width);
        const int top = std::max(0, y0), bottom = std::min(target.height, y0 + image.height);
        for (int y = top; y < bottom; ++y)
            BlendRow(target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + left,
                     image.pixels + static_cast<std::ptrdiff_t>(y - y0) * image.stride + (left - x0),
                     right - left, color, image.opaque);
        return;
    }

    const double det = static_cast<double>(axisU.x) * axisV.y - static_cast<double>(axisV.x) * axisU.y;
    // Parallel or zero-length axes cover no area and have no inverse.
    if (std::fabs(det) < 1e-9) return;
    // texel = inverse · (pixel − origin)
    const double iux = axisV.y / det, iuy = -axisV.x / det, ivx = -axisU.y / det, ivy = axisU.x / det;
    const Vec2 corners[] = {origin, origin + axisU * w, origin + axisV * h, origin + axisU * w + axisV * h};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // The corners' bounding box limits the rows; the two Clip calls below then find the exact span
    // within each row.
    const int top = std::max(0, static_cast<int>(std::floor(minY)));
    const int bottom = std::min(target.height, static_cast<int>(std::ceil(maxY)));
    const bool whiteRgb = color.r == 255 && color.g == 255 && color.b == 255;
    const bool white = whiteRgb && color.a == 255;
    for (int y = top; y < bottom; ++y) {
        const double py = y + 0.5 - origin.y;
        // u and v along the row, as functions of the pixel centre x + 0.5
        const double u0 = iux * (0.5 - origin.x) + iuy * py, v0 = ivx * (0.5 - origin.x) + ivy * py;
        double lo = std::max(0.0, std::floor(static_cast<double>(minX)));
        double hi = std::min(static_cast<double>(target.width - 1), std::ceil(static_cast<double>(maxX)));
        Clip(u0, iux, 0, w, lo, hi);
        Clip(v0, ivx, 0, h, lo, hi);
        const int x0 = static_cast<int>(std::ceil(lo)), x1 = static_cast<int>(std::floor(hi));
        if (x0 > x1) continue;
        // The start is computed afresh for every row, so the rounding of du and dv adds up along
        // one row only: at most about 0.015 texel over 2000 pixels. Sample clamps its reads, which
        // absorbs a small overshoot at the edge. In 16.16, an int32_t holds positions below 32768
        // texels.
        int32_t u = static_cast<int32_t>(std::lround((u0 + iux * x0) * 65536.0));
        int32_t v = static_cast<int32_t>(std::lround((v0 + ivx * x0) * 65536.0));
        const int32_t du = static_cast<int32_t>(std::lround(iux * 65536.0));
        const int32_t dv = static_cast<int32_t>(std::lround(ivx * 65536.0));
        uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        for (int x = x0; x <= x1; ++x, u += du, v += dv) {
            const uint32_t texel = Sample(image, u, v);
            if (!(texel >> 24)) continue;
            // Takes the cheapest step that gives the right result: nothing for opaque white, only
            // the alpha for faded white, all four channels otherwise.
            row[x] = Over(white ? texel : whiteRgb ? Fade(texel, color.a) : Modulate(texel, color), row[x]);
        }
    }
}

}  // namespace Quorvane::SoftwareBlit
