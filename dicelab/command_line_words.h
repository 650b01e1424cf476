// The words CLI11 writes itself into dicelab's help (headings, the --help
// line) and its parse errors, in dicelab's own wording and the user's
// language.
#ifndef DICELAB_COMMAND_LINE_WORDS_H_
#define DICELAB_COMMAND_LINE_WORDS_H_

#include <CLI/CLI.hpp>
#include <string>

namespace dicelab {

// Translates those words in `app` and every subcommand it has by now. Call
// after the last subcommand and option are added.
void translateCommandLineWords(CLI::App& app);

// What is wrong with the command line, in dicelab's words, for a CLI11 parse
// error: "--faces is required", "--threads must be from 1 to 1024, not 0",
// "--law must be one of fair, engine, not 'loaded'", "--extra takes a number,
// not 'one'", "not expected: 7". CLI11 builds its messages inside the parser
// around the argument at fault, so they are read back by their English form;
// one of a form not known here stays as CLI11 wrote it.
std::string parseErrorMessage(const CLI::Error& error);

}  // namespace dicelab

#endif  // DICELAB_COMMAND_LINE_WORDS_H_
