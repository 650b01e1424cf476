// dicelab's grammar of whole numbers, ranges and settings on any text: each
// reader either takes the text, with a value within its limits that reads
// back the same, or refuses it with a message that names the option.
//
// Input: the text of one argument, read by every reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dicelab/shared_options.h"
#include "dicelab/value_range.h"
#include "dicelab/whole_number_text.h"
#include "fuzz/fuzz_check.h"

// The targets are test code: every library name they use is spelled plainly.
using namespace dicelab;

namespace {

bool plainDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void checkWholeNumber(const std::string& text) {
  std::uint64_t value = 0;
  WholeNumberParse parse = parseWholeNumber(text, &value);
  if (parse == WholeNumberParse::kOk) {
    // Its decimal digits read back as the same value.
    std::uint64_t again = 1;
    FUZZ_CHECK(parseWholeNumber(std::to_string(value), &again) ==
               WholeNumberParse::kOk);
    FUZZ_CHECK(again == value);
  }
  if (plainDigits(text) && text.size() <= 19) {
    FUZZ_CHECK(parse == WholeNumberParse::kOk);
    FUZZ_CHECK(value == std::stoull(text));
  }
  // Only "-" tells the signed reading apart.
  std::int64_t signedValue = 0;
  WholeNumberParse signedParse = parseSignedWholeNumber(text, &signedValue);
  if (text.empty() || text[0] != '-') {
    bool fits = parse == WholeNumberParse::kOk && value <= INT64_MAX;
    FUZZ_CHECK((signedParse == WholeNumberParse::kOk) == fits);
    if (fits) FUZZ_CHECK(static_cast<std::uint64_t>(signedValue) == value);
  } else {
    std::uint64_t magnitude = 0;
    WholeNumberParse rest = parseWholeNumber(text.substr(1), &magnitude);
    if (signedParse == WholeNumberParse::kOk) {
      FUZZ_CHECK(rest == WholeNumberParse::kOk);
      FUZZ_CHECK(signedValue <= 0);
      FUZZ_CHECK(0 - static_cast<std::uint64_t>(signedValue) == magnitude);
    } else {
      FUZZ_CHECK(rest != WholeNumberParse::kOk ||
                 magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1);
    }
  }
}

void checkLimits(const std::string& text) {
  struct Limits {
    std::int64_t low, high;
  };
  for (Limits limits : {Limits{1, 1024}, Limits{-1, 98}, Limits{2, 100},
                        Limits{INT32_MIN, INT32_MAX}}) {
    std::int64_t value = 0;
    std::string error;
    if (resolveWholeNumber("--option", text, limits.low, limits.high, &value,
                           &error)) {
      FUZZ_CHECK(value >= limits.low && value <= limits.high);
    } else {
      FUZZ_CHECK(error.starts_with("--option must be a whole number from "));
    }
    study::ValueRange range;
    if (parseValueRange(text, "--range", static_cast<std::int32_t>(limits.low),
                        static_cast<std::int32_t>(limits.high), &range,
                        &error)) {
      FUZZ_CHECK(limits.low <= range.first && range.first <= range.last &&
                 range.last <= limits.high);
    } else {
      FUZZ_CHECK(error.starts_with("--range "));
    }
  }
  std::uint64_t count = 0;
  std::string error;
  if (resolveCount("--trials", text, 1, 1000000000000000, &count, &error)) {
    FUZZ_CHECK(count >= 1 && count <= 1000000000000000);
  } else {
    FUZZ_CHECK(error.starts_with("--trials must be a whole number from 1 to "));
  }
}

void checkSetting(const std::string& text) {
  // The text as the setting, then as --extra of 4d6.
  for (int asExtra = 0; asExtra < 2; ++asExtra) {
    SettingOptions options;
    options.diceAndFaces = asExtra ? "4d6" : text;
    options.extraDice = asExtra ? text : "";
    options.correctionRule = asExtra != 0;
    dice::EngineSettings settings;
    std::string error;
    if (resolveSetting(options, &settings, &error)) {
      FUZZ_CHECK(settings.faces >= dice::kMinFaces &&
                 settings.faces <= dice::kMaxFaces);
      FUZZ_CHECK(settings.diceCount >= 0 &&
                 settings.diceCount <= dice::kMaxDice);
      FUZZ_CHECK(settings.extraDice <= settings.faces - 2);
    } else {
      FUZZ_CHECK(!error.empty());
      if (asExtra) FUZZ_CHECK(error.starts_with("--extra must be "));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkWholeNumber(text);
  checkLimits(text);
  checkSetting(text);
  std::string misread = misreadArgument(text);
  FUZZ_CHECK(misread.empty() || misread.starts_with(text.substr(0, 2)));
  return 0;
}
