// Counting and splitting the texts that tests and fuzzers inspect.
#ifndef COMMON_TESTING_TEXT_SEARCH_H_
#define COMMON_TESTING_TEXT_SEARCH_H_

#include <string>
#include <string_view>
#include <vector>

namespace common {

// How often `what` stands in `text`, not overlapping. REQUIRES: what non-empty.
inline int countOf(std::string_view text, std::string_view what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size())) {
    ++n;
  }
  return n;
}

// The lines of a file with CR LF line ends, without them. `*complete` tells
// whether the file ends with a line end (nothing cut short).
inline std::vector<std::string> crlfLines(const std::string& file,
                                          bool* complete) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(file.substr(start, end - start));
  }
  *complete = start == file.size();
  return lines;
}

}  // namespace common

#endif  // COMMON_TESTING_TEXT_SEARCH_H_
