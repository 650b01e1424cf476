/*
 * Starts a built program in a forked child that leads a new session, feeds its standard input from
 * a string through one pipe and collects its standard output through another, all bounded by a
 * deadline. The child sets limits, opens the program file, may take a controlling terminal and
 * switch to "nobody", and rewires descriptors 0 to 2. It then either execs directly or, in the job
 * modes, forks again so that the session leader acts as a shell: it reports the job's pid on a
 * close-on-exec pipe and ends as the job ended. The parent polls both pipes, kills on timeout and
 * reaps the child. TempDir gives tests a scratch directory, and awaitSignalCaught polls /proc for
 * an installed handler.
 */
#include "tests/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// The user and group ids of "nobody".
constexpr uid_t kNobody = 65534;

// Adds O_NONBLOCK to the descriptor's existing status flags rather than replacing them.
void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Ends the calling process as `status` says the job ended.
[[noreturn]] void endAs(int status) {
  // A normal exit passes on the same code; otherwise the job's signal is re-raised with its
  // default action restored and unblocked, so a waiting parent sees the same WTERMSIG.
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  int signal = WTERMSIG(status);
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  // Reached only if raising the signal did not end the process.
  _exit(128 + signal);
}

// The shell's part: returns in the job's process, in a process group of its
// own; the calling process reports the job's id on `report`, waits for the
// job and ends as it ended.
void startJob(int terminal, int report, bool foreground) {
  // The job waits on this pipe until the parent has set its group and, for a foreground job,
  // handed it the terminal, so the job cannot use the terminal from the wrong process group.
  int go[2];
  if (pipe(go) != 0) _exit(126);
  pid_t job = fork();
  if (job < 0) _exit(126);
  if (job == 0) {
    // Both sides call setpgid, so the group exists whichever process runs first.
    setpgid(0, 0);
    close(go[1]);
    char byte;
    // Started only once it has the terminal it is meant to have.
    if (read(go[0], &byte, 1) != 1) _exit(126);
    close(go[0]);
    // The terminal stays the job's controlling terminal through the session; only the inherited
    // descriptors go.
    close(report);
    close(terminal);
    // Returning lets execChild go on to fexecve in the job process.
    return;
  }
  setpgid(job, job);
  if (foreground && tcsetpgrp(terminal, job) != 0) {
    kill(job, SIGKILL);
    _exit(126);
  }
  if (write(report, &job, sizeof job) != sizeof job ||
      write(go[1], "g", 1) != 1) {
    kill(job, SIGKILL);
    _exit(126);
  }
  // The job's standard streams end with the job, not with this process.
  for (int fd = 0; fd < 256; ++fd) close(fd);
  int status = 0;
  while (waitpid(job, &status, 0) < 0) {
    if (errno != EINTR) _exit(126);
  }
  endAs(status);
}

// `argv` is built before the fork: the child of a threaded parent must not
// allocate.
[[noreturn]] void execChild(const std::string& path, const ProcessOptions& options,
                            char* const* argv, char* const* envp, int inputRead,
                            int outputWrite, int report) {
  // As session and group leader the child has no controlling terminal, and kill(-child) reaches
  // its whole group.
  setsid();
  // runProgram ignores SIGPIPE before forking, and an ignored disposition survives exec, so the
  // default must be restored unless the test asks for SIGPIPE ignored.
  signal(SIGPIPE, options.sigpipeIgnored ? SIG_IGN : SIG_DFL);
  // No core files from the signals that leave one.
  rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  if (options.fileSizeLimit > 0) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // program.
    signal(SIGXFSZ, SIG_IGN);
    rlimit size = {options.fileSizeLimit, options.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(126);
  }
  if (options.addressSpaceLimit > 0) {
    rlimit space = {options.addressSpaceLimit, options.addressSpaceLimit};
    if (setrlimit(RLIMIT_AS, &space) != 0) _exit(126);
  }
  // Opened before the user changes: an unprivileged user may not reach the
  // build folder, yet may run the program itself.
  int program = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // 127 marks a program that cannot be opened; other setup failures end with 126.
  if (program < 0) _exit(127);
  int terminal = -1;
  if (!options.terminalPath.empty()) {
    // The first terminal a session leader opens becomes its controlling one.
    terminal = open(options.terminalPath.c_str(), O_RDWR | O_CLOEXEC);
    if (terminal < 0) _exit(126);
  }
  // The groups are changed before setuid, since after setuid the process may no longer change
  // them. When not running as root, nothing changes.
  if (options.unprivileged && geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 ||
        setuid(kNobody) != 0) {
      _exit(126);
    }
  }
  if (chdir(options.workDir.c_str()) != 0) _exit(126);
  // The original pipe descriptors are closed by the loop below once they have been copied onto 0
  // and 1.
  dup2(inputRead, 0);
  if (!options.stdoutFile.empty()) {
    int fd = open(options.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(126);
    dup2(fd, 1);
  } else {
    dup2(outputWrite, 1);
  }
  int errors = options.stderrFile.empty()
                   ? open("/dev/null", O_WRONLY)
                   : open(options.stderrFile.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errors < 0) _exit(126);
  dup2(errors, 2);
  if (options.nonBlockingStreams) {
    setNonBlocking(0);
    setNonBlocking(1);
  }
  if (options.stdinClosed) close(0);
  if (options.stdoutClosed) close(1);
  // Keeps the program file for fexecve, the terminal for tcsetpgrp and the report pipe for the
  // pid; all three were opened close-on-exec, so none of them reach the program.
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != program && fd != terminal && fd != report) close(fd);
  }
  // Only the job returns from startJob; the leader waits and ends inside it.
  if (options.job != ProcessOptions::Job::kSessionLeader) {
    startJob(terminal, report,
             options.job == ProcessOptions::Job::kForegroundJob);
  }
  fexecve(program, argv, envp);
  _exit(127);
}

}  // namespace

