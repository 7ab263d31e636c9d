/*
 * Draws SVG text onto a Cairo surface with librsvg and copies the result into a Canvas. The
 * viewBox times the scale sets the size; the SVG's own width and height are not used. Failures
 * come back as nullopt with a message in `error`, and the library objects are held by owning
 * pointers, so the early returns release them.
 */
#include "Svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

namespace content {

namespace {

struct GObjectUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Cairo keeps premultiplied native-endian ARGB; the canvas wants straight RGBA.
Canvas toCanvas(cairo_surface_t* surface) {
    // Cairo may hold back drawing, so it has to be flushed before the bytes are read.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // A row can be longer than width times 4 bytes, so rows are found by the stride.
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            int a = int(argb >> 24);
            // A clear pixel has no colour to recover, and the division below would be by zero.
            if (a == 0) continue;
            // Undoes the premultiplying, rounded to nearest: a channel of 64 at alpha 128 gives
            // (16320 + 64) / 128 = 128.
            auto straight = [a](std::uint32_t c) { return std::uint8_t((int(c & 0xFF) * 255 + a / 2) / a); };
            canvas.set(x, y, {straight(argb >> 16), straight(argb >> 8), straight(argb), std::uint8_t(a)});
        }
    return canvas;
}

} // namespace

std::optional<Canvas> renderSvg(const std::string& svg, double scale, std::string& error) {
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror));
    if (!handle) {
        // The message belongs to the GError, so it is copied before that is freed.
        error = gerror ? gerror->message : "librsvg cannot read it";
        if (gerror) g_error_free(gerror);
        return std::nullopt;
    }
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength width, height;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0) {
        error = "it has no viewBox";
        return std::nullopt;
    }
    // A hair under the exact product, so 60 units at 0.675 stay 41 pixels.
    int pixelsWide = std::max(1, int(std::ceil(viewBox.width * scale - 1e-6)));
    int pixelsHigh = std::max(1, int(std::ceil(viewBox.height * scale - 1e-6)));
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh));
    std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
    // The viewport keeps the exact product, not the rounded pixels, so the picture is not
    // stretched: 60 units at 0.675 fill 40.5 of 41 pixels.
    RsvgRectangle viewport{0, 0, viewBox.width * scale, viewBox.height * scale};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &gerror)) {
        error = gerror ? gerror->message : "librsvg cannot draw it";
        if (gerror) g_error_free(gerror);
        return std::nullopt;
    }
    return toCanvas(surface.get());
}

} // namespace content
