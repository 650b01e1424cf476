/*
 * Builds the two forms in which reports name a setting: describeSetting gives a translated
 * sentence and settingJson an ordered JSON object. Both start from settingName, and when `idle` is
 * not kNone both add why the correction rule asked for was not applied.
 */
#include "dicelab/setting_text.h"

#include "dicelab/translation.h"

namespace dicelab {

std::string describeSetting(const dice::EngineSettings& settings,
                            IdleRule idle) {
  const std::string name = settingName(settings);
  std::string text;
  // A negative extra count means one roll without matching, so neither the extra dice nor the rule
  // is worded.
  if (settings.extraDice < 0) {
    text = trFormat("{}: one roll without matching", name);
  } else {
    std::string extra =
        settings.extraDice == 0
            ? std::string(tr("no extra dice"))
            : trPluralFormat("{} extra die per surviving group",
                             "{} extra dice per surviving group",
                             static_cast<unsigned long>(settings.extraDice),
                             settings.extraDice);
    // The rule is said to be on whenever correctionRule is set. It is said to be off only when
    // there is no idle reason; otherwise the suffix below speaks for the rule.
    text = settings.correctionRule
               ? trFormat("{}: {}, correction rule on", name, extra)
           : idle == IdleRule::kNone
               ? trFormat("{}: {}, correction rule off", name, extra)
               : trFormat("{}: {}", name, extra);
  }
  if (idle != IdleRule::kNone) {
    text += trFormat("; correction rule not applied: {}", idleRuleText(idle));
  }
  return text;
}

nlohmann::ordered_json settingJson(const dice::EngineSettings& settings,
                                   IdleRule idle) {
  nlohmann::ordered_json json = {{"name", settingName(settings)},
                                 {"dice", settings.diceCount},
                                 {"faces", settings.faces},
                                 {"extra", settings.extraDice},
                                 {"rule", settings.correctionRule}};
  // The key is added only when idleRuleKey returns one; otherwise the object keeps just the five
  // fields.
  if (const char* key = idleRuleKey(idle)) json["rule_not_applied"] = key;
  return json;
}

}  // namespace dicelab
