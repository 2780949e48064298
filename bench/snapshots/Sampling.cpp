/*
 * Turns timing samples into a median with quartiles, runs routes in rotating order and formats the
 * results as text. RunInterleaved fills each route's seconds, which SpreadOf and RatioSpread then
 * read. TLapTimer keeps one list of samples per stage.
 */
#include "Sampling.h"

#include <algorithm>
#include <cstdio>

namespace bench {

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

namespace {

// The value at fraction q of the sorted values, interpolating between neighbours.
double Quantile(const std::vector<double>& sorted, double q) {
  // An empty list gives 0 instead of indexing into nothing.
  if (sorted.empty()) return 0;
  // With five values and q = 0.25, position is 1.0 and the result is exactly sorted[1]. With four
  // values and q = 0.5, position is 1.5, halfway between sorted[1] and sorted[2].
  const double position = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(position);
  // Clamped so that q = 1 reads the last value, with a weight of 0 on the neighbour.
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double weight = position - static_cast<double>(below);
  return sorted[below] * (1 - weight) + sorted[above] * weight;
}

}  // namespace

TSpread SpreadOf(std::vector<double> values) {
  // The vector arrives by value, so sorting it leaves the caller's samples in round order.
  std::sort(values.begin(), values.end());
  return {Quantile(values, 0.5), Quantile(values, 0.25), Quantile(values, 0.75)};
}

void RunInterleaved(std::vector<TRoute>& routes, int rounds) {
  // The warm-up calls are not timed.
  for (TRoute& route : routes) route.call();
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < routes.size(); ++k) {
      // The start of the order shifts by one each round: with three routes, round 0 runs 0, 1, 2
      // and round 1 runs 1, 2, 0.
      TRoute& route = routes[(static_cast<std::size_t>(round) + k) % routes.size()];
      const Clock::time_point start = Clock::now();
      route.call();
      route.seconds.push_back(Seconds(Clock::now() - start));
    }
  }
}

TSpread RatioSpread(const TRoute& numerator, const TRoute& denominator) {
  std::vector<double> ratios;
  // Samples are paired by round. There are as many ratios as the shorter list has samples.
  const std::size_t count = std::min(numerator.seconds.size(), denominator.seconds.size());
  for (std::size_t i = 0; i < count; ++i) ratios.push_back(numerator.seconds[i] / denominator.seconds[i]);
  return SpreadOf(std::move(ratios));
}

// Start must come before the first Lap of each call, because last_ is the previous lap's time. The
// stage must be below the count given to the constructor.
void TLapTimer::Lap(std::size_t stage) {
  const Clock::time_point now = Clock::now();
  seconds_[stage].push_back(Seconds(now - last_));
  last_ = now;
}

std::string Milliseconds(const TSpread& spread) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f ms [%.3f .. %.3f]", spread.median * 1e3, spread.lower * 1e3,
                spread.upper * 1e3);
  return text;
}

std::string Ratio(const TSpread& spread) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f [%.2f .. %.2f]", spread.median, spread.lower, spread.upper);
  return text;
}

}  // namespace bench
