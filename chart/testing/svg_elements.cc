#include "chart/testing/svg_elements.h"

#include <regex>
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
  const std::regex element("<" + name + R"re(((?:\s+[\w:-]+="[^"]*")*)\s*(/>|>([^<]*)</)re" +
                           name + ">)");
  const std::regex attribute(R"re(([\w:-]+)="([^"]*)")re");
  std::vector<SvgElement> found;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
       it != std::sregex_iterator(); ++it) {
    SvgElement parsed;
    parsed.name = name;
    const std::string attributes = (*it)[1];
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      parsed.attributes[(*a)[1]] = unescape((*a)[2]);
    }
    parsed.text = unescape((*it)[3]);
    found.push_back(std::move(parsed));
  }
  return found;
}

std::vector<SvgPoint> polylinePoints(const SvgElement& polyline) {
  std::vector<SvgPoint> points;
  std::istringstream text(polyline.attributes.at("points"));
  std::string pair;
  while (text >> pair) {
    const std::size_t comma = pair.find(',');
    if (comma == std::string::npos) throw std::runtime_error("point without comma: " + pair);
    points.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
  }
  return points;
}

}  // namespace chart::testing
