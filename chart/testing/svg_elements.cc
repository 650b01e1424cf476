/*
 * Pulls elements, attributes and text out of SVG text by string search rather than a full parser.
 * svgElements finds each opening tag, splits its quoted attributes and takes text up to the
 * closing tag, unescaping both with the local entity table; polylinePoints splits a polyline's
 * points into coordinate pairs.
 */
#include "chart/testing/svg_elements.h"

#include <sstream>
#include <stdexcept>

namespace chart::testing {
namespace {

std::string unescape(std::string text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : kEntities) {
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  return text;
}

}  // namespace

double SvgElement::number(const std::string& attribute) const {
  return std::stod(attributes.at(attribute));
}

bool SvgElement::has(const std::string& attribute, const std::string& value) const {
  auto found = attributes.find(attribute);
  return found != attributes.end() && found->second == value;
}

std::vector<SvgElement> svgElements(const std::string& svg, const std::string& name) {
  std::vector<SvgElement> found;
  const std::string opening = "<" + name;
  for (std::size_t at = svg.find(opening); at != std::string::npos;
       at = svg.find(opening, at + 1)) {
    std::size_t i = at + opening.size();
    // The character after the name must end it, so searching for "rect" skips an element like
    // "<rectangle".
    if (i >= svg.size() || (svg[i] != ' ' && svg[i] != '/' && svg[i] != '>')) continue;
    SvgElement element;
    element.name = name;
    while (true) {
      i = svg.find_first_not_of(" \n", i);
      if (i == std::string::npos) throw std::runtime_error("unclosed <" + name);
      // A '/' marks a self-closing element, which keeps an empty text.
      if (svg[i] == '/' || svg[i] == '>') break;
      const std::size_t equals = svg.find("=\"", i);
      const std::size_t end = svg.find('"', equals + 2);
      if (equals == std::string::npos || end == std::string::npos) {
        throw std::runtime_error("malformed attribute in <" + name);
      }
      // A later attribute of the same name overwrites the earlier one in the map.
      element.attributes[svg.substr(i, equals - i)] =
          unescape(svg.substr(equals + 2, end - equals - 2));
      i = end + 1;
    }
    if (svg[i] == '>') {
      const std::size_t closing = svg.find("</" + name + ">", i);
      if (closing == std::string::npos) throw std::runtime_error("unclosed <" + name);
      // The text is everything between '>' and the first closing tag of the same name.
      element.text = unescape(svg.substr(i + 1, closing - i - 1));
    }
    found.push_back(std::move(element));
  }
  return found;
}

std::vector<SvgPoint> polylinePoints(const SvgElement& polyline) {
  std::vector<SvgPoint> points;
  std::istringstream text(polyline.attributes.at("points"));
  std::string pair;
  // Pairs are separated by whitespace and each is "x,y"; "10,20 30,5" gives (10, 20) and (30, 5).
  while (text >> pair) {
    const std::size_t comma = pair.find(',');
    if (comma == std::string::npos) throw std::runtime_error("point without comma: " + pair);
    points.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
  }
  return points;
}

}  // namespace chart::testing
