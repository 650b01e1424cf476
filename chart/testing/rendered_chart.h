// A chart as a real SVG renderer (rsvg-convert) draws it, so that tests can
// look at the picture rather than at the text of the document.
#ifndef CHART_TESTING_RENDERED_CHART_H_
#define CHART_TESTING_RENDERED_CHART_H_

#include <cstdint>
#include <string>
#include <vector>

namespace chart::testing {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

class Picture {
 public:
  Picture(int width, int height, std::vector<std::uint8_t> rgb)
      : width_(width), height_(height), rgb_(std::move(rgb)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // REQUIRES: 0 <= x < width(), 0 <= y < height().
  Rgb at(int x, int y) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgb_;  // rows top to bottom, 3 bytes a pixel
};

// The picture of `svg` at its own size, composed over white. Throws
// std::runtime_error when the renderer refuses the document or its PNG cannot
// be read.
Picture renderSvgPicture(const std::string& svg);

}  // namespace chart::testing

#endif  // CHART_TESTING_RENDERED_CHART_H_
