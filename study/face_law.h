// How the faces of the dice come up in the trials a command plays or the
// law it computes.
#ifndef STUDY_FACE_LAW_H_
#define STUDY_FACE_LAW_H_

namespace study {

enum class FaceLaw {
  kFair,    // every face equally likely: PCG64 with unbiased faces
  kEngine,  // dicetrial's own generator, face = draw % faces + 1
};

// "fair" or "engine", as on the command line and in machine formats.
inline const char* lawName(FaceLaw law) {
  return law == FaceLaw::kFair ? "fair" : "engine";
}

// "fair dice" or "dicetrial's dice", for titles.
inline const char* lawDice(FaceLaw law) {
  return law == FaceLaw::kFair ? "fair dice" : "dicetrial's dice";
}

}  // namespace study

#endif  // STUDY_FACE_LAW_H_
