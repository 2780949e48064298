// The cache of paint surfaces on its own: when it lends its kept surface, when a temporary one,
// and what the kept surface holds when it comes back.

#include "snapshots/kplPaintSurface.h"

#include <gtest/gtest.h>

using kpl::TSurfaceCache;
using kpl::TSurfaceFit;

namespace {

// Pixel (0, 0) is set to this colour so a later lease can tell whether the surface kept what was
// drawn.
constexpr COLORREF kMark = RGB(255, 0, 0);

// Writes the mark through the lease's DC. Marked reads the same pixel back.
void Mark(const TSurfaceCache::TLease& lease) { SetPixel(lease.Dc(), 0, 0, kMark); }
bool Marked(const TSurfaceCache::TLease& lease) { return GetPixel(lease.Dc(), 0, 0) == kMark; }

// Starts the cache on construction and stops it on destruction. Leases declared after it in a test
// are destroyed first, so they return to a running cache.
struct RunningCache {
  RunningCache(TSurfaceFit fit, std::size_t maxPixels) : cache(fit, maxPixels) { cache.Start(); }
  ~RunningCache() { cache.Stop(); }
  TSurfaceCache cache;
};

TEST(SurfaceCache, ExactFitKeepsOneSurfaceOfTheSizeAskedForAndClearsItForTheNextCall) {
  // With a bound of 400 pixels, 20 by 10 (200) and 10 by 20 (200) both fit.
  RunningCache running(TSurfaceFit::Exact, 400);
  TSurfaceCache& cache = running.cache;
  HDC kept = nullptr;
  {
    // The lease gives the surface back to the cache when its block ends.
    const TSurfaceCache::TLease lease = cache.Acquire(20, 10);
    ASSERT_TRUE(lease);
    EXPECT_EQ(lease.Surface().Width(), 20);
    EXPECT_EQ(lease.Surface().Height(), 10);
    kept = lease.Dc();
    Mark(lease);
  }
  {
    // The same DC is lent again, but under Exact fit its marked pixel has been cleared.
    const TSurfaceCache::TLease lease = cache.Acquire(20, 10);
    EXPECT_EQ(lease.Dc(), kept);
    EXPECT_FALSE(Marked(lease)) << "as clear as a fresh bitmap";
  }
  // The pixel count is the same, but the shape differs, so Exact fit hands out a surface of
  // exactly 10 by 20.
  const TSurfaceCache::TLease other = cache.Acquire(10, 20);
  EXPECT_EQ(other.Surface().Width(), 10) << "another size, another surface";
  EXPECT_EQ(other.Surface().Height(), 20);
}

TEST(SurfaceCache, AtLeastFitGrowsToTheLargestSidesAndKeepsItsPixels) {
  RunningCache running(TSurfaceFit::AtLeast, 400);
  TSurfaceCache& cache = running.cache;
  HDC kept = nullptr;
  {
    const TSurfaceCache::TLease lease = cache.Acquire(20, 5);
    kept = lease.Dc();
  }
  {
    // AtLeast takes the larger of each side, 20 from the first request and 20 from this one,
    // giving 20 by 20 = 400, which is exactly at the bound.
    const TSurfaceCache::TLease lease = cache.Acquire(5, 20);
    EXPECT_EQ(lease.Surface().Width(), 20);
    EXPECT_EQ(lease.Surface().Height(), 20);
    kept = lease.Dc();
    Mark(lease);
  }
  // 7 by 7 fits inside the kept 20 by 20, so that surface is lent with the mark still on it.
  const TSurfaceCache::TLease lease = cache.Acquire(7, 7);
  EXPECT_EQ(lease.Dc(), kept);
  EXPECT_TRUE(Marked(lease)) << "the caller paints over what it needs";
}

TEST(SurfaceCache, LendsATemporarySurfaceWhileItsOwnIsOutOrWhenTheRequestPassesTheBound) {
  for (TSurfaceFit fit : {TSurfaceFit::Exact, TSurfaceFit::AtLeast}) {
    SCOPED_TRACE(fit == TSurfaceFit::Exact ? "exact" : "at least");
    RunningCache running(fit, 400);
    TSurfaceCache& cache = running.cache;
    HDC kept = nullptr;
    {
      // The outer lease holds the kept surface. The inner request arrives while it is out and so
      // receives a temporary one.
      const TSurfaceCache::TLease outer = cache.Acquire(20, 20);
      kept = outer.Dc();
      Mark(outer);
      const TSurfaceCache::TLease inner = cache.Acquire(20, 20);  // a paint taking a snapshot
      ASSERT_TRUE(inner);
      EXPECT_NE(inner.Dc(), kept);
      EXPECT_FALSE(Marked(inner));
      EXPECT_TRUE(Marked(outer));
    }
    {
      // 21 by 20 = 420 passes the 400 bound, so a temporary surface is lent even though the kept
      // one is free.
      const TSurfaceCache::TLease large = cache.Acquire(21, 20);
      ASSERT_TRUE(large);
      EXPECT_NE(large.Dc(), kept);
      EXPECT_EQ(large.Surface().Width(), 21);
    }
    const TSurfaceCache::TLease again = cache.Acquire(20, 20);
    EXPECT_EQ(again.Dc(), kept) << "the kept surface outlived both";
    // A zero side yields an empty lease, which tests false.
    EXPECT_FALSE(cache.Acquire(0, 5)) << "nothing to paint on";
  }
}

TEST(SurfaceCache, KeepsNothingWhileStoppedAndFreesTheSurfaceThatComesBackAfterStop) {
  // The cache is never started here, so no surface is kept.
  TSurfaceCache cache(TSurfaceFit::AtLeast, 400);
  HDC first = nullptr;
  {
    const TSurfaceCache::TLease lease = cache.Acquire(10, 10);
    ASSERT_TRUE(lease);
    first = lease.Dc();
  }
  // GetObjectType returns 0 once a handle no longer names a GDI object, so the DC was deleted when
  // the lease ended.
  EXPECT_EQ(GetObjectType(first), 0u) << "not running: the surface went with the lease";

  cache.Start();
  HDC lent = nullptr;
  {
    const TSurfaceCache::TLease lease = cache.Acquire(10, 10);
    lent = lease.Dc();
    // Stopping while the surface is lent does not delete it. The lease still holds a live DC.
    cache.Stop();
    EXPECT_NE(GetObjectType(lent), 0u) << "still in use";
  }
  // The lease ended after Stop, so the surface was freed instead of kept.
  EXPECT_EQ(GetObjectType(lent), 0u);
}

}  // namespace
