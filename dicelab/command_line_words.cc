/*
 * Puts CLI11's built-in words into the user's language and rewrites its parse errors in dicelab's
 * wording. translateCommandLineWords builds one shared ColumnFormatter, sets its labels through tr
 * and hands it to translateCommand, which walks the app and each subcommand in turn. That walk
 * moves default-group options and subcommands under translated headings and translates the help
 * flag. parseErrorMessage sees only CLI11's finished English message. It matches that text against
 * known forms and puts the captured pieces into translated templates.
 */
#include "dicelab/command_line_words.h"

#include <memory>
#include <regex>

#include "dicelab/text_columns.h"
#include "dicelab/translation.h"

namespace dicelab {

namespace {

// CLI11's default group names, which its help prints as headings.
constexpr const char* kOptionsGroup = "Options";
constexpr const char* kSubcommandsGroup = "Subcommands";

// CLI11's own layout, but with the option column measured in terminal
// columns instead of bytes: a translated label ("REQUIRED") may be wider in
// bytes than on the screen.
class ColumnFormatter : public CLI::Formatter {
 public:
  // The name column is padded to column_width_ in terminal columns. A name that fills or passes
  // the column pushes the description to a new line at the indent. Each newline inside the
  // description is followed by the indent, so continued lines stay aligned. Example: with
  // column_width_ 30 and a 34-column name, the output is the name, a newline, 30 spaces, then the
  // description.
  std::string make_option(const CLI::Option* option,
                          bool positional) const override {
    std::string name = "  " + make_option_name(option, positional) +
                       make_option_opts(option);
    std::string description = make_option_desc(option);
    std::string indent(column_width_, ' ');
    std::string text = padToColumns(name, column_width_);
    if (!description.empty()) {
      if (terminalColumns(name) >= column_width_) text += "\n" + indent;
      for (char c : description) {
        text += c;
        if (c == '\n') text += indent;
      }
    }
    return text + "\n";
  }
};

// Only options still in CLI11's default "Options" group are moved, so an option put in a named
// group keeps it. The formatter is passed down so every subcommand prints with the same translated
// labels. Only subcommands that exist at the time of the call are reached.
void translateCommand(CLI::App& command,
                      const std::shared_ptr<ColumnFormatter>& formatter) {
  command.formatter(formatter);
  for (CLI::Option* option : command.get_options()) {
    if (option->get_group() == kOptionsGroup) option->group(tr("Options"));
  }
  if (CLI::Option* help = command.get_help_ptr()) {
    help->description(tr("Print this help message and exit"));
  }
  for (CLI::App* subcommand : command.get_subcommands({})) {
    if (subcommand->get_group() == kSubcommandsGroup) {
      subcommand->group(tr("Subcommands"));
    }
    translateCommand(*subcommand, formatter);
  }
}

}  // namespace

// The labels are set once on the shared formatter before the walk, so every command that gets it
// prints the same translated headings.
void translateCommandLineWords(CLI::App& app) {
  auto formatter = std::make_shared<ColumnFormatter>();
  formatter->label("Usage", tr("Usage"));
  formatter->label("OPTIONS", tr("OPTIONS"));
  formatter->label("SUBCOMMAND", tr("SUBCOMMAND"));
  formatter->label("SUBCOMMANDS", tr("SUBCOMMANDS"));
  formatter->label("Positionals", tr("Positionals"));
  formatter->label("REQUIRED", tr("REQUIRED"));
  translateCommand(app, formatter);
}

std::string parseErrorMessage(const CLI::Error& error) {
  const std::string message = error.what();
  std::smatch part;
  // Checked as a whole before the "is required" pattern, which would also match this message and
  // split it into "A subcommand" plus a template.
  if (message == "A subcommand is required") {
    return tr("A subcommand is required");
  }
  // The patterns are static, so each is compiled once. regex_match needs the whole message to fit
  // a pattern, so a message with extra text falls through to the next form.
  static const std::regex required("(.+) is required");
  static const std::regex range("(.+): Value (.*) not in range (.+) to (.+)");
  static const std::regex member("(.+): (.*) not in \\{(.*)\\}");
  static const std::regex conversion("Could not convert: (.+) = (.*)");
  static const std::regex extra(
      "The following arguments? (?:was|were) not expected: (.*)");
  static const std::regex missingValue("(.+): [0-9]+ required .* missing");
  if (std::regex_match(message, part, required)) {
    return trFormat("{} is required", part.str(1));
  }
  if (std::regex_match(message, part, range)) {
    // The template names the range first, so captures 3 and 4 come before the rejected value in 2.
    // Example: "--threads: Value 0 not in range 1 to 1024" becomes "--threads must be from 1 to
    // 1024, not 0".
    return trFormat("{} must be from {} to {}, not {}", part.str(1),
                    part.str(3), part.str(4), part.str(2));
  }
  if (std::regex_match(message, part, member)) {
    // The choices come as "fair,engine" inside braces and are spaced to read "fair, engine".
    std::string choices = std::regex_replace(part.str(3), std::regex(","), ", ");
    return trFormat("{} must be one of {}, not '{}'", part.str(1), choices,
                    part.str(2));
  }
  if (std::regex_match(message, part, conversion)) {
    return trFormat("{} takes a number, not '{}'", part.str(1), part.str(2));
  }
  if (std::regex_match(message, part, extra)) {
    return trFormat("not expected: {}", part.str(1));
  }
  if (std::regex_match(message, part, missingValue)) {
    return trFormat("{} needs a value", part.str(1));
  }
  // A form not recognised here is returned exactly as CLI11 wrote it.
  return message;
}

}  // namespace dicelab
