#include <iostream>

#include "dicelab/dicelab_main.h"
#include "dicelab/progress_line.h"
#include "dicelab/translation.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  dicelab::setUpTranslation();
  dicelab::ProgramStreams streams{std::cout, std::cerr,
                                  dicelab::terminalWidth(2)};
  return static_cast<int>(dicelab::runDicelab(argc, argv, streams));
}
