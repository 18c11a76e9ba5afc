/*
 * Sorts a copy of the samples and reads the percentiles by position; no samples give all zeros.
 */
#include "support/Spread.h"

#include <algorithm>

namespace rollway {

Spread SpreadOf(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::ranges::sort(samples);
  const auto at = [&](double share) {
    // Of 10 samples, 0.5 picks index 5 and 0.99 picks index 9.
    const auto index = static_cast<std::size_t>(share * static_cast<double>(samples.size()));
    return samples[std::min(index, samples.size() - 1)];
  };
  return {at(0.5), at(0.9), at(0.99), at(0.999), samples.back()};
}

}  // namespace rollway
