// A chart's SVG document as a PNG picture, drawn by librsvg. The charts stay
// SVG text; this is the one place that turns them into pixels.
#ifndef CHART_PNG_RENDER_H_
#define CHART_PNG_RENDER_H_

#include <string>

namespace chart {

// The screen density at scale 1: CSS pixels, 96 to the inch.
inline constexpr double kBaseDpi = 96;

struct PngSize {
  // The picture's width in CSS pixels (as wide as it shows on a page at
  // normal density); the height keeps the document's proportions.
  int width = 800;
  // Pixels per CSS pixel: 2 gives twice as many pixels each way, for sharp
  // pictures on dense screens and in print. The file says its density,
  // kBaseDpi times this, so that it keeps its size on paper.
  double scale = 1;
};

// The PNG of `svg` at `size`, composed over white, with the density written
// in the file. REQUIRES: width >= 1, scale > 0. Returns false, with the
// renderer's reason in `*error`, when librsvg refuses the document or the
// picture cannot be made.
bool renderPng(const std::string& svg, const PngSize& size, std::string* png,
               std::string* error);

}  // namespace chart

#endif  // CHART_PNG_RENDER_H_
