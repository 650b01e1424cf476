/*
 * Turns SVG text into PNG bytes. librsvg parses the document and draws it, scaled to the requested
 * pixel width, onto a white cairo image surface, and cairo encodes that surface into a string
 * through a write callback. addDensity then splices a pHYs chunk into the finished file. Each
 * library object is held by a unique_ptr whose deleter calls that library's release function, so
 * every early return frees what was made so far.
 */
#include "chart/png_render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace chart {
namespace {

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Cairo's write callback: each piece of encoded PNG is appended to the std::string given as
// closure, and success is always reported.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void appendBigEndian(std::string* bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes->push_back(static_cast<char>((value >> shift) & 0xff));
  }
}

// Cairo writes no density; a pHYs chunk right after IHDR (8 bytes of
// signature, then IHDR's 25) says it in pixels per metre.
void addDensity(double dpi, std::string* png) {
  constexpr std::size_t kAfterHeader = 8 + 25;
  // At 96 dpi this is 96 / 0.0254 = 3779.5, rounded to 3780 pixels per metre, written for both x
  // and y.
  const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
  std::string chunk = "pHYs";
  appendBigEndian(&chunk, perMetre);
  appendBigEndian(&chunk, perMetre);
  chunk.push_back(1);  // the unit is the metre
  // The CRC covers the type and the data but not the length. The length, 9, counts only the data:
  // two four-byte densities and the unit byte.
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size())));
  std::string whole;
  appendBigEndian(&whole, 9);
  whole += chunk;
  appendBigEndian(&whole, crc);
  png->insert(kAfterHeader, whole);
}

}  // namespace

#ifdef __SANITIZE_ADDRESS__
// The fonts that librsvg draws with come through fontconfig, which keeps its
// configuration for the life of the process: not a leak of ours, and one
// LeakSanitizer would report at the exit of every program that drew a PNG.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

bool renderPng(const std::string& svg, const PngSize& size, std::string* png,
               std::string* error) {
  GError* failure = nullptr;
  std::unique_ptr<RsvgHandle, GObjectUnref> handle(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(svg.data()), svg.size(), &failure));
  // The GError's message is copied into *error before the GError is freed.
  if (!handle) {
    *error = failure != nullptr ? failure->message : "the SVG document was refused";
    if (failure != nullptr) g_error_free(failure);
    return false;
  }
  double documentWidth = 0;
  double documentHeight = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &documentWidth,
                                                &documentHeight) ||
      documentWidth <= 0 || documentHeight <= 0) {
    *error = "the SVG document has no size in pixels";
    return false;
  }
  // Height follows the document's ratio: an 800 by 500 document at width 300 and scale 1.5 gives
  // 450 by round(281.25) = 281 pixels.
  const double pixelWidth = std::round(size.width * size.scale);
  const double pixelHeight = std::round(pixelWidth * documentHeight / documentWidth);
  std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(pixelWidth), static_cast<int>(pixelHeight)));
  std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
  if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) {
    *error = cairo_status_to_string(cairo_status(context.get()));
    return false;
  }
  // RGB24 has no alpha, so the surface is painted white first and the SVG is drawn over it.
  cairo_set_source_rgb(context.get(), 1, 1, 1);
  cairo_paint(context.get());
  const RsvgRectangle viewport{0, 0, pixelWidth, pixelHeight};
  if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &failure)) {
    *error = failure != nullptr ? failure->message : "the SVG document could not be drawn";
    if (failure != nullptr) g_error_free(failure);
    return false;
  }
  // appendBytes only appends, so old contents of *png are dropped first.
  png->clear();
  cairo_status_t written =
      cairo_surface_write_to_png_stream(surface.get(), appendBytes, png);
  if (written != CAIRO_STATUS_SUCCESS) {
    *error = cairo_status_to_string(written);
    return false;
  }
  // Must follow encoding: the chunk goes in at a fixed offset just past IHDR, which the encoder
  // writes first.
  addDensity(kBaseDpi * size.scale, png);
  return true;
}

}  // namespace chart
