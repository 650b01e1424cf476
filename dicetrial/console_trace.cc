/*
 * Writes each trial engine event to the console in Japanese, with all output gated on the display
 * mode. ResultOnly shows nothing, StepByStep also waits for a key when a pass ends, and any other
 * value shows everything without pauses. passRolled prints the slots of a pass under one numbered
 * header per group. trialEnded prints the total only for a valid outcome.
 */
#include "dicetrial/console_trace.h"

namespace dicetrial {

using common::OutputStream;

void ConsoleTrace::trialStarted(std::int32_t tableCapacity) {
  if (!active()) return;
  console_.out() << "ダイスを" << tableCapacity << "個用意します。";
  console_.out().endLine();
}

// Walks the slots once; dice::slotGroup and dice::slotFace read the group and the face out of each
// packed slot.
void ConsoleTrace::passRolled(std::span<const std::int32_t> slots,
                              std::int32_t diceRolled) {
  if (!active()) return;
  OutputStream& out = console_.out();
  // Groups are numbered from 1 with no gaps and sorted from the highest
  // number down, so each change of group opens the next header.
  std::int32_t groupHeaderNumber = 0;
  // -1 matches no group number, so the first slot always opens header No.1. An empty span writes
  // no header, only the blank lines and the count.
  std::int32_t previousGroup = -1;
  for (std::int32_t slot : slots) {
    if (dice::slotGroup(slot) != previousGroup) {
      previousGroup = dice::slotGroup(slot);
      ++groupHeaderNumber;
      out.endLine();
      out << "**Group No." << groupHeaderNumber << "**";
      out.endLine();
    } else {
      out << ',';
    }
    out << dice::slotFace(slot);
  }
  out.endLine();
  out.endLine();
  out << "今回振ったダイス:" << diceRolled;
  out.endLine();
}

void ConsoleTrace::faceCorrected(std::int32_t position, std::int32_t oldFace,
                                 std::int32_t newFace) {
  if (!active()) return;
  OutputStream& out = console_.out();
  out << "組み合わせがないので " << position << "番目の「" << oldFace
      << "」を「" << newFace << "」に変更します。";
  out.endLine();
}

void ConsoleTrace::groupsSurvived(std::int32_t groups) {
  if (!active()) return;
  OutputStream& out = console_.out();
  out << "生き残ったグループ数:" << groups;
  out.endLine();
  out.endLine();
}

void ConsoleTrace::capacityExceeded(std::int32_t tableCapacity) {
  if (!active()) return;
  OutputStream& out = console_.out();
  out << "ERROR!! 必要サイコロ数が" << tableCapacity
      << "個を越えました。\n強制的に終了します！！\n";
  out.endLine();
}

void ConsoleTrace::passEnded() {
  // Tests the mode directly rather than active(), so only StepByStep (0) pauses; DisplayOnly,
  // ResultOnly and unknown values all return here.
  if (displayMode_ != kStepByStep) return;
  console_.out() << "[ Press Any Key... ] \n";
  console_.out().endLine();
  console_.waitForKey();
}

void ConsoleTrace::trialEnded(const dice::TrialOutcome& outcome) {
  if (!active() || !outcome.valid()) return;
  // The cast to double makes the stream use general notation with six significant digits, so a
  // total above 999999 is shown with an exponent.
  console_.out() << "出目合計は" << static_cast<double>(outcome.result)
                 << "でした。";
  console_.out().endLine();
}

}  // namespace dicetrial
