#include "dice/engine_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace dice {
namespace {

TEST(EngineGeneratorTest, DrawsFollowTheLinearCongruentialSequence) {
  // The first draws of the sequence from seed 1.
  EngineGenerator generator(1);
  for (std::uint32_t expected : {41u, 18467u, 6334u, 26500u, 19169u, 15724u,
                                 11478u, 29358u, 26962u, 24464u}) {
    EXPECT_EQ(generator.nextDraw(), expected);
  }
}

// From the largest seed the state wraps at once (to 0x00235AC6), and the
// third state, 0x8D2E2F70, has its top bit set, which no draw may show.
TEST(EngineGeneratorTest, TheStateWrapsAndDrawsKeepTo15Bits) {
  EngineGenerator wrapped(0xFFFFFFFFu);
  for (std::uint32_t expected : {35u, 29739u, 3374u, 11141u, 31308u}) {
    EXPECT_EQ(wrapped.nextDraw(), expected);
  }
  EngineGenerator topBit(0x80000000u);
  for (std::uint32_t expected : {38u, 7719u, 21238u}) {
    EXPECT_EQ(topBit.nextDraw(), expected);
  }
}

TEST(EngineGeneratorTest, FaceReductionEqualsTheRemainderForEveryDraw) {
  for (std::int32_t faces :
       {1, 2, 3, 6, 7, 10, 64, 97, 99, 100, 1000, 65535, 65536}) {
    FaceReduction reduction(faces);
    for (std::uint32_t draw = 0; draw < 32768; ++draw) {
      ASSERT_EQ(reduction.faceOf(draw),
                static_cast<std::int32_t>(draw % faces) + 1)
          << draw << " % " << faces;
    }
  }
}

TEST(EngineGeneratorTest, DrawFaceTakesOneDrawWhateverTheFaces) {
  EngineGenerator faces(20261213);
  EngineGenerator draws(20261213);
  for (std::int32_t n : {6, 6, 100, 2, 6, 100, 13}) {
    EXPECT_EQ(faces.drawFace(n),
              static_cast<std::int32_t>(draws.nextDraw() % n) + 1);
  }
}

// The faces of a power of two repeat after 2^16 x faces draws, whatever the
// seed; other faces take the high bits too and do not.
TEST(EngineGeneratorTest, FacesOfAPowerOfTwoRepeatInShortCycles) {
  for (auto [faces, repeats] : {std::pair{2, true},
                                {4, true},
                                {16, true},
                                {3, false},
                                {6, false},
                                {10, false}}) {
    EXPECT_EQ(facesRepeatInShortCycles(faces), repeats) << faces;
    EngineGenerator generator(20261214);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 1000; ++i) first.push_back(generator.drawFace(faces));
    for (std::int64_t i = 1000; i < std::int64_t{65536} * faces; ++i) {
      generator.drawFace(faces);
    }
    int same = 0;
    for (std::int32_t face : first) same += generator.drawFace(faces) == face;
    EXPECT_EQ(same == 1000, repeats) << faces << ": " << same;
  }
}

}  // namespace
}  // namespace dice
