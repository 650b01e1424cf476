/*
 * Renders an SVG document to pixels by running rsvg-convert on it and decoding the PNG it writes
 * with libpng's simplified API. Picture then serves single pixels from the packed RGB buffer.
 */
#include "chart/testing/rendered_chart.h"

#include <png.h>

#include <stdexcept>

#include "tests/process_runner.h"

namespace chart::testing {

Rgb Picture::at(int x, int y) const {
  // Casting y first keeps the multiplication in size_t; for width 100, pixel (2, 1) starts at byte
  // (100 + 2) * 3 = 306.
  std::size_t offset = (static_cast<std::size_t>(y) * width_ + x) * 3;
  return {rgb_[offset], rgb_[offset + 1], rgb_[offset + 2]};
}

Picture renderSvgPicture(const std::string& svg) {
  TempDir dir;
  ProcessOptions options;
  options.input = svg;
  options.stdoutFile = dir.file("chart.png");
  ProcessResult rendered = runProgram(RSVG_CONVERT_PATH, options);
  if (rendered.exitStatus != 0) {
    throw std::runtime_error("rsvg-convert refused the document");
  }
  std::string png = dir.read("chart.png");

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    throw std::runtime_error(std::string("PNG: ") + image.message);
  }
  // Asking for RGB after the header is read drops any alpha channel, which finish_read composes
  // over the white background below.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  png_color white{255, 255, 255};
  // A row stride of 0 means rows packed back to back, the layout at() assumes.
  if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) {
    throw std::runtime_error(std::string("PNG: ") + image.message);
  }
  return Picture(static_cast<int>(image.width), static_cast<int>(image.height),
                 std::move(rgb));
}

}  // namespace chart::testing
