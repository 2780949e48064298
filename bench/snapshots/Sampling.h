#pragma once
// Timing for the benchmarks: routes are called in interleaved rounds (every route once per round,
// the order rotating), so a slow spell of a shared machine hits all routes alike; each route keeps
// every sample, and results are medians with their quartiles.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration);

struct TSpread {
  double median = 0;
  double lower = 0;  // first quartile
  double upper = 0;  // third quartile
};
TSpread SpreadOf(std::vector<double> values);

struct TRoute {
  std::string name;
  std::function<void()> call;
  std::vector<double> seconds{};  // one sample per round
};

// Calls every route once as a warm-up, then `rounds` times each, interleaved.
void RunInterleaved(std::vector<TRoute>& routes, int rounds);

// The per-round ratios of one route's samples to another's, as a spread.
TSpread RatioSpread(const TRoute& numerator, const TRoute& denominator);

// Times the laps of one call: Lap(i) adds the time since the previous lap (or Start) to stage i.
class TLapTimer {
public:
  explicit TLapTimer(std::size_t stages) : seconds_(stages) {}
  void Start() { last_ = Clock::now(); }
  void Lap(std::size_t stage);
  // The spread of each stage over all calls.
  TSpread Stage(std::size_t stage) const { return SpreadOf(seconds_[stage]); }

private:
  std::vector<std::vector<double>> seconds_;
  Clock::time_point last_{};
};

// "1.234 ms [1.200 .. 1.300]": median and quartiles in milliseconds.
std::string Milliseconds(const TSpread& spread);
// "2.05 [1.98 .. 2.11]".
std::string Ratio(const TSpread& spread);

}  // namespace bench
