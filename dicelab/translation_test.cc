/*
 * Tests how chooseLanguage reads the locale variables and LANGUAGE, the English path of the format
 * helpers when no catalogue is bound, and detail::fill's fallback to the English pattern.
 */
#include "dicelab/translation.h"

#include <gtest/gtest.h>

namespace dicelab {
namespace {

TEST(TranslationTest, LanguageFollowsTheLocaleVariablesInTheirOrder) {
  constexpr Language en = Language::kEnglish;
  constexpr Language ja = Language::kJapanese;
  struct Row {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    Language expected;
  };
  // Worked traces: with LANG de_DE.UTF-8 and LANGUAGE de:fr:ja_JP:en, de and fr match neither
  // language and ja_JP starts with "ja", so the result is Japanese. With LANGUAGE de:fr no entry
  // matches, so the locale ja_JP.UTF-8 decides. With no locale variable at all the locale is "C",
  // which returns English before LANGUAGE is read.
  const Row rows[] = {
      {nullptr, nullptr, nullptr, nullptr, en},
      {nullptr, nullptr, "ja_JP.UTF-8", nullptr, ja},
      {nullptr, nullptr, "ja", nullptr, ja},
      {nullptr, nullptr, "ja_JP.eucJP", nullptr, ja},
      {nullptr, nullptr, "en_US.UTF-8", nullptr, en},
      {nullptr, nullptr, "de_DE.UTF-8", nullptr, en},
      {"ja_JP.UTF-8", nullptr, nullptr, nullptr, ja},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", nullptr, ja},
      {"C", nullptr, "ja_JP.UTF-8", nullptr, en},
      {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", nullptr, en},
      {nullptr, "C.UTF-8", "ja_JP.UTF-8", nullptr, en},
      // An empty variable counts as unset.
      {"", "", "ja_JP.UTF-8", nullptr, ja},
      {nullptr, "", "POSIX", nullptr, en},
      // LANGUAGE, GNU's list of languages, speaks only outside C.
      {nullptr, nullptr, "en_US.UTF-8", "ja", ja},
      {nullptr, nullptr, "ja_JP.UTF-8", "en", en},
      {nullptr, nullptr, "de_DE.UTF-8", "de:fr:ja_JP:en", ja},
      {nullptr, nullptr, "ja_JP.UTF-8", "de:fr", ja},
      {nullptr, nullptr, "en_US.UTF-8", "", en},
      {"C", nullptr, nullptr, "ja", en},
      {nullptr, nullptr, nullptr, "ja", en},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(chooseLanguage(row.lcAll, row.lcMessages, row.lang, row.language),
              row.expected)
        << (row.lcAll ? row.lcAll : "-") << " "
        << (row.lcMessages ? row.lcMessages : "-") << " "
        << (row.lang ? row.lang : "-") << " "
        << (row.language ? row.language : "-");
  }
}

// Without setUpTranslation() the texts are English; the fields are filled and
// the plural chosen all the same.
TEST(TranslationTest, EnglishWithoutSetUp) {
  EXPECT_EQ(trFormat("{} must be from {} to {}", "--share", 0, 0.25),
            "--share must be from 0 to 0.25");
  EXPECT_EQ(trPluralFormat("{} extra die", "{} extra dice", 1, 1), "1 extra die");
  EXPECT_EQ(trPluralFormat("{} extra die", "{} extra dice", 2, 2), "2 extra dice");
  // A count of 0 takes the plural, since only exactly 1 picks the singular.
  EXPECT_EQ(trPluralFormat("{} extra die", "{} extra dice", 0, 0), "0 extra dice");
  EXPECT_EQ(trPluralFormatIn(Wording::kEnglish, "{} result", "{} results", 3, 3),
            "3 results");
}

TEST(TranslationTest, AFaultyTranslationFallsBackToTheEnglish) {
  // The pattern asks for field {2} of only two values, so fmt throws format_error and fill formats
  // the English pattern instead.
  EXPECT_EQ(detail::fill("{1}：{2}", "{}: {}", fmt::make_format_args("a", 7)),
            "a: 7");
  // Both indices exist here, so the translated order stands and the second value comes first.
  EXPECT_EQ(detail::fill("{1}：{0}", "{}: {}", fmt::make_format_args("a", 7)),
            "7：a");
}

}  // namespace
}  // namespace dicelab
