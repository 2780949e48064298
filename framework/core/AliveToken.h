#pragma once
// Tells code that raised an event whether the handler freed the object that raised it. The
// object holds a token; the code takes a watch before the event and asks it afterwards:
//
//   const TAliveWatch alive = alive_.Watch();
//   onClose_(this);
//   if (!alive) return;   // the handler freed this object: touch nothing of it
//
// The watch outlives the object; the token costs nothing until the first watch is taken.

#include <memory>

namespace vcl {

class TAliveWatch {
public:
  explicit operator bool() const noexcept { return *alive_; }

private:
  friend class TAliveToken;
  explicit TAliveWatch(std::shared_ptr<const bool> alive) noexcept : alive_(std::move(alive)) {}
  std::shared_ptr<const bool> alive_;
};

class TAliveToken {
public:
  TAliveToken() noexcept = default;
  ~TAliveToken() {
    if (alive_) *alive_ = false;
  }
  TAliveToken(const TAliveToken&) = delete;
  TAliveToken& operator=(const TAliveToken&) = delete;

  TAliveWatch Watch() const {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return TAliveWatch(alive_);
  }

private:
  mutable std::shared_ptr<bool> alive_;
};

}  // namespace vcl
