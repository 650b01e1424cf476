/*
 * Writes a simulation record as a one-line JSON run state and reads one back. formatRunState
 * writes the fields in a fixed order. readRunState checks, in turn, the format name, the version,
 * the law, and the revision for the fair law. readFields then checks every other field, rebuilds
 * the distribution and recomputes the summary from it. A failed reading names either the kind of
 * problem or the first field found at fault.
 */
#include "dicelab/run_state.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "dicelab/setting_text.h"
#include "study/fair_trial.h"
#include "study/run_shard.h"
#include "study/sample_summary.h"

namespace dicelab {

namespace {

constexpr const char* kFormatName = "dicelab-run-state";
// The upper bound readFields accepts for the requested trial count.
constexpr std::uint64_t kMostTrials = 1000000000000000;  // 10^15

using Json = nlohmann::json;

// The whole number at `key` of `object` if it lies in [low, high].
bool wholeNumber(const Json& object, const char* key, std::int64_t low,
                 std::int64_t high, std::int64_t* value) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return false;
  if (it->is_number_unsigned()) {
    // An unsigned value is compared with high before the cast. A value beyond the int64 range
    // would otherwise wrap to a negative number that could pass the range check.
    auto u = it->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(high)) return false;
    *value = static_cast<std::int64_t>(u);
  } else {
    *value = it->get<std::int64_t>();
  }
  return *value >= low && *value <= high;
}

bool count(const Json& object, const char* key, std::uint64_t high,
           std::uint64_t* value) {
  auto it = object.find(key);
  // Only unsigned JSON integers are accepted, so a negative or fractional count is refused.
  if (it == object.end() || !it->is_number_unsigned()) return false;
  *value = it->get<std::uint64_t>();
  return *value <= high;
}

// Reads the fields after the format's name and version; false with the name
// of the first field at fault.
bool readFields(const Json& state, study::SimulationRecord* record,
                IdleRule* idle, std::string* field) {
  const Json* setting = nullptr;
  if (auto it = state.find("setting"); it != state.end() && it->is_object()) {
    setting = &*it;
  }
  std::int64_t faces = 0, dice = 0, extra = 0;
  *field = "setting";
  // The || chain reads faces before extra, so faces is already valid when it bounds extra at faces
  // - 2.
  if (setting == nullptr ||
      !wholeNumber(*setting, "faces", dice::kMinFaces, dice::kMaxFaces, &faces) ||
      !wholeNumber(*setting, "dice", 0, dice::kMaxDice, &dice) ||
      !wholeNumber(*setting, "extra", std::numeric_limits<std::int32_t>::min(),
                   faces - 2, &extra) ||
      !setting->contains("rule") || !(*setting)["rule"].is_boolean()) {
    return false;
  }
  *idle = IdleRule::kNone;
  // An absent rule_not_applied means kNone. If it is present, it must match one of the two keys,
  // or the setting is damaged.
  if (auto it = setting->find("rule_not_applied"); it != setting->end()) {
    for (IdleRule why : {IdleRule::kMoreDiceThanFaces, IdleRule::kNoMatching}) {
      if (*it == idleRuleKey(why)) *idle = why;
    }
    if (*idle == IdleRule::kNone) return false;
  }
  record->settings = {static_cast<std::int32_t>(faces),
                      static_cast<std::int32_t>(dice),
                      static_cast<std::int32_t>(extra),
                      (*setting)["rule"].get<bool>()};

  *field = "seed";
  if (!count(state, "seed", std::numeric_limits<std::uint64_t>::max(),
             &record->seed)) {
    return false;
  }
  *field = "trials";
  if (!count(state, "trials", kMostTrials, &record->requestedTrials) ||
      record->requestedTrials == 0) {
    return false;
  }
  *field = "shard";
  auto shard = state.find("shard");
  if (shard == state.end() || !shard->is_array() || shard->size() != 2 ||
      !(*shard)[0].is_number_unsigned() || !(*shard)[1].is_number_unsigned()) {
    return false;
  }
  record->shard = {(*shard)[0].get<std::uint64_t>(),
                   (*shard)[1].get<std::uint64_t>()};
  // index must lie in 1..count and count must not exceed kMaxShards; a count of 0 fails because
  // index is at least 1.
  if (record->shard.index < 1 || record->shard.index > record->shard.count ||
      record->shard.count > study::kMaxShards) {
    return false;
  }
  std::uint64_t played = 0, failed = 0;
  *field = "played";
  // played cannot exceed this shard's share of the requested trials.
  if (!count(state, "played",
             study::trialsOfShard(record->requestedTrials, record->shard),
             &played)) {
    return false;
  }
  *field = "interrupted";
  if (!state.contains("interrupted") || !state["interrupted"].is_boolean()) {
    return false;
  }
  record->interrupted = state["interrupted"].get<bool>();
  *field = "failed";
  // failed is bounded by played.
  if (!count(state, "failed", played, &failed)) return false;

  *field = "distribution";
  auto distribution = state.find("distribution");
  if (distribution == state.end() || !distribution->is_array()) return false;
  std::uint64_t valid = 0;
  bool first = true;
  std::int64_t last = 0;
  for (const Json& entry : *distribution) {
    if (!entry.is_array() || entry.size() != 2 ||
        !entry[0].is_number_integer() || !entry[1].is_number_unsigned()) {
      return false;
    }
    std::int64_t result = 0;
    if (entry[0].is_number_unsigned()) {
      auto u = entry[0].get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(
                  std::numeric_limits<std::int64_t>::max())) {
        return false;
      }
      result = static_cast<std::int64_t>(u);
    } else {
      result = entry[0].get<std::int64_t>();
    }
    auto times = entry[1].get<std::uint64_t>();
    // Results must rise strictly and each count must be nonzero. valid never exceeds played, so
    // played - valid cannot wrap.
    if ((!first && result <= last) || times == 0 || times > played - valid) {
      return false;
    }
    record->validResults.add(result, times);
    valid += times;
    first = false;
    last = result;
  }
  // Example: played 10 and failed 2 need valid counts summing to 8, say [3,5] and [4,3].
  if (valid + failed != played) return false;

  std::int64_t threads = 0;
  *field = "threads";
  if (!wholeNumber(state, "threads", 1, std::numeric_limits<int>::max(),
                   &threads)) {
    return false;
  }
  record->threads = static_cast<int>(threads);
  *field = "elapsed_seconds";
  auto elapsed = state.find("elapsed_seconds");
  // !(x >= 0) refuses negative times.
  if (elapsed == state.end() || !elapsed->is_number() ||
      !(elapsed->get<double>() >= 0)) {
    return false;
  }
  record->elapsedSeconds = elapsed->get<double>();
  // The summary is never stored; it is rebuilt from the distribution, the failures and played.
  record->summary = study::summarizeSample(record->validResults, failed, played);
  field->clear();
  return true;
}

}  // namespace

