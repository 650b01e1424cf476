// The pieces of SVG text that every chart writes alike.
#ifndef CHART_SVG_TEXT_H_
#define CHART_SVG_TEXT_H_

#include <string>
#include <string_view>

namespace chart {

// A picture coordinate: two decimals at most, no trailing zeros.
std::string svgNumber(double value);

// One <text> element. `anchor` is start, middle or end; `extra` holds
// further attributes, each with its leading space.
std::string textElement(double x, double y, std::string_view text, double size,
                        const char* anchor, const std::string& extra = "");

}  // namespace chart

#endif  // CHART_SVG_TEXT_H_
