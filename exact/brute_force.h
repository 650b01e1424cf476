// For tests: the law of a trial found by enumerating every sequence of faces
// the trial engine can draw, with exact rational weights. The trial is
// played by a copy of the engine's slot table (group x 1000 + face, sorted
// descending, runs of equal slots form groups, extra dice fill free slots
// from the front, the capacity error when they no longer fit).
#ifndef EXACT_BRUTE_FORCE_H_
#define EXACT_BRUTE_FORCE_H_

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

#include "exact/exact_law.h"

namespace exact {

using Rational = boost::multiprecision::cpp_rational;

struct EnumeratedLaw {
  std::vector<Rational> probability;  // P(result = r, valid), r = 0..degree
  Rational fail;     // P(capacity error before the result passed degree)
  Rational beyond;   // P(the result passes degree, failing or not later)
};

namespace brute_force_detail {

enum class Ending { kValid, kFailed, kBeyond, kNeedsFace };

struct Played {
  Ending ending = Ending::kValid;
  std::int64_t result = 0;
};

constexpr std::int32_t kGroupUnit = 1000;

// Plays one trial drawing `faces` in order. Stops as kBeyond once the result
// can no longer end at or below `degree`.
inline Played play(const Setting& setting, bool capacityLimit, std::int64_t degree,
                   const std::vector<std::int32_t>& faces) {
  const std::int32_t dice = setting.dice;
  // Without the limit the table only has to hold a pass of degree + 1 dice:
  // a larger pass takes the result past degree.
  const std::int32_t capacity =
      capacityLimit ? tableCapacity(setting) : std::max<std::int32_t>(dice, degree + 1);
  std::vector<std::int32_t> slots(capacity + 1, 0);
  for (std::int32_t i = 0; i < dice; ++i) slots[i] = kGroupUnit;
  std::int32_t lastLive = dice - 1;
  std::int64_t result = 0;
  std::size_t next = 0;
  for (std::int32_t pass = 1;; ++pass) {
    for (std::int32_t i = 0; i <= lastLive; ++i) {
      if (slots[i] == 0) continue;
      if (next == faces.size()) return {Ending::kNeedsFace, 0};
      slots[i] += faces[next];
      result += faces[next++];
      // The first pass's correction takes back at most faces - 1.
      if (result - (pass == 1 ? setting.faces - 1 : 0) > degree) return {Ending::kBeyond, 0};
    }
    std::sort(slots.begin(), slots.begin() + lastLive + 1, std::greater<>());
    if (setting.extra < 0) break;
    const std::int32_t walkEnd = lastLive;
    lastLive = -1;
    std::int32_t group = 1;
    bool runOpen = false;
    for (std::int32_t i = 0; i <= walkEnd; ++i) {
      std::int32_t& slot = slots[i];
      if (slot == 0) break;
      ++lastLive;
      const std::int32_t following = slots[i + 1];
      if (slot == following) {
        slot = group * kGroupUnit;
        runOpen = true;
      } else if (!runOpen) {
        if (setting.rule && pass == 1 && group == 1 && i == walkEnd - 1) {
          runOpen = true;
          result -= slot - following;
          slot = group * kGroupUnit;
        } else {
          slot = 0;
        }
      } else {
        slot = group * kGroupUnit;
        runOpen = false;
        ++group;
      }
    }
    if (result > degree) return {Ending::kBeyond, 0};
    if (setting.extra >= 1) {
      std::int32_t cursor = -1;
      for (std::int32_t g = 1; g < group; ++g) {
        for (std::int32_t n = 0; n < setting.extra; ++n) {
          do {
            ++cursor;
            if (cursor > capacity - 1) {
              return {capacityLimit ? Ending::kFailed : Ending::kBeyond, 0};
            }
          } while (slots[cursor] != 0);
          slots[cursor] = g * kGroupUnit;
          lastLive = std::max(lastLive, cursor);
        }
      }
    }
    if (group == 1) break;
  }
  return {Ending::kValid, result};
}

}  // namespace brute_force_detail

// Every face sequence whose trial ends, fails or passes `degree`, weighted by
// the face law. Small settings only: the work grows like 2^degree.
inline EnumeratedLaw enumerateTrials(const Setting& setting, bool capacityLimit,
                                     std::int64_t degree) {
  using namespace brute_force_detail;
  const FaceWeights weights = faceWeights(setting.faces, setting.law);
  EnumeratedLaw law;
  law.probability.assign(degree + 1, Rational(0));
  std::vector<std::int32_t> faces;
  std::function<void(const Rational&)> visit = [&](const Rational& weight) {
    const Played played = play(setting, capacityLimit, degree, faces);
    switch (played.ending) {
      case Ending::kValid:
        law.probability[played.result] += weight;
        return;
      case Ending::kFailed:
        law.fail += weight;
        return;
      case Ending::kBeyond:
        law.beyond += weight;
        return;
      case Ending::kNeedsFace:
        break;
    }
    for (std::int32_t f = 1; f <= setting.faces; ++f) {
      faces.push_back(f);
      visit(weight * Rational(weights.weight[f], weights.total));
      faces.pop_back();
    }
  };
  visit(Rational(1));
  return law;
}

}  // namespace exact

#endif  // EXACT_BRUTE_FORCE_H_
