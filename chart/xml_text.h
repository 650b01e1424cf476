// Text that goes into an XML document from outside (titles, labels).
#ifndef CHART_XML_TEXT_H_
#define CHART_XML_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace chart {

// `text` as the character data or attribute value of an XML 1.0 document:
// & < > " ' written as entities, and every byte that is not part of valid
// UTF-8, and every character XML forbids (controls other than tab, line feed
// and carriage return), replaced by U+FFFD, so that any input gives a
// document a parser accepts.
std::string escapeXml(std::string_view text);

// The number of characters of `text` as escapeXml would keep them.
std::size_t characterCount(std::string_view text);

}  // namespace chart

#endif  // CHART_XML_TEXT_H_
