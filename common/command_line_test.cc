/*
 * Tests the command-line answers: which argument lists ask for what, that each answer arrives in
 * the program's texts with "\n" delivered as "\r\n", that non-printable argument bytes show as
 * "?", and that a device refusing the help or the version makes the answer fail with the
 * outputFailed line on the error stream.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/byte_channel.h"

namespace common {
namespace {

TEST(CommandLine, OnlyHelpOrVersionAloneIsUnderstood) {
  struct Row {
    std::vector<const char*> arguments;
    CommandLineRequest request;
  };
  const Row rows[] = {
      {{}, CommandLineRequest::kRun},
      {{"--help"}, CommandLineRequest::kHelp},
      {{"--version"}, CommandLineRequest::kVersion},
      {{"--help", "--version"}, CommandLineRequest::kUsageError},
      {{"--version", "x"}, CommandLineRequest::kUsageError},
      {{"-h"}, CommandLineRequest::kUsageError},
      {{"--HELP"}, CommandLineRequest::kUsageError},
      {{"--help="}, CommandLineRequest::kUsageError},
      {{""}, CommandLineRequest::kUsageError},
      {{"6"}, CommandLineRequest::kUsageError},
  };
  for (const Row& row : rows) {
    // Each row's arguments follow a program name, so an empty row gives argc 1 and a run.
    std::vector<const char*> argv = {"program"};
    argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
    EXPECT_EQ(readCommandLine(static_cast<int>(argv.size()), argv.data()),
              row.request)
        << (row.arguments.empty() ? "(none)" : row.arguments[0]);
  }
}

struct Answer {
  std::string out;
  std::string err;
};

// The positions follow CommandLineTexts: help, version, unknownArgument, usage, outputFailed.
const CommandLineTexts kTexts = {"usage\nmore\n", "program 1.0\n",
                                 "program: what is ", "usage: program\n",
                                 "program: no output\n"};

// Every answer here must report success, a usage error included, since that result covers only
// whether out took the help or the version.
Answer answer(std::vector<const char*> argv) {
  Answer result;
  OutputStream out(std::make_unique<StringSink>(&result.out));
  OutputStream err(std::make_unique<StringSink>(&result.err));
  int argc = static_cast<int>(argv.size());
  EXPECT_TRUE(answerCommandLine(readCommandLine(argc, argv.data()), argc,
                                argv.data(), kTexts, out, err));
  return result;
}

// A full disk or a closed standard output.
class RefusingSink : public ByteSink {
 public:
  // Refusing every write makes out fail after the flush, the path answerCommandLine reports as
  // false.
  bool write(const char*, std::size_t) override { return false; }
};

TEST(CommandLine, AnswersInTheProgramsTextsWithItsLineEnds) {
  Answer help = answer({"program", "--help"});
  EXPECT_EQ(help.out, "usage\r\nmore\r\n");
  EXPECT_EQ(help.err, "");
  Answer version = answer({"program", "--version"});
  EXPECT_EQ(version.out, "program 1.0\r\n");
  EXPECT_EQ(version.err, "");
  // Only the first argument is named; "two" is never shown.
  Answer unknown = answer({"program", "--frobnicate", "two"});
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "program: what is --frobnicate\r\nusage: program\r\n");
  // Bytes of another encoding, and controls, are not shown as they came.
  Answer foreign = answer({"program", "caf\xC3\xA9\x1B[2J"});
  EXPECT_EQ(foreign.err, "program: what is caf???[2J\r\nusage: program\r\n");
}

// The help and the version are output like any other: a write that fails
// is told, never taken for an answer given.
TEST(CommandLine, TellsAnAnswerThatCouldNotBeWritten) {
  for (const char* request : {"--help", "--version"}) {
    std::string told;
    OutputStream out(std::make_unique<RefusingSink>());
    OutputStream err(std::make_unique<StringSink>(&told));
    std::vector<const char*> argv = {"program", request};
    EXPECT_FALSE(answerCommandLine(readCommandLine(2, argv.data()), 2,
                                   argv.data(), kTexts, out, err))
        << request;
    // The line goes to err with its line end converted like any other output.
    EXPECT_EQ(told, "program: no output\r\n") << request;
  }
}

}  // namespace
}  // namespace common
