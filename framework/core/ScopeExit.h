#pragma once
// Runs a callable when the scope ends, however it ends: the clean-up that belongs to a step stays
// written next to the step.
//
//   state.Include(csCreating);
//   TScopeExit endCreating([&] { state.Exclude(csCreating); });

#include <utility>

namespace vcl {

template <class F>
class TScopeExit {
public:
  explicit TScopeExit(F onExit) noexcept(noexcept(F(std::move(onExit)))) : onExit_(std::move(onExit)) {}
  ~TScopeExit() { onExit_(); }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

private:
  F onExit_;
};

}  // namespace vcl
