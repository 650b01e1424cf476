/*
 * Checks editDistance on chosen pairs, each in both directions, and checks which typed words
 * nearestWord turns into suggestions from a fixed list of command names.
 */
#include "dicelab/nearest_word.h"

#include <gtest/gtest.h>

namespace dicelab {
namespace {

TEST(NearestWordTest, EditDistance) {
  struct Row {
    const char* a;
    const char* b;
    std::size_t distance;
  };
  const Row rows[] = {
      {"", "", 0},          {"", "plot", 4},         {"plot", "", 4},
      {"plot", "plot", 0},  {"plto", "plot", 1},     {"lpot", "plot", 1},
      {"plt", "plot", 1},   {"ploot", "plot", 1},    {"blot", "plot", 1},
      {"tolp", "plot", 3},  {"smiulate", "simulate", 1}, {"simualte", "simulate", 1},
      {"ca", "abc", 3},     {"Sweep", "sweep", 1},
  };
  // Each pair is also checked reversed, because the distance must not depend on which string comes
  // first.
  for (const Row& row : rows) {
    EXPECT_EQ(editDistance(row.a, row.b), row.distance) << row.a << " " << row.b;
    EXPECT_EQ(editDistance(row.b, row.a), row.distance) << row.b << " " << row.a;
  }
}

TEST(NearestWordTest, OnlyASlipOfTheKeyboardIsSuggested) {
  const std::vector<std::string_view> words = {"simulate", "merge", "exact",
                                               "plot",     "check", "compare",
                                               "sweep"};
  struct Row {
    const char* typed;
    const char* nearest;  // "" for none
  };
  // "SWEEP" is 5 from "sweep" because bytes are compared case-sensitively, and 5 is beyond its
  // reach of 1. The empty string is as far from each word as that word's length, which is always
  // more than a third of it. "merge" matches exactly, so it gives nothing.
  const Row rows[] = {
      {"simulat", "simulate"}, {"smiulate", "simulate"}, {"simulatte", "simulate"},
      {"simul", ""},           {"plto", "plot"},         {"pl", ""},
      {"exakt", "exact"},      {"sweap", "sweep"},       {"SWEEP", ""},
      {"compre", "compare"},   {"compar", "compare"},    {"cmp", ""},
      {"hello", ""},           {"", ""},                 {"merge", ""},
      {"merg", "merge"},
  };
  for (const Row& row : rows) {
    std::optional<std::string_view> nearest = nearestWord(row.typed, words);
    EXPECT_EQ(nearest.value_or(""), row.nearest) << row.typed;
  }
}

}  // namespace
}  // namespace dicelab
