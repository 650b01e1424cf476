// A distribution chart as a self-contained SVG document: 800 x 500 units,
// scalable, no external fonts, images or style sheets, a generic sans-serif
// font, and every number written the same way in every locale.
#ifndef CHART_SVG_CHART_H_
#define CHART_SVG_CHART_H_

#include <string>

#include "chart/chart_options.h"
#include "chart/distribution_chart.h"

namespace chart {

// The colours of the picture: bars (or the filled step line), the overlay
// and the ink of lines and texts. Besides colour, the overlay has dots and
// the markers dashes, so that a grey print keeps them apart.
inline constexpr const char* kBarColour = "#5b8fc7";
inline constexpr const char* kStepFillColour = "#c6d8ec";
inline constexpr const char* kOverlayColour = "#d62728";
inline constexpr const char* kInkColour = "#222222";
// The line of a marked result (ChartOptions::mark): solid, where the other
// markers are dashed.
inline constexpr const char* kMarkColour = "#1b7837";

// The whole document, UTF-8. Texts of `chart` may hold any bytes: they are
// escaped and ill-formed UTF-8 is replaced. Markers that fall outside the
// shown range of x are left out. REQUIRES: `chart` meets the contract of
// DistributionChart.
std::string renderSvg(const DistributionChart& chart,
                      const ChartOptions& options = {});

}  // namespace chart

#endif  // CHART_SVG_CHART_H_
