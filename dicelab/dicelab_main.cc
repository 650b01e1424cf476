/*
 * Builds and runs the dicelab command line with CLI11. Each entry of kSubcommands becomes a
 * subcommand, and its Command object is created on that subcommand's App before parsing. Before
 * parsing, every argument up to "--" is screened with misreadArgument. A custom failure message
 * turns an unknown first word into a list of the commands, with a suggestion when nearestWord
 * finds one. After a successful parse, the Command of the subcommand that was reached runs. Help
 * and version output are checked for write failures.
 */
#include "dicelab/dicelab_main.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dicelab/check_command.h"
#include "dicelab/command.h"
#include "dicelab/command_line_words.h"
#include "dicelab/compare_command.h"
#include "dicelab/exact_command.h"
#include "dicelab/find_command.h"
#include "dicelab/merge_command.h"
#include "dicelab/nearest_word.h"
#include "dicelab/plot_command.h"
#include "dicelab/report_command.h"
#include "dicelab/shared_options.h"
#include "dicelab/simulate_command.h"
#include "dicelab/sweep_command.h"
#include "dicelab/text_join.h"
#include "dicelab/translation.h"
#include "study/fair_trial.h"

namespace dicelab {

namespace {

// Gives one plain function pointer per command type, so kSubcommands can be a static table.
template <class Chosen>
std::unique_ptr<Command> makeCommand(CLI::App& command) {
  return std::make_unique<Chosen>(command);
}

struct Subcommand {
  const char* name;
  const char* help;  // in English, translated once the language is known
  // Creates the command on its subcommand's App, where it can register its options before parsing.
  std::unique_ptr<Command> (*make)(CLI::App& command);
};

// In the order of the help and of the list a mistyped command is told.
const Subcommand kSubcommands[] = {
    {"simulate",
     trLater("Play a batch of trials of a setting on every core and report "
             "the figures with their standard errors"),
     &makeCommand<SimulateCommand>},
    {"merge",
     trLater("Report a run from the partial results of its shares, played "
             "apart (simulate --shard K/N --format state)"),
     &makeCommand<MergeCommand>},
    {"exact",
     trLater("Compute the exact probability of every result of a setting, "
             "the chance of the capacity error, the mean, sd and percentiles"),
     &makeCommand<ExactCommand>},
    {"plot",
     trLater("Draw the distribution of a run (a folder) or of a setting (NdF) "
             "as an SVG chart"),
     &makeCommand<PlotCommand>},
    {"check",
     trLater("Tell whether the run in a folder (stat.dat and data.dat) agrees "
             "with the exact law of its setting"),
     &makeCommand<CheckCommand>},
    {"compare",
     trLater("Put two to ten settings side by side: mean, sd, median, "
             "P(fail), rho and the chances asked for, exactly where practical "
             "and by simulation otherwise"),
     &makeCommand<CompareCommand>},
    {"sweep",
     trLater("Tabulate mean, sd, median, P(fail) and rho across a grid of "
             "dice and extra dice, exactly where practical and by simulation "
             "otherwise"),
     &makeCommand<SweepCommand>},
    {"find",
     trLater("Rank the settings of a grid by how close they come to goals on "
             "the mean, the median, a chance or P(fail), exactly where "
             "practical and by simulation otherwise"),
     &makeCommand<FindCommand>},
    {"report",
     trLater("Write one to ten settings as one HTML page to share, offline "
             "and alone: the comparison, the laws as a chart, each setting's "
             "table and the command that makes it again"),
     &makeCommand<ReportCommand>},
};

// The names are joined in table order with ", ": "simulate, merge, exact, ...".
std::string commandList() {
  std::string list;
  for (const Subcommand& subcommand : kSubcommands) {
    list += joinText({list.empty() ? "" : ", ", subcommand.name});
  }
  return list;
}

// "dicelab simulate" when a subcommand was reached, else "dicelab".
std::string commandName(const CLI::App& app) {
  std::string name = "dicelab";
  for (const CLI::App* command : app.get_subcommands()) {
    name += " " + command->get_name();
  }
  return name;
}

}  // namespace

std::string versionText() {
  return fmt::format("dicelab {} (fair law revision {})", DICELAB_VERSION,
                     study::kFairLawRevision);
}

ExitStatus runDicelab(int argc, const char* const* argv,
                      ProgramStreams& streams) {
  CLI::App app(
      tr("dicelab: study a matched-dice setting without a dialogue: batch "
         "simulation on every core, seeded, with error bars"),
      "dicelab");
  app.set_version_flag("--version", versionText(),
                       tr("Display program version information and exit"));
  // A count of 1 requires exactly one subcommand, and with fallthrough off a subcommand does not
  // pass unknown options up to the top-level app.
  app.require_subcommand(1);
  app.fallthrough(false);
  // Each Command stays alive in this vector from its creation through parsing until it runs.
  std::vector<std::pair<CLI::App*, std::unique_ptr<Command>>> commands;
  for (const Subcommand& subcommand : kSubcommands) {
    // The help was only marked with trLater; tr translates it here, once the language is known.
    CLI::App* command = app.add_subcommand(subcommand.name, tr(subcommand.help));
    commands.emplace_back(command, subcommand.make(*command));
  }
  // Called after the loop, once every subcommand exists.
  translateCommandLineWords(app);
  refuseEmptyValues(app);
  app.failure_message([argc, argv, &streams](const CLI::App* parsed,
                                             const CLI::Error& error) {
    // CLI11 would only say that a subcommand is required.
    if (parsed->get_subcommands().empty() && argc > 1 && argv[1][0] != '-') {
      std::vector<std::string_view> names;
      for (const Subcommand& subcommand : kSubcommands) {
        names.push_back(subcommand.name);
      }
      if (std::optional<std::string_view> meant = nearestWord(argv[1], names)) {
        return usageErrorText(
            streams, "dicelab",
            trFormat("'{}' is not a dicelab command; did you mean {}? The "
                     "commands are: {}",
                     argv[1], *meant, commandList()));
      }
      return usageErrorText(
          streams, "dicelab",
          trFormat("'{}' is not a dicelab command; the commands are: {}",
                   argv[1], commandList()));
    }
    // Every other parse error names the command that was reached, as in "dicelab exact".
    return usageErrorText(streams, commandName(*parsed),
                          parseErrorMessage(error));
  });

  // Arguments after "--" are left out of the screening.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    std::string error = misreadArgument(argv[i]);
    if (!error.empty()) {
      std::string name = "dicelab";
      // get_subcommands({}) with an empty filter lists every subcommand. The error names one only
      // when argv[1] is exactly that subcommand's name.
      for (const CLI::App* command : app.get_subcommands({})) {
        if (argc > 1 && command->get_name() == argv[1]) name += " " + command->get_name();
      }
      reportUsageError(streams, name, error);
      return ExitStatus::kUsageError;
    }
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints help, version or the error. A non-success code means a real parse error;
    // success means help or version was asked for.
    app.exit(e, streams.out, streams.err);
    if (e.get_exit_code() != static_cast<int>(CLI::ExitCodes::Success)) {
      return ExitStatus::kUsageError;
    }
    // The flush is what reveals a failed write, so the stream state is checked only after it.
    streams.out << std::flush;
    if (!streams.out) {
      // The cast tells a version request apart from a help request, so the message names what
      // could not be written.
      reportFailure(streams,
                    dynamic_cast<const CLI::CallForVersion*>(&e) != nullptr
                        ? tr("the version could not be written to standard "
                             "output")
                        : tr("the help could not be written to standard "
                             "output"));
      return ExitStatus::kOutputFailed;
    }
    return ExitStatus::kDone;
  }
  for (auto& [command, run] : commands) {
    // Exactly one subcommand is required, so at most one Command reports parsed and runs.
    if (command->parsed()) return run->run(streams);
  }
  return ExitStatus::kUsageError;  // require_subcommand rules this out
}

}  // namespace dicelab
