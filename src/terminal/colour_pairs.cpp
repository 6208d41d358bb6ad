// Hands out colour pairs first come, first served, and reuses those no longer on the screen.
#include "terminal/colour_pairs.h"

#include <algorithm>

namespace terminal {

ColourPairs::ColourPairs(int combinations, int pairs)
    : pair_of_(static_cast<std::size_t>(std::max(combinations, 0)), 0),
      combination_of_(static_cast<std::size_t>(std::clamp(pairs, 1, 32767)), -1) {}

short ColourPairs::pair_for(int combination, const std::function<bool(int)>& on_screen,
                            const std::function<void(short, int)>& define) {
  if (combination < 0 || combination >= static_cast<int>(pair_of_.size())) return 0;
  if (const short pair = pair_of_[combination]; pair != 0) return pair;
  const int pairs = static_cast<int>(combination_of_.size());
  auto take = [&](int pair) {
    if (const int previous = combination_of_[pair]; previous >= 0) pair_of_[previous] = 0;
    combination_of_[pair] = combination;
    pair_of_[combination] = static_cast<short>(pair);
    define(static_cast<short>(pair), combination);
    return static_cast<short>(pair);
  };
  for (int pair = 1; pair < pairs; ++pair) {
    if (combination_of_[pair] < 0) return take(pair);
  }
  // All taken: reuse one whose combination is off the screen, going round so that pairs
  // just handed out are not taken back first.
  for (int tried = 1; tried < pairs; ++tried) {
    const int pair = next_victim_;
    next_victim_ = next_victim_ + 1 < pairs ? next_victim_ + 1 : 1;
    if (!on_screen(combination_of_[pair])) return take(pair);
  }
  return 0;
}

}  // namespace terminal
