// The elements of a chart's SVG text, for tests that look at its structure:
// which elements there are, where they stand and what their texts say. Reads
// the documents of chart/ (one element a line, attributes in double quotes),
// not SVG in general.
#ifndef CHART_TESTING_SVG_ELEMENTS_H_
#define CHART_TESTING_SVG_ELEMENTS_H_

#include <map>
#include <string>
#include <vector>

namespace chart::testing {

struct SvgElement {
  std::string name;                           // "rect", "text", ...
  std::map<std::string, std::string> attributes;  // as written, unescaped
  std::string text;  // a <text>'s content, entities unescaped

  // The attribute read as a number. Throws std::out_of_range when absent.
  double number(const std::string& attribute) const;
  bool has(const std::string& attribute, const std::string& value) const;
};

// Every element named `name` in document order.
std::vector<SvgElement> svgElements(const std::string& svg,
                                    const std::string& name);

// The points of a polyline's "points" attribute, in picture coordinates.
struct SvgPoint {
  double x = 0;
  double y = 0;
};
std::vector<SvgPoint> polylinePoints(const SvgElement& polyline);

}  // namespace chart::testing

#endif  // CHART_TESTING_SVG_ELEMENTS_H_
