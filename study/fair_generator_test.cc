#include "study/fair_generator.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace study {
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
    statistic +=
        (counts[face] - expected) * (counts[face] - expected) / expected;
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
    return std::vector<std::uint64_t>{generator.nextDraw(),
                                      generator.nextDraw()};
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

// The faces of a block against the plain form of the method: for each draw x
// of the block's PCG64 stream, V = floor(x F^k / 2^64) unless x F^k mod 2^64
// falls below 2^64 mod F^k, and V's base-F digits from the most significant.
std::vector<int> referenceFaces(std::uint64_t seed, std::uint64_t block,
                                int faces, int batch, int count) {
  std::seed_seq sequence{static_cast<std::uint32_t>(seed),
                         static_cast<std::uint32_t>(seed >> 32),
                         static_cast<std::uint32_t>(block),
                         static_cast<std::uint32_t>(block >> 32)};
  pcg64 engine(sequence);
  unsigned __int128 range = 1;
  for (int i = 0; i < batch; ++i) range *= faces;
  const auto product = static_cast<std::uint64_t>(range);
  const std::uint64_t threshold = (0 - product) % product;
  std::vector<int> result;
  while (static_cast<int>(result.size()) < count) {
    unsigned __int128 full = static_cast<unsigned __int128>(engine()) * product;
    if (static_cast<std::uint64_t>(full) < threshold) continue;
    auto value = static_cast<std::uint64_t>(full >> 64);
    std::vector<int> digits(batch);
    for (int i = batch - 1; i >= 0; --i) {
      digits[i] = static_cast<int>(value % faces) + 1;
      value /= faces;
    }
    result.insert(result.end(), digits.begin(), digits.end());
  }
  result.resize(count);
  return result;
}

TEST(FairGeneratorTest, FacesAreTheDigitsOfLemiresDraw) {
  // k: the largest multiple of 4 with F^k <= 2^48. 256 faces are made at a
  // time, so 1000 faces cross several batches.
  struct Row {
    int faces, batch;
  };
  for (Row row :
       {Row{2, 48}, Row{6, 16}, Row{7, 16}, Row{10, 12}, Row{100, 4}}) {
    FairGenerator generator(31, 4);
    std::vector<int> faces;
    for (int i = 0; i < 1000; ++i)
      faces.push_back(generator.drawFace(row.faces));
    EXPECT_EQ(faces, referenceFaces(31, 4, row.faces, row.batch, 1000))
        << row.faces;
  }
}

TEST(FairGeneratorTest, ConsecutiveFacesAreIndependent) {
  // Pairs of d6 faces over 36 cells; 99.99% point of chi-square(35) is 73.4.
  FairGenerator generator(5, 0);
  std::vector<int> counts(36, 0);
  const int pairs = 360000;
  int previous = generator.drawFace(6);
  for (int i = 0; i < pairs; ++i) {
    int face = generator.drawFace(6);
    ++counts[(previous - 1) * 6 + face - 1];
    previous = face;
  }
  double expected = pairs / 36.0;
  double statistic = 0;
  for (int count : counts) {
    statistic += (count - expected) * (count - expected) / expected;
  }
  EXPECT_LT(statistic, 73.4);
}

// Every run of a seed must play the same dice in every later version: these
// draws pin PCG64 and the seed derivation.
TEST(FairGeneratorTest, DrawsOfASeedStayTheSame) {
  FairGenerator generator(42, 7);
  EXPECT_EQ(generator.nextDraw(), 4962021413352833458u);
  std::vector<int> faces;
  for (int i = 0; i < 10; ++i) faces.push_back(generator.drawFace(6));
  EXPECT_EQ(faces, std::vector<int>({6, 3, 5, 6, 6, 4, 5, 2, 5, 2}));
}

}  // namespace
}  // namespace study
