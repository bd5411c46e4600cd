/*
 * Turns an SDL surface into a PNG in three steps: convert it to 32-bit ARGB, copy it row by row
 * into a cairo image with premultiplied alpha, and let cairo write the file. Both sides then hold
 * a pixel as one native-endian 32-bit word with alpha on top, so whole words can be copied.
 */
#include "backends/sdl/PngFile.h"

#include <cairo.h>

#include "backends/sdl/SvgPictures.h"

namespace Quorvane {

bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    if (!surface) {
        error = "no frame";
        return false;
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        error = SDL_GetError();
        return false;
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    // On failure cairo returns an error surface rather than null, so the status is what to test,
    // and the surface is destroyed even then.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(image));
        cairo_surface_destroy(image);
        return false;
    }
    cairo_surface_flush(image);
    // cairo wants premultiplied alpha; SDL surfaces hold straight alpha.
    unsigned char* out = cairo_image_surface_get_data(image);
    // Both row lengths are in bytes and may include padding, so each image steps by its own.
    const int outStride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < argb->h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * argb->pitch);
        auto* dst = reinterpret_cast<uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * outStride);
        for (int x = 0; x < argb->w; ++x) {
            const uint32_t p = src[x], a = p >> 24;
            // Adding 127 rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. The result is at most the alpha, as premultiplied pixels require.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            dst[x] = a == 255 ? p
                              : (a << 24) | (pre((p >> 16) & 0xff) << 16) | (pre((p >> 8) & 0xff) << 8) |
                                    pre(p & 0xff);
        }
    }
    // The pixels were written behind cairo's back, so it must be told before it reads them.
    cairo_surface_mark_dirty(image);
    const cairo_status_t status = cairo_surface_write_to_png(image, file.c_str());
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace Quorvane