ProcessResult runProgram(const std::string& path, const ProcessOptions& options) {
  signal(SIGPIPE, SIG_IGN);
  // argv points into strings owned by the caller, which the forked child still has in its copy of
  // memory.
  std::vector<char*> argv = {const_cast<char*>(path.c_str())};
  for (const std::string& argument : options.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (options.environment) {
    for (const std::string& entry : *options.environment) {
      envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
  }
  int input[2];
  int output[2];
  if (pipe(input) != 0 || pipe(output) != 0) throw std::runtime_error("pipe");
  bool asJob = options.job != ProcessOptions::Job::kSessionLeader;
  int report[2] = {-1, -1};
  if (asJob && pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    execChild(path, options, argv.data(),
              options.environment ? envp.data() : environ, input[0], output[1],
              report[1]);
  }
  close(input[0]);
  close(output[1]);
  pid_t program = child;
  if (asJob) {
    close(report[1]);
    // From here on, program is the job's pid, so whileRunning and the timeout kills reach the
    // job's group. If the leader failed before reporting, the child's pid is used instead.
    if (read(report[0], &program, sizeof program) != sizeof program) {
      program = child;
    }
    close(report[0]);
  }
  // With no reader left, the program's writes fail with EPIPE or raise SIGPIPE.
  if (options.closeOutputAtOnce) {
    close(output[0]);
    output[0] = -1;
  }
  setNonBlocking(input[1]);

  ProcessResult result;
  std::size_t written = 0;
  // Empty input is closed at once, so the program reads end of file straight away.
  if (options.input.empty()) {
    close(input[1]);
    input[1] = -1;
  }
  if (options.whileRunning) options.whileRunning(program);
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::seconds(options.timeoutSeconds);
  char buffer[65536];
  while (input[1] >= 0 || output[0] >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(-program, SIGKILL);
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      break;
    }
    pollfd fds[2] = {{input[1], POLLOUT, 0}, {output[0], POLLIN, 0}};
    // Waits at most a second, or the time left. Descriptors set to -1 are skipped by poll. A poll
    // error retries, and the deadline check still bounds the loop.
    if (poll(fds, 2, static_cast<int>(std::min<long>(left.count(), 1000))) < 0) continue;
    if (input[1] >= 0 && fds[0].revents != 0) {
      ssize_t n = write(input[1], options.input.data() + written,
                        options.input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // A write error other than EAGAIN, such as EPIPE, counts the input as sent.
      if (n < 0 && errno != EAGAIN) written = options.input.size();
      if (written == options.input.size()) {
        close(input[1]);
        input[1] = -1;
      }
    }
    if (output[0] >= 0 && fds[1].revents != 0) {
      ssize_t n = read(output[0], buffer, sizeof buffer);
      if (n > 0) {
        result.output.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EAGAIN) {
        close(output[0]);
        output[0] = -1;
      }
    }
    // A child that ended without reading all its input.
    if (output[0] < 0 && input[1] >= 0) {
      int status;
      if (waitpid(child, &status, WNOHANG) == child) {
        close(input[1]);
        input[1] = -1;
        if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
        return result;
      }
    }
  }
  if (input[1] >= 0) close(input[1]);
  if (output[0] >= 0) close(output[0]);
  int status = 0;
  if (!result.timedOut) {
    // Output closed: the child is ending; still bound the wait.
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        result.timedOut = true;
        kill(-program, SIGKILL);
        kill(child, SIGKILL);
        break;
      }
      usleep(2000);
    }
  }
  // After SIGKILL, a blocking wait reaps the child and fills in status.
  if (result.timedOut) waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "dicetools-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and creates the directory.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Restore permissions a test may have taken away, so everything goes.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::read(const std::string& name) const {
  // A missing file gives an empty string.
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool TempDir::exists(const std::string& name) const {
  return std::filesystem::exists(file(name));
}

bool awaitSignalCaught(pid_t pid, int signal) {
  // 1000 tries 10 ms apart make about 10 s. If /proc cannot be read, the attempt fails and is
  // retried.
  for (int i = 0; i < 1000; ++i) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      // SigCgt is a hex mask with bit signal-1 set for each caught signal; for signal 2, bit 1 is
      // tested.
      if (line.rfind("SigCgt:", 0) == 0 &&
          (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1)) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}
