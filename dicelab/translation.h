// dicelab's texts in the user's language. The English is written in the
// code; a GNU gettext catalogue (po/ja.po) gives the Japanese. Every text a
// person reads goes through tr() or one of its siblings, which also mark it
// for xgettext; machine formats (JSON, CSV) and numbers never do.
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

// Reads the environment and, for Japanese, binds the catalogue found at
// share/locale beside the executable's folder (../share/locale from bin/, as
// installed, and from the build tree alike). Call once at start, before any
// thread. Only LC_MESSAGES and LC_CTYPE change; numbers keep the "C" locale.
// Without a usable catalogue every text stays English.
void setUpTranslation();

// The text in the chosen language; `english` itself in English or when the
// catalogue lacks it.
const char* tr(const char* english);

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

// trPlural() chosen by `count`, then filled like trFormat.
template <typename... Values>
std::string trPluralFormat(const char* singular, const char* plural,
                           unsigned long count, const Values&... values) {
  return detail::fill(trPlural(singular, plural, count),
                      count == 1 ? singular : plural,
                      fmt::make_format_args(values...));
}

}  // namespace dicelab

#endif  // DICELAB_TRANSLATION_H_
