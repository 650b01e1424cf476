// Runs a built program the way a user's shell would, but with no
// controlling terminal (a new session), so its key pauses return at once.
#ifndef TESTS_PROCESS_RUNNER_H_
#define TESTS_PROCESS_RUNNER_H_

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ProcessOptions {
  std::vector<std::string> arguments;  // after the program's own name
  std::string input;        // standard input, closed after the last byte
  std::string workDir = ".";
  std::string stdoutFile;   // when set, standard output goes to this file
  std::string stderrFile;   // when set, standard error goes to this file
                            // (else to /dev/null)
  bool closeOutputAtOnce = false;  // the reader of standard output goes away
  bool sigpipeIgnored = false;     // the program starts with SIGPIPE ignored
  bool stdinClosed = false;   // the program starts without a standard input
  bool stdoutClosed = false;  // the program starts without a standard output
  // Standard input and output in non-blocking mode, as a parent may leave
  // them: a read or write that would wait fails with EAGAIN instead.
  bool nonBlockingStreams = false;
  // Run as the unprivileged user "nobody" when the test runs as root, whom
  // file permissions do not stop.
  bool unprivileged = false;
  // When set, this terminal becomes the program's controlling terminal.
  std::string terminalPath;
  // How the program meets that terminal. kSessionLeader: it leads a session
  // of its own. kForegroundJob, kBackgroundJob: as a job-control shell runs a
  // job: the leader of the session starts the program in a process group of
  // its own, in the terminal's foreground or background, and ends as the
  // program ends (a signal that ends the program ends the leader too).
  enum class Job { kSessionLeader, kForegroundJob, kBackgroundJob };
  Job job = Job::kSessionLeader;
  // Called in the parent once the program has started, with the program's
  // own process id, while its output is not yet read (keep that under a
  // pipe's worth).
  std::function<void(pid_t)> whileRunning;
  // When set, the program's address space is limited to this many bytes.
  std::size_t addressSpaceLimit = 0;
  // When set, no file the program writes may grow beyond this many bytes: a
  // write past it fails as on a full file system (SIGXFSZ is ignored).
  std::size_t fileSizeLimit = 0;
  // When set, the program's whole environment ("NAME=value" entries) instead
  // of this process's.
  std::optional<std::vector<std::string>> environment;
  int timeoutSeconds = 60;
};

struct ProcessResult {
  int exitStatus = -1;  // 0 to 255 when the program exited
  int signal = 0;       // the signal that ended it, else 0
  bool timedOut = false;
  std::string output;   // standard output, when captured
};

ProcessResult runProgram(const std::string& path, const ProcessOptions& options);

// Waits (up to about 10 s) until process `pid` has its own handler for
// `signal` (SigCgt in /proc), so that a signal sent next meets the program,
// not its default action. False if it never came.
bool awaitSignalCaught(pid_t pid, int signal);

// A fresh directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& bytes) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

#endif  // TESTS_PROCESS_RUNNER_H_
