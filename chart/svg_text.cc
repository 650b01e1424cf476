/*
 * Formats numbers and escaped text into SVG <text> elements; textElement uses svgNumber for every
 * coordinate and the font size, and escapeXml for the content.
 */
#include "chart/svg_text.h"

#include "chart/ticks.h"
#include "chart/xml_text.h"

namespace chart {

std::string svgNumber(double value) {
  std::string text = formatFixed(value, 2);
  if (text.find('.') != std::string::npos) {
    // Zeros are trimmed only when a point exists, so 1.50 becomes 1.5 and 2.00 becomes 2, while
    // 100 keeps its zeros.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string textElement(double x, double y, std::string_view text, double size,
                        const char* anchor, const std::string& extra) {
  return "<text x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(y) + "\" font-size=\"" +
         svgNumber(size) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" +
         escapeXml(text) + "</text>\n";
}

}  // namespace chart
