#include "dicelab/dicelab_main.h"

#include <CLI/CLI.hpp>

#include "dicelab/check_command.h"
#include "dicelab/command_line_words.h"
#include "dicelab/exact_command.h"
#include "dicelab/plot_command.h"
#include "dicelab/shared_options.h"
#include "dicelab/simulate_command.h"
#include "dicelab/sweep_command.h"
#include "dicelab/translation.h"

namespace dicelab {

namespace {

// "dicelab simulate" when a subcommand was reached, else "dicelab".
std::string commandName(const CLI::App& app) {
  std::string name = "dicelab";
  for (const CLI::App* command : app.get_subcommands()) {
    name += " " + command->get_name();
  }
  return name;
}

}  // namespace

ExitStatus runDicelab(int argc, const char* const* argv,
                      ProgramStreams& streams) {
  CLI::App app(
      tr("dicelab: study a matched-dice setting without a dialogue: batch "
         "simulation on every core, seeded, with error bars"),
      "dicelab");
  app.set_version_flag("--version", std::string("dicelab ") + DICELAB_VERSION,
                       tr("Display program version information and exit"));
  app.require_subcommand(1);
  app.fallthrough(false);
  SimulateCommand simulate(app);
  ExactCommand exactCommand(app);
  PlotCommand plot(app);
  CheckCommand check(app);
  SweepCommand sweep(app);
  translateCommandLineWords(app);
  refuseEmptyValues(app);

  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    std::string error = misreadArgument(argv[i]);
    if (!error.empty()) {
      std::string name = "dicelab";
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
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      app.exit(e, streams.out, streams.err);
      streams.out << std::flush;
      if (!streams.out) {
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
    std::string message = translateParseError(e.what());
    // CLI11 would only say that a subcommand is required.
    if (app.get_subcommands().empty() && argc > 1 && argv[1][0] != '-') {
      message = trFormat(
          "'{}' is not a dicelab command; the commands are: simulate, exact, "
          "plot, check, sweep",
          argv[1]);
    }
    reportUsageError(streams, commandName(app), message);
    return ExitStatus::kUsageError;
  }
  if (simulate.chosen()) return simulate.run(streams);
  if (exactCommand.chosen()) return exactCommand.run(streams);
  if (plot.chosen()) return plot.run(streams);
  if (check.chosen()) return check.run(streams);
  if (sweep.chosen()) return sweep.run(streams);
  return ExitStatus::kUsageError;  // require_subcommand rules this out
}

}  // namespace dicelab
