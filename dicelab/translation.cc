#include "dicelab/translation.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace dicelab {

namespace {

constexpr const char* kDomain = "dicelab";

// Set once, before any thread, by setUpTranslation.
bool japanese = false;

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// share/locale as installed relative to bin/; the build tree keeps the
// catalogue at the same place relative to the executable.
std::string catalogueFolder() {
  std::error_code error;
  std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (program.parent_path() / DICELAB_LOCALE_FROM_PROGRAM)
      .lexically_normal()
      .string();
}

}  // namespace

Language chooseLanguage(const char* lcAll, const char* lcMessages,
                        const char* lang, const char* languageList) {
  const char* locale = isSet(lcAll)        ? lcAll
                       : isSet(lcMessages) ? lcMessages
                       : isSet(lang)       ? lang
                                           : "C";
  std::string_view name = locale;
  if (name == "C" || name == "POSIX" || startsWith(name, "C.")) {
    return Language::kEnglish;
  }
  if (isSet(languageList)) {
    std::string_view list = languageList;
    while (!list.empty()) {
      std::string_view entry = list.substr(0, list.find(':'));
      if (startsWith(entry, "ja")) return Language::kJapanese;
      if (startsWith(entry, "en")) return Language::kEnglish;
      list.remove_prefix(std::min(list.size(), entry.size() + 1));
    }
  }
  return startsWith(name, "ja") ? Language::kJapanese : Language::kEnglish;
}

void setUpTranslation() {
  if (chooseLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                     std::getenv("LANG"), std::getenv("LANGUAGE")) !=
      Language::kJapanese) {
    return;
  }
  // ja_JP.UTF-8 is often not generated. gettext takes the catalogue from
  // LANGUAGE whenever LC_MESSAGES is anything but "C", and C.UTF-8 is always
  // there on glibc systems, so Japanese needs no installed Japanese locale.
  // LC_CTYPE follows so that the system's own error texts (strerror) come in
  // UTF-8 too; LC_NUMERIC and the rest stay "C".
  if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr &&
      std::setlocale(LC_MESSAGES, "") == nullptr) {
    return;
  }
  std::setlocale(LC_CTYPE, "C.UTF-8");
  ::setenv("LANGUAGE", "ja", 1);
  std::string folder = catalogueFolder();
  if (folder.empty() || ::bindtextdomain(kDomain, folder.c_str()) == nullptr ||
      ::bind_textdomain_codeset(kDomain, "UTF-8") == nullptr) {
    return;
  }
  japanese = true;
}

Language chosenLanguage() {
  return japanese ? Language::kJapanese : Language::kEnglish;
}

const char* tr(const char* english) {
  // An empty text would fetch the catalogue's header.
  if (!japanese || *english == '\0') return english;
  return ::dgettext(kDomain, english);
}

const char* trPlural(const char* singular, const char* plural,
                     unsigned long count) {
  if (!japanese) return count == 1 ? singular : plural;
  return ::dngettext(kDomain, singular, plural, count);
}

namespace detail {

std::string fill(const char* pattern, const char* english,
                 fmt::format_args values) {
  try {
    return fmt::vformat(pattern, values);
  } catch (const fmt::format_error&) {
    return fmt::vformat(english, values);
  }
}

}  // namespace detail

}  // namespace dicelab
