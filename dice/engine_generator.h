// The engine's own generator: a 32-bit linear congruential generator whose
// draws are 15 bits of its state, and faces taken as the draw modulo the
// faces. Its sequence is part of the results: the same seed must give the
// same trials as every earlier run of the system.
#ifndef DICE_ENGINE_GENERATOR_H_
#define DICE_ENGINE_GENERATOR_H_

#include <cstdint>

namespace dice {

// draw % faces + 1 for every draw below 2^15, by a multiplication instead of a
// division: a 32-bit division costs more than the rest of a roll together.
class FaceReduction {
 public:
  // REQUIRES: 1 <= faces <= 65536.
  explicit FaceReduction(std::int32_t faces)
      : faces_(static_cast<std::uint32_t>(faces)),
        reciprocal_(((std::uint64_t{1} << 32) + faces_ - 1) / faces_) {}

  std::int32_t faces() const { return static_cast<std::int32_t>(faces_); }

  // REQUIRES: draw < 32768.
  std::int32_t faceOf(std::uint32_t draw) const {
    // The rounded-up reciprocal errs by less than faces / 2^32, which keeps
    // the quotient of every 15-bit draw exact.
    auto quotient = static_cast<std::uint32_t>((draw * reciprocal_) >> 32);
    return static_cast<std::int32_t>(draw - quotient * faces_) + 1;
  }

 private:
  std::uint32_t faces_;
  std::uint64_t reciprocal_;  // 2^32 / faces, rounded up
};

class EngineGenerator {
 public:
  // The seed comes from the caller so that a run can be repeated.
  explicit EngineGenerator(std::uint32_t seed) : state_(seed) {}

  // Steps the state (x 214013 + 2531011, modulo 2^32); returns its bits 16
  // to 30, 0 to 32767.
  std::uint32_t nextDraw() {
    state_ = state_ * 214013u + 2531011u;
    return (state_ >> 16) & 0x7FFFu;
  }

  // nextDraw() % faces + 1. REQUIRES: 1 <= faces <= 65536.
  std::int32_t drawFace(std::int32_t faces) {
    // A run keeps its faces, so the reduction is made once.
    if (faces != reduction_.faces()) reduction_ = FaceReduction(faces);
    return reduction_.faceOf(nextDraw());
  }

 private:
  std::uint32_t state_;
  FaceReduction reduction_{1};
};

// Whether the generator's faces of `faces` are not independent from draw to
// draw. A power of two keeps the lowest bits of a draw alone, and bit j of a
// draw (bit 16 + j of the state) repeats every 2^(17 + j) draws: a long run
// of such faces is told apart from the law of independent dice.
inline constexpr bool facesRepeatInShortCycles(std::int32_t faces) {
  return faces >= 2 && (faces & (faces - 1)) == 0;
}

}  // namespace dice

#endif  // DICE_ENGINE_GENERATOR_H_
