#include "dice/engine_generator.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace dice {
namespace {

TEST(EngineGeneratorTest, DrawsFollowTheLinearCongruentialSequence) {
  // The first draws of the sequence from seed 1.
  EngineGenerator generator(1);
  for (std::uint32_t expected : {41u, 18467u, 6334u, 26500u, 19169u, 15724u,
                                 11478u, 29358u, 26962u, 24464u}) {
    EXPECT_EQ(generator.nextDraw(), expected);
  }
  // The state wraps modulo 2^32; every draw keeps to 15 bits.
  EngineGenerator wrapped(0xFFFFFFFFu);
  EXPECT_EQ(wrapped.nextDraw(),
            ((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 0x7FFFu);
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

}  // namespace
}  // namespace dice
