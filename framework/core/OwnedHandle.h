#pragma once
// An owning wrapper for a Win32 handle: the handle is released exactly once, when the owner
// goes away or is given another handle. Move-only.

#include <utility>

namespace vcl {

// Release is a stateless function object that frees a non-null handle.
template <class Handle, class Release>
class TOwnedHandle {
public:
  TOwnedHandle() noexcept = default;
  explicit TOwnedHandle(Handle handle) noexcept : handle_(handle) {}
  ~TOwnedHandle() { Reset(); }

  TOwnedHandle(TOwnedHandle&& other) noexcept : handle_(other.Detach()) {}
  TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }
  TOwnedHandle(const TOwnedHandle&) = delete;
  TOwnedHandle& operator=(const TOwnedHandle&) = delete;

  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Handle{}; }

  // Frees the handle held so far and takes ownership of another one.
  void Reset(Handle handle = Handle{}) noexcept {
    Handle old = std::exchange(handle_, handle);
    if (old != Handle{}) Release{}(old);
  }

  // Gives up ownership without freeing.
  [[nodiscard]] Handle Detach() noexcept { return std::exchange(handle_, Handle{}); }

private:
  Handle handle_{};
};

}  // namespace vcl
