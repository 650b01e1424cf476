// dicelab's texts in the user's language. The English is written in the
// code; a GNU gettext catalogue (po/ja.po) gives the Japanese. The texts a
// person reads go through tr() or one of its siblings, which also mark them
// for xgettext; machine formats (JSON, CSV), numbers, option names and the
// words of dicetrial's files never do.
#ifndef DICELAB_TRANSLATION_H_
#define DICELAB_TRANSLATION_H_

#include <fmt/format.h>

#include <string>

namespace dicelab {

enum class Language { kEnglish, kJapanese };

// The language the environment asks for; each argument is that variable's
// value, null when unset. The first non-empty of LC_ALL, LC_MESSAGES and LANG
// names the locale. "C", "POSIX" and "C.<codeset>" mean English, whatever
// LANGUAGE says (as in every GNU program). Otherwise a non-empty LANGUAGE
// ("fr:ja:en") decides by its first entry that is Japanese or English, and
// failing that the locale name: Japanese when it begins with "ja".
Language chooseLanguage(const char* lcAll, const char* lcMessages,
                        const char* lang, const char* languageList);

// Reads the environment and, for Japanese, binds the catalogue found where
// the installation puts it relative to the executable (../share/locale from
// bin/ by default), which the build tree mirrors. Call once at start, before
// any thread. LC_MESSAGES and LC_CTYPE change, and LANGUAGE is set to "ja"
// for gettext; numbers keep the "C" locale. Without a usable catalogue every
// text stays English.
void setUpTranslation();

// The language the texts are in: Japanese once setUpTranslation found the
// catalogue, else English.
Language chosenLanguage();

// The text in the chosen language; `english` itself in English or when the
// catalogue lacks it.
const char* tr(const char* english);

// `english` itself, marked for the catalogue: for a text kept in a table
// made before the language is known, to be given to tr() where it is shown.
constexpr const char* trLater(const char* english) { return english; }

// tr() of `singular` or `plural`, as `count` asks in the chosen language.
const char* trPlural(const char* singular, const char* plural,
                     unsigned long count);

namespace detail {
// `pattern` with its fmt fields filled; `english` with them when a faulty
// translation does not fit the values.
std::string fill(const char* pattern, const char* english,
                 fmt::format_args values);
}  // namespace detail

// tr(pattern) with fmt's fields ({} or {0}, {1} where a translation orders
// them otherwise) filled with `values`. Numbers are formatted without the
// locale, as everywhere in dicelab.
template <typename... Values>
std::string trFormat(const char* pattern, const Values&... values) {
  return detail::fill(tr(pattern), pattern, fmt::make_format_args(values...));
}

// Whose words a text is in: the reader's for a person, English for a
// machine format (JSON, CSV), which reads the same in every language.
enum class Wording { kReader, kEnglish };

// trFormat() for kReader; `pattern` filled as it is for kEnglish.
template <typename... Values>
std::string trFormatIn(Wording wording, const char* pattern,
                       const Values&... values) {
  return detail::fill(wording == Wording::kReader ? tr(pattern) : pattern,
                      pattern, fmt::make_format_args(values...));
}

// trPlural() chosen by `count`, then filled like trFormat.
template <typename... Values>
std::string trPluralFormat(const char* singular, const char* plural,
                           unsigned long count, const Values&... values) {
  return detail::fill(trPlural(singular, plural, count),
                      count == 1 ? singular : plural,
                      fmt::make_format_args(values...));
}

// trPluralFormat() for kReader; the English form `count` asks, filled, for
// kEnglish.
template <typename... Values>
std::string trPluralFormatIn(Wording wording, const char* singular,
                             const char* plural, unsigned long count,
                             const Values&... values) {
  const char* english = count == 1 ? singular : plural;
  return detail::fill(
      wording == Wording::kReader ? trPlural(singular, plural, count) : english,
      english, fmt::make_format_args(values...));
}

}  // namespace dicelab

#endif  // DICELAB_TRANSLATION_H_
