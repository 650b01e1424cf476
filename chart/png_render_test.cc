/*
 * Checks renderPng on a chart made by renderSvg by reading the PNG back with libpng. readPng pulls
 * the header size and the pHYs density out of the bytes in memory. The tests compare these, and
 * sampled pixel colours, with what the chart should give, and check that a document librsvg
 * refuses comes back with a reason.
 */
#include "chart/png_render.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <string>

#include "chart/svg_chart.h"

namespace chart {
namespace {

// What a PNG file says of itself, read back by libpng.
struct PngFacts {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_uint_32 pixelsPerMetre = 0;  // 0 where no density is written
  png_bytep corner = nullptr;
};

struct MemoryReader {
  const std::string* bytes;
  std::size_t at = 0;
};

// libpng's read callback: it serves the next length bytes of the string and raises a libpng error
// rather than read past its end.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->at + length > reader->bytes->size()) png_error(png, "past the end");
  std::memcpy(out, reader->bytes->data() + reader->at, length);
  reader->at += length;
}

// Throws (through libpng's error path) on a malformed file or a bad CRC.
PngFacts readPng(const std::string& bytes) {
  PngFacts facts;
  // Both the error and the warning handler throw, so any libpng complaint reaches the caller as
  // std::runtime_error.
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr,
      [](png_structp, png_const_charp message) { throw std::runtime_error(message); },
      [](png_structp, png_const_charp message) { throw std::runtime_error(message); });
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{&bytes};
  png_set_read_fn(png, &reader, readFromMemory);
  // An ancillary chunk with a bad CRC is an error too.
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  try {
    png_read_info(png, info);
    facts.width = png_get_image_width(png, info);
    facts.height = png_get_image_height(png, info);
    png_uint_32 x = 0;
    png_uint_32 y = 0;
    int unit = 0;
    // Only a metre-based density equal in x and y is recorded; any other pHYs leaves
    // pixelsPerMetre at 0.
    if (png_get_pHYs(png, info, &x, &y, &unit) != 0 && unit == PNG_RESOLUTION_METER &&
        x == y) {
      facts.pixelsPerMetre = x;
    }
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return facts;
}

DistributionChart someChart() {
  DistributionChart chart;
  chart.title = "two dice";
  for (int result = 2; result <= 12; ++result) {
    // Counts are 6 - |r - 7|: 1 for 2 and 12, rising to 6 for 7.
    chart.classes.push_back({static_cast<double>(result), 6.0 - std::abs(result - 7)});
  }
  return chart;
}

struct SizeCase {
  int width;
  double scale;
  png_uint_32 pixelWidth;
  png_uint_32 pixelHeight;
  double dpi;
};

TEST(PngRender, PixelsFollowTheWidthAndTheScaleAndTheFileSaysItsDensity) {
  const std::string svg = renderSvg(someChart());
  // The 800 by 500 document keeps its ratio: width 300 at scale 1.5 is 450 wide, and 450 * 500 /
  // 800 = 281.25 rounds to 281 high, at 96 * 1.5 = 144 dpi.
  const SizeCase cases[] = {
      {800, 1, 800, 500, 96},
      {400, 2, 800, 500, 192},
      {300, 1.5, 450, 281, 144},
      {1200, 1, 1200, 750, 96},
  };
  for (const SizeCase& row : cases) {
    SCOPED_TRACE(row.width);
    std::string png;
    std::string error;
    ASSERT_TRUE(renderPng(svg, {row.width, row.scale}, &png, &error)) << error;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const PngFacts facts = readPng(png);
    EXPECT_EQ(facts.width, row.pixelWidth);
    EXPECT_EQ(facts.height, row.pixelHeight);
    // 96 dpi is stored as 3780 pixels per metre, which reads back as 96.012, inside the tolerance
    // of 0.02.
    EXPECT_NEAR(facts.pixelsPerMetre * 0.0254, row.dpi, 0.02);
  }
}

TEST(PngRender, DrawsTheChartOverWhite) {
  std::string png;
  std::string error;
  ASSERT_TRUE(renderPng(renderSvg(someChart()), {800, 1}, &png, &error)) << error;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  image.format = PNG_FORMAT_RGB;
  std::string rgb(PNG_IMAGE_SIZE(image), '\0');
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  auto at = [&](int x, int y) {
    // The image is converted to 8-bit RGB with no row padding, three bytes per pixel.
    const std::size_t offset = (static_cast<std::size_t>(y) * image.width + x) * 3;
    return std::string(rgb, offset, 3);
  };
  EXPECT_EQ(at(2, 2), "\xff\xff\xff");
  // The middle of the bar of 7, which stands to the top of the plot.
  int bars = 0;
  // More than 250 of these 300 rows must have exactly the bar colour kBarColour.
  for (int y = 100; y < 400; ++y) bars += at(426, y) == "\x5b\x8f\xc7";
  EXPECT_GT(bars, 250);
}

TEST(PngRender, ARefusedDocumentSaysWhy) {
  std::string png;
  std::string error;
  // An unterminated tag, which librsvg refuses; the reason must not be empty.
  EXPECT_FALSE(renderPng("<svg", {800, 1}, &png, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace chart
