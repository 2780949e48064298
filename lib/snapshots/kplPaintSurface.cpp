#include "snapshots/kplPaintSurface.h"

#include <algorithm>
#include <utility>

namespace kpl {

namespace {

// Null when the surface cannot be made.
std::unique_ptr<vcl::TDibSurface> NewSurface(int width, int height) {
  auto surface = std::make_unique<vcl::TDibSurface>(width, height);
  if (!*surface) return nullptr;
  return surface;
}

}  // namespace

TSurfaceCache::TLease::TLease(std::unique_ptr<vcl::TDibSurface> temporary) noexcept
    : temporary_(std::move(temporary)), surface_(temporary_.get()) {}

TSurfaceCache::TLease::TLease(TLease&& other) noexcept
    : cache_(std::exchange(other.cache_, nullptr)),
      temporary_(std::move(other.temporary_)),
      surface_(std::exchange(other.surface_, nullptr)) {}

TSurfaceCache::TLease::~TLease() {
  if (cache_) cache_->Return();
}

bool TSurfaceCache::Fits(int width, int height) const noexcept {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= maxPixels_;
}

TSurfaceCache::TLease TSurfaceCache::Acquire(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  int keptWidth = width;
  int keptHeight = height;
  if (fit_ == TSurfaceFit::AtLeast && kept_) {
    keptWidth = std::max(width, kept_->Width());
    keptHeight = std::max(height, kept_->Height());
  }
  if (!running_ || lent_ || !Fits(keptWidth, keptHeight)) return TLease(NewSurface(width, height));

  const bool reusable = kept_ && kept_->Width() == keptWidth && kept_->Height() == keptHeight;
  if (reusable) {
    if (fit_ == TSurfaceFit::Exact) kept_->Fill(0);
  } else {
    kept_.reset();  // first, so that its handles are free for the new one
    kept_ = NewSurface(keptWidth, keptHeight);
    if (!kept_) return {};
  }
  lent_ = true;
  return TLease(this, kept_.get());
}

void TSurfaceCache::Return() noexcept {
  lent_ = false;
  if (!running_) kept_.reset();
}

void TSurfaceCache::Stop() noexcept {
  running_ = false;
  if (!lent_) kept_.reset();
}

namespace {

// A sheet of full-HD size fits: 16 MiB kept at most.
constexpr std::size_t kMaxSourcePixels = std::size_t{1} << 22;
// Buttons, check boxes and static texts: a wide but low strip, 4 MiB at most.
constexpr std::size_t kMaxScratchPixels = std::size_t{1} << 20;

}  // namespace

TSurfaceCache& SnapshotSourceSurfaces() noexcept {
  static TSurfaceCache cache(TSurfaceFit::Exact, kMaxSourcePixels);
  return cache;
}

TSurfaceCache& PainterScratchSurfaces() noexcept {
  static TSurfaceCache cache(TSurfaceFit::AtLeast, kMaxScratchPixels);
  return cache;
}

}  // namespace kpl
