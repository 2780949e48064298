#pragma once
// An owning wrapper for a Win32 handle: the handle is released exactly once, when the owner
// goes away or is given another handle. Move-only.

#include <utility>

namespace vcl {

// Release is a function object that frees a non-null handle. Most are stateless; one that
// carries state (the loader a module came from) is given with the handle and moves with it.
template <class Handle, class Release>
class TOwnedHandle {
public:
  TOwnedHandle() noexcept = default;
  explicit TOwnedHandle(Handle handle, Release release = Release{}) noexcept
      : handle_(handle), release_(std::move(release)) {}
  ~TOwnedHandle() { Reset(); }

  TOwnedHandle(TOwnedHandle&& other) noexcept : handle_(other.Detach()), release_(std::move(other.release_)) {}
  TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
    if (this != &other) {
      Reset(other.Detach());
      release_ = std::move(other.release_);
    }
    return *this;
  }
  TOwnedHandle(const TOwnedHandle&) = delete;
  TOwnedHandle& operator=(const TOwnedHandle&) = delete;

  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Handle{}; }

  // Frees the handle held so far and takes ownership of another one.
  void Reset(Handle handle = Handle{}) noexcept {
    Handle old = std::exchange(handle_, handle);
    if (old != Handle{}) release_(old);
  }

  // Gives up ownership without freeing.
  [[nodiscard]] Handle Detach() noexcept { return std::exchange(handle_, Handle{}); }

  // Frees the handle held so far and gives the place for an out-parameter: whatever is written
  // there is owned from then on, also when the writer fails after writing it.
  Handle* Put() noexcept {
    Reset();
    return &handle_;
  }

private:
  Handle handle_{};
  [[no_unique_address]] Release release_{};
};

}  // namespace vcl
