#pragma once
// One COM reference, released with its holder. Move-only.

#include <unknwn.h>

#include <utility>

namespace vcl {

template <class T>
class TComPtr {
public:
  TComPtr() noexcept = default;
  // Takes over a reference the caller holds.
  explicit TComPtr(T* object) noexcept : object_(object) {}
  ~TComPtr() { Reset(); }

  TComPtr(TComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  TComPtr& operator=(TComPtr&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.object_, nullptr));
    return *this;
  }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;

  T* Get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

  // Releases the reference held so far and takes over another one.
  void Reset(T* object = nullptr) noexcept {
    if (T* old = std::exchange(object_, object)) old->Release();
  }

  // For a function that hands a reference out through a pointer (CoCreateInstance): releases
  // the one held so far; what the function leaves there is held from then on, also on failure.
  void** Put() noexcept {
    Reset();
    return reinterpret_cast<void**>(&object_);
  }

private:
  T* object_ = nullptr;
};

}  // namespace vcl