std::string formatRunState(const study::SimulationRecord& record,
                           IdleRule idle) {
  // ordered_json keeps insertion order, so the fields appear in the file as they are set here.
  nlohmann::ordered_json state;
  state["format"] = kFormatName;
  state["version"] = kRunStateVersion;
  state["setting"] = settingJson(record.settings, idle);
  state["law"] = study::lawName(record.law);
  state["fair_law_revision"] = study::kFairLawRevision;
  state["seed"] = record.seed;
  state["trials"] = record.requestedTrials;
  state["shard"] = {record.shard.index, record.shard.count};
  state["played"] = record.summary.trials;
  state["interrupted"] = record.interrupted;
  state["failed"] = record.summary.failed;
  nlohmann::ordered_json distribution = nlohmann::ordered_json::array();
  record.validResults.forEach([&](std::int64_t result, std::uint64_t count) {
    distribution.push_back({result, count});
  });
  state["distribution"] = std::move(distribution);
  state["threads"] = record.threads;
  state["elapsed_seconds"] = record.elapsedSeconds;
  // dump without indent gives a single line, and the newline ends it.
  return state.dump() + "\n";
}

RunStateReading readRunState(std::string_view text) {
  RunStateReading reading;
  // With exceptions off, unparsable text yields a value that is not an object, which is reported
  // as kNotAState.
  Json state = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  auto format = state.is_object() ? state.find("format") : state.end();
  if (!state.is_object() || format == state.end() || *format != kFormatName) {
    reading.problem = RunStateProblem::kNotAState;
    return reading;
  }
  // The version is read over the whole int64 range, so any whole number counts as a version and a
  // wrong one is reported as unknown, not damaged.
  if (!wholeNumber(state, "version", std::numeric_limits<std::int64_t>::min(),
                   std::numeric_limits<std::int64_t>::max(), &reading.version)) {
    reading.problem = RunStateProblem::kDamaged;
    reading.field = "version";
    return reading;
  }
  if (reading.version != kRunStateVersion) {
    reading.problem = RunStateProblem::kUnknownVersion;
    return reading;
  }
  auto law = state.find("law");
  if (law == state.end() || (*law != "fair" && *law != "engine")) {
    reading.problem = RunStateProblem::kDamaged;
    reading.field = "law";
    return reading;
  }
  reading.record.law =
      *law == "fair" ? study::FaceLaw::kFair : study::FaceLaw::kEngine;
  // The revision is checked only for the fair law, although formatRunState always writes it.
  // reading.version is reused to carry the other revision.
  if (reading.record.law == study::FaceLaw::kFair) {
    std::int64_t revision = 0;
    if (!wholeNumber(state, "fair_law_revision", 1,
                     std::numeric_limits<std::int64_t>::max(), &revision)) {
      reading.problem = RunStateProblem::kDamaged;
      reading.field = "fair_law_revision";
      return reading;
    }
    if (revision != study::kFairLawRevision) {
      reading.problem = RunStateProblem::kOtherRevision;
      reading.version = revision;
      return reading;
    }
  }
  // readFields has already set reading.field to the field at fault when it returns false.
  if (!readFields(state, &reading.record, &reading.idle, &reading.field)) {
    reading.problem = RunStateProblem::kDamaged;
  }
  return reading;
}

}  // namespace dicelab
