// The exit statuses of dicelab, for every subcommand.
#ifndef DICELAB_EXIT_STATUS_H_
#define DICELAB_EXIT_STATUS_H_

namespace dicelab {

enum class ExitStatus {
  kDone = 0,
  // check: the run does not agree with the exact law of its setting.
  kDisagrees = 1,
  // A result could not be written: standard output, or a file of --data-dir
  // (the message names it). The report, where it could be written, is
  // complete.
  kOutputFailed = 1,
  kUsageError = 2,    // a bad command line; nothing was run
  // check: stat.dat or data.dat is missing or damaged (the message names
  // it), or the exact law of its setting is out of reach.
  kUnusableInput = 2,
  // Memory ran out, or no thread could start: told in one line, nothing is
  // reported. A file of --plot may be left unfinished; the folder of
  // --data-dir keeps its earlier run.
  kOutOfMemory = 4,
  // The folder's run lock is held elsewhere: by a run writing there
  // (dicetrial, simulate --data-dir) or, against simulate --data-dir, by
  // dicefreq reading there. Nothing was written, or read, in the folder.
  kFolderBusy = 5,
  // Ctrl+C: the report covers the trials played. SIGTERM, SIGHUP and
  // SIGQUIT stop a run alike, with 128 and their number (143, 129, 131).
  kInterrupted = 130,
};

}  // namespace dicelab

#endif  // DICELAB_EXIT_STATUS_H_
