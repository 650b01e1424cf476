// The law of the dice a command plays or computes with.
#ifndef STUDY_LAW_H_
#define STUDY_LAW_H_

namespace study {

enum class Law {
  kFair,    // every face equally likely: PCG64 with unbiased faces
  kEngine,  // dicetrial's own generator, face = draw % faces + 1
};

// "fair" or "engine", as on the command line and in machine formats.
inline const char* lawName(Law law) {
  return law == Law::kFair ? "fair" : "engine";
}

// "fair dice" or "dicetrial's dice", for titles.
inline const char* lawDice(Law law) {
  return law == Law::kFair ? "fair dice" : "dicetrial's dice";
}

}  // namespace study

#endif  // STUDY_LAW_H_
