#include "dicelab/fair_generator.h"

#include <gtest/gtest.h>

#include <vector>

namespace dicelab {
namespace {

// Pearson's statistic of `draws` faces of `faces` sides against equal odds.
double chiSquareOfFaces(FairGenerator& generator, int faces, int draws) {
  std::vector<int> counts(faces + 2, 0);
  for (int i = 0; i < draws; ++i) {
    int face = generator.drawFace(faces);
    if (face < 1 || face > faces) return 1e300;
    ++counts[face];
  }
  double expected = static_cast<double>(draws) / faces;
  double statistic = 0;
  for (int face = 1; face <= faces; ++face) {
    statistic += (counts[face] - expected) * (counts[face] - expected) / expected;
  }
  return statistic;
}

TEST(FairGeneratorTest, FacesAreInRangeAndEvenlySpread) {
  // Fixed seeds, so these cannot flake. The bounds are the 99.99% points of
  // chi-square with faces - 1 degrees of freedom.
  struct Row {
    int faces;
    double bound;
  };
  for (Row row : {Row{2, 15.1}, Row{6, 25.7}, Row{7, 27.9}, Row{100, 160.0}}) {
    FairGenerator generator(20261213, 0);
    EXPECT_LT(chiSquareOfFaces(generator, row.faces, 600000), row.bound)
        << row.faces;
  }
}

TEST(FairGeneratorTest, StreamsDependOnSeedAndBlockOnly) {
  auto firstDraws = [](std::uint64_t seed, std::uint64_t block) {
    FairGenerator generator(seed, block);
    return std::vector<std::uint64_t>{generator.nextDraw(), generator.nextDraw()};
  };
  FairGenerator reused(5, 9);
  reused.nextDraw();
  reused.startBlock(1, 2);
  EXPECT_EQ(std::vector<std::uint64_t>({reused.nextDraw(), reused.nextDraw()}),
            firstDraws(1, 2));
  EXPECT_NE(firstDraws(1, 2), firstDraws(1, 3));
  EXPECT_NE(firstDraws(1, 2), firstDraws(2, 2));
  // Both halves of both numbers count.
  EXPECT_NE(firstDraws(1, 2), firstDraws(1 + (1ull << 32), 2));
  EXPECT_NE(firstDraws(1, 2), firstDraws(1, 2 + (1ull << 32)));
  EXPECT_NE(firstDraws(1ull << 32, 0), firstDraws(0, 1));
}

// Every run of a seed must play the same dice in every later version: these
// draws pin PCG64 and the seed derivation.
TEST(FairGeneratorTest, DrawsOfASeedStayTheSame) {
  FairGenerator generator(42, 7);
  EXPECT_EQ(generator.nextDraw(), 4962021413352833458u);
  EXPECT_EQ(generator.drawFace(6), 6);
}

}  // namespace
}  // namespace dicelab
