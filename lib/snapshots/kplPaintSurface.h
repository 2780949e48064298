#pragma once
// Surfaces to paint into, kept between calls: the first touch of a fresh full-size bitmap's
// memory costs more than painting a sheet of controls into it.

#include "graphics/DibSurface.h"

#include <cstddef>
#include <memory>

namespace kpl {

// How a cache answers a request for width x height.
enum class TSurfaceFit {
  Exact,    // exactly that size and cleared: the same as a fresh bitmap
  AtLeast,  // at least that size, holding whatever was painted last; it grows to the largest
            // width and height asked for
};

// Lends out its one surface, or a temporary one when that is lent already (a paint that takes a
// snapshot of its own), when the request exceeds the bound, or while the cache is not running.
class TSurfaceCache {
public:
  class TLease {
  public:
    TLease() noexcept = default;
    ~TLease();
    TLease(TLease&& other) noexcept;
    TLease& operator=(TLease&&) = delete;
    TLease(const TLease&) = delete;

    explicit operator bool() const noexcept { return surface_ != nullptr; }
    vcl::TDibSurface& Surface() const noexcept { return *surface_; }
    HDC Dc() const noexcept { return surface_->Dc(); }

  private:
    friend class TSurfaceCache;
    TLease(TSurfaceCache* cache, vcl::TDibSurface* surface) noexcept : cache_(cache), surface_(surface) {}
    explicit TLease(std::unique_ptr<vcl::TDibSurface> temporary) noexcept;

    TSurfaceCache* cache_ = nullptr;  // null for a temporary surface
    std::unique_ptr<vcl::TDibSurface> temporary_;
    vcl::TDibSurface* surface_ = nullptr;
  };

  TSurfaceCache(TSurfaceFit fit, std::size_t maxPixels) noexcept : fit_(fit), maxPixels_(maxPixels) {}

  // An empty lease when no surface can be made, or for a size that is not positive.
  TLease Acquire(int width, int height);

  // From Start on the cache keeps its surface; Stop frees it (at once, or when it comes back).
  void Start() noexcept { running_ = true; }
  void Stop() noexcept;

private:
  void Return() noexcept;
  bool Fits(int width, int height) const noexcept;

  TSurfaceFit fit_;
  std::size_t maxPixels_;
  bool running_ = false;
  bool lent_ = false;
  std::unique_ptr<vcl::TDibSurface> kept_;
};

// The snapshot functions' source surfaces and the painter's scratch surfaces; the unit of the
// snapshot functions starts and stops them.
TSurfaceCache& SnapshotSourceSurfaces() noexcept;
TSurfaceCache& PainterScratchSurfaces() noexcept;

}  // namespace kpl
