/*
 * Makes outside text fit for XML: keptCharacters repairs invalid UTF-8 and turns forbidden code
 * points into U+FFFD, escapeXml writes the five special characters as entities and re-encodes the
 * rest, and characterCount counts the same kept code points.
 */
#include "chart/xml_text.h"

#include <utf8.h>

#include <iterator>

namespace chart {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool allowedInXml(char32_t code) {
  if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
  return code != 0xFFFE && code != 0xFFFF;
}

// The characters of `text` with every ill-formed sequence and every
// character XML forbids replaced.
std::u32string keptCharacters(std::string_view text) {
  std::string valid;
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid),
                        kReplacement);
  std::u32string characters;
  // The unchecked conversion relies on replace_invalid having already made the bytes valid UTF-8.
  utf8::unchecked::utf8to32(valid.begin(), valid.end(),
                            std::back_inserter(characters));
  for (char32_t& code : characters) {
    if (!allowedInXml(code)) code = kReplacement;
  }
  return characters;
}

}  // namespace

std::string escapeXml(std::string_view text) {
  std::string out;
  // The input size is only a starting capacity; entities and multi-byte replacements make the
  // output longer.
  out.reserve(text.size());
  for (char32_t code : keptCharacters(text)) {
    switch (code) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        utf8::unchecked::append(code, std::back_inserter(out));
    }
  }
  return out;
}

std::size_t characterCount(std::string_view text) {
  // Counts code points, not bytes: "é" in UTF-8 is two bytes but counts as one.
  return keptCharacters(text).size();
}

}  // namespace chart
