// The words CLI11 writes itself into dicelab's help (headings, the --help
// line), put in the user's language. CLI11's parse errors mostly keep its
// English wording: it builds them inside the parser, around the very argument
// at fault, with no hook for another language.
#ifndef DICELAB_COMMAND_LINE_WORDS_H_
#define DICELAB_COMMAND_LINE_WORDS_H_

#include <CLI/CLI.hpp>
#include <string>

namespace dicelab {

// Translates those words in `app` and every subcommand it has by now. Call
// after the last subcommand and option are added.
void translateCommandLineWords(CLI::App& app);

// A CLI11 parse error's message in the user's language where it is one of
// the few fixed ones; any other as CLI11 wrote it.
std::string translateParseError(const std::string& message);

}  // namespace dicelab

#endif  // DICELAB_COMMAND_LINE_WORDS_H_
