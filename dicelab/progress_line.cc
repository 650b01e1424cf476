/*
 * Builds a one-line progress bar and keeps it rewritten in place on a terminal. formatProgressLine
 * and formatFractionLine turn counts, time or a label into figure texts and pass them to barLine.
 * barLine keeps the leading figures that fit the width and gives the bar what is left.
 * ProgressLine asks due() whether the start delay has passed and 100 ms have gone since the last
 * line; show() then overwrites the line, and erase() clears it only when one is up.
 */
#include "dicelab/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dicelab/number_format.h"
#include "dicelab/text_join.h"
#include "dicelab/text_columns.h"
#include "dicelab/translation.h"

namespace dicelab {

namespace {

// Rounds up to whole seconds and pads the minutes only after hours: 5.5 s gives 0:06, and 14398 s
// gives 3:59:58.
std::string formatDuration(double seconds) {
  auto whole = static_cast<std::uint64_t>(std::ceil(seconds));
  std::uint64_t hours = whole / 3600;
  std::uint64_t minutes = whole / 60 % 60;
  std::uint64_t rest = whole % 60;
  return joinText({hours > 0 ? std::to_string(hours) + ":" : "",
                   hours > 0 && minutes < 10 ? "0" : "",
                   std::to_string(minutes), rest < 10 ? ":0" : ":",
                   std::to_string(rest)});
}

}  // namespace

namespace {

// Truncates toward zero and right-aligns in four columns, so each value takes five with the sign:
// 0.45 gives "  45%" and 1.0 gives " 100%".
std::string percentText(double fraction) {
  std::string percent = std::to_string(static_cast<int>(fraction * 100));
  return joinText(
      {std::string(4 - std::min<std::size_t>(3, percent.size()), ' '), percent,
       "%"});
}

// The bar, then as many of `parts` as fit from the first; "" when not even
// the first does.
std::string barLine(double fraction, const std::vector<std::string>& parts,
                    int width) {
  // The bar takes what the figures leave, between 10 and 30 columns.
  std::string figures;
  std::size_t figureColumns = 0;
  // One column is kept free so the line never reaches the terminal's last column and wraps; a
  // width of 1 or less leaves no room.
  std::size_t room = width > 1 ? static_cast<std::size_t>(width - 1) : 0;
  for (const std::string& part : parts) {
    std::size_t partColumns = terminalColumns(part);
    // A part fits only with 12 columns to spare: the narrowest bar of 10 plus its brackets. Widths
    // are terminal columns, not bytes, and the first part that misses ends the loop.
    if (figureColumns + partColumns + 12 > room) break;
    figures += part;
    figureColumns += partColumns;
  }
  if (figures.empty()) return "";
  // Width 20 gives room 19; the percentage takes 5, so the bar is 19 - 5 - 2 = 12. On wide
  // terminals the bar is capped at 30.
  std::size_t barWidth = std::min<std::size_t>(30, room - figureColumns - 2);
  std::size_t filled = static_cast<std::size_t>(fraction * barWidth);
  return joinText({"[", std::string(filled, '#'),
                   std::string(barWidth - filled, '.'), "]", figures});
}

}  // namespace

std::string formatProgressLine(std::uint64_t played, std::uint64_t total,
                               double elapsedSeconds, int width) {
  // A total of 0 counts as done and shows a full bar.
  double fraction =
      total == 0 ? 1.0
                 : static_cast<double>(played) / static_cast<double>(total);
  bool rated = played > 0 && elapsedSeconds > 0;
  double rate = rated ? static_cast<double>(played) / elapsedSeconds : 0;
  // 4.5M trials in 4.5 s give 1.00M/s; 5.5M trials remain, which is 5.5 s, shown as 0:06.
  return barLine(
      fraction,
      {percentText(fraction),
       joinText({"  ", trFormat("{}/{} trials",
                                formatCompactCount(static_cast<double>(played)),
                                formatCompactCount(static_cast<double>(total)))}),
       joinText({"  ", rated ? formatCompactCount(rate) : "--", "/s"}),
       joinText({"  ", trFormat("{} left",
                                rated ? formatDuration(
                                            static_cast<double>(total - played) /
                                            rate)
                                      : "--")})},
      width);
}

std::string formatFractionLine(double fraction, const std::string& label,
                               int width) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  return barLine(fraction, {percentText(fraction), joinText({"  ", label})},
                 width);
}

ProgressLine::ProgressLine(std::ostream& terminal, int width,
                           std::chrono::steady_clock::duration delay)
    : terminal_(terminal),
      width_(width),
      start_(std::chrono::steady_clock::now()),
      delay_(delay) {}

bool ProgressLine::due(double* elapsedSeconds) {
  auto now = std::chrono::steady_clock::now();
  if (now - start_ < delay_) return false;
  // The delay is checked first. The 100 ms spacing applies only while a line is up, so the first
  // line after erase() shows at once.
  if (shown_ && now - lastShown_ < std::chrono::milliseconds(100)) return false;
  lastShown_ = now;
  *elapsedSeconds = std::chrono::duration<double>(now - start_).count();
  return true;
}

void ProgressLine::show(const std::string& line) {
  // Carriage return, the line, then clear what a longer line left behind.
  terminal_ << '\r' << line << "\x1b[K" << std::flush;
  shown_ = true;
}

void ProgressLine::trialsPlayed(std::uint64_t played, std::uint64_t total) {
  double elapsed = 0;
  if (due(&elapsed)) show(formatProgressLine(played, total, elapsed, width_));
}

void ProgressLine::fractionDone(double fraction, const std::string& label) {
  double elapsed = 0;
  if (due(&elapsed)) show(formatFractionLine(fraction, label, width_));
}

void ProgressLine::erase() {
  // Nothing is written when no line was shown, so a run shorter than the delay leaves the terminal
  // untouched.
  if (!shown_) return;
  terminal_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

int terminalWidth(int fd) {
  if (!::isatty(fd)) return 0;
  struct winsize size {};
  // A terminal whose size cannot be read, or that reports 0 columns, is taken as 80 wide.
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

}  // namespace dicelab
