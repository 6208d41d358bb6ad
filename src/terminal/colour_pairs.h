// Colour pairs handed out as colour combinations are first drawn.
//
// An 8-colour terminal has 64 pairs but pair 0 is fixed, so not every one of the 64 PC
// combinations can have a pair of its own for good; a pair whose combination is no longer on
// the screen is given to the next new one instead.
#pragma once

#include <functional>
#include <vector>

namespace terminal {

class ColourPairs {
 public:
  // combinations: how many there are; pairs: the terminal's COLOR_PAIRS (pair 0 is not used).
  ColourPairs(int combinations, int pairs);

  // The pair that shows a combination. on_screen(c) tells whether combination c is shown now;
  // define(pair, combination) is called when a pair gets (new) colours. Pair 0 (the terminal's
  // default colours) when every pair is taken by a combination on the screen.
  short pair_for(int combination, const std::function<bool(int)>& on_screen,
                 const std::function<void(short, int)>& define);

 private:
  std::vector<short> pair_of_;       // per combination; 0 when it has none
  std::vector<int> combination_of_;  // per pair; -1 when free
  int next_victim_ = 1;
};

}  // namespace terminal
