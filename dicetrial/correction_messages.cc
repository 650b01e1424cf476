/*
 * Turns each setting correction into its fixed Japanese message. Only the extra-dice message
 * carries a value, the corrected count from the correction itself; the other messages name their
 * limits in the text.
 */
#include "dicetrial/correction_messages.h"

namespace dicetrial {

void printCorrections(common::OutputStream& out,
                      const std::vector<dice::SettingCorrection>& corrections) {
  using dice::SettingRule;
  for (const dice::SettingCorrection& correction : corrections) {
    switch (correction.rule) {
      case SettingRule::kFacesAboveMax:
        out << "１００面体より大きくはできません。１００面体に修正します。";
        break;
      case SettingRule::kFacesBelowMin:
        out << "ダイス種類が不正です。２面体に修正します。";
        break;
      case SettingRule::kDiceAboveMax:
        out << "ダイスの個数が異常です。\nダイス個数を１万個に修正します。";
        break;
      case SettingRule::kDiceBelowZero:
        out << "ダイスの個数が異常です。\nダイス個数を０個に修正します。";
        break;
      case SettingRule::kExtraDiceAboveMax:
        // newValue is the count the correction settled on. For example, the tests expect 98 when
        // the faces are capped at 100 and 99 or more extra dice were asked.
        out << "ダイスの振り足し個数が異常です。\n振り足し個数を"
            << correction.newValue << "個に修正します。";
        break;
    }
    out.endLine();
  }
}

}  // namespace dicetrial
