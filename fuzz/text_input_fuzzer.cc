// readToken and readDouble over any bytes, in any order the input chooses,
// served by the source in chunks of any size.
//
// Input: one byte of plan (the low 3 bits: the chunk size, 0 for whole; the
// high 5 bits: which read comes next, cyclically, 1 for a token), then the
// bytes of the stream.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_channel.h"
#include "common/input_stream.h"
#include "common/number_parse.h"
#include "common/text_input.h"
#include "fuzz/fuzz_check.h"

// The targets are test code: every library name they use is spelled plainly.
using namespace common;

namespace {

// Everything a sequence of reads saw, to compare two runs.
Token unchangedToken() {
  Token token;
  for (char c : std::string_view("unchanged")) token.append(c);
  return token;
}

struct Trace {
  std::vector<std::string> tokens;  // what each token shows
  std::vector<bool> cuts;
  std::vector<std::uint64_t> values;
  bool eof = false;
  bool fail = false;
  bool bad = false;

  bool operator==(const Trace&) const = default;
};

Trace readAll(std::string_view bytes, std::size_t chunk, unsigned plan) {
  InputStream in(std::make_unique<StringSource>(std::string(bytes), chunk));
  Trace trace;
  std::size_t taken = 0;
  for (unsigned step = 0;; ++step) {
    // Every good read takes at least one byte.
    FUZZ_CHECK(step <= bytes.size());
    bool ok;
    if ((plan >> (step % 5)) & 1u) {
      Token token = unchangedToken();
      ok = readToken(in, &token);
      if (!ok) {
        FUZZ_CHECK(token.shown() == "unchanged");
        break;
      }
      FUZZ_CHECK(!token.shown().empty());
      FUZZ_CHECK(token.shown().size() <= Token::kShownBytes);
      for (char c : token.shown()) {
        FUZZ_CHECK(!isWhitespaceByte(static_cast<unsigned char>(c)));
        FUZZ_CHECK(c != '\x1A');
      }
      taken += token.shown().size();
      trace.tokens.push_back(std::string(token.shown()));
      trace.cuts.push_back(token.cut());
    } else {
      double value = 42.0;
      ok = readDouble(in, &value);
      if (!ok) {
        // A failed read leaves its target, or makes it 0 for a text
        // without digits.
        FUZZ_CHECK(value == 42.0 || value == 0.0);
        trace.values.push_back(std::bit_cast<std::uint64_t>(value));
        break;
      }
      FUZZ_CHECK(!std::isnan(value));
      trace.values.push_back(std::bit_cast<std::uint64_t>(value));
    }
  }
  FUZZ_CHECK(taken <= bytes.size());
  FUZZ_CHECK(in.fail());
  // Once failed, every read fails at once and changes nothing.
  Token token = unchangedToken();
  double value = 42.0;
  FUZZ_CHECK(!readToken(in, &token) && token.shown() == "unchanged");
  FUZZ_CHECK(!readDouble(in, &value) && value == 42.0);
  trace.eof = in.eof();
  trace.fail = in.fail();
  trace.bad = in.bad();
  return trace;
}

// The tokens of `bytes` by the text-mode rules: 0x1A ends the input, and
// CR LF, CR and LF are all whitespace anyway.
std::vector<std::string> expectedTokens(std::string_view bytes) {
  std::vector<std::string> tokens;
  std::string current;
  for (char c : bytes.substr(0, bytes.find('\x1A'))) {
    if (isWhitespaceByte(static_cast<unsigned char>(c))) {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) tokens.push_back(current);
  return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  unsigned plan = data[0] >> 3;
  std::size_t chunk = data[0] & 7u;
  if (chunk == 0) chunk = 1 << 16;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  Trace trace = readAll(bytes, chunk, plan);
  // Where the source splits its bytes must never show.
  FUZZ_CHECK(trace == readAll(bytes, 1 << 16, plan));
  if (plan == 0x1F) {
    std::vector<std::string> expected = expectedTokens(bytes);
    FUZZ_CHECK(trace.tokens.size() == expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const std::string& shown = trace.tokens[i];
      // A cut token shows its beginning, less at most half a character.
      FUZZ_CHECK(trace.cuts[i] == (expected[i].size() > Token::kShownBytes));
      FUZZ_CHECK(expected[i].starts_with(shown));
      FUZZ_CHECK(trace.cuts[i] ? shown.size() + 1 >= Token::kShownBytes
                               : shown == expected[i]);
    }
  }
  return 0;
}
