#pragma once
// The Windows version recorded when the program starts (what GetVersionEx reports), so the
// taskbar layer can decide what the system offers. Tests replace it for a scope.

namespace vcl {

struct TWindowsVersion {
  unsigned major = 0;
  unsigned minor = 0;
  bool AtLeast(unsigned wantMajor, unsigned wantMinor) const noexcept {
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
  }
};

TWindowsVersion WindowsVersion();

// Reports another version while it lives; scopes nest.
class TWindowsVersionOverride {
public:
  explicit TWindowsVersionOverride(TWindowsVersion version);
  ~TWindowsVersionOverride();
  TWindowsVersionOverride(const TWindowsVersionOverride&) = delete;
  TWindowsVersionOverride& operator=(const TWindowsVersionOverride&) = delete;

private:
  TWindowsVersion previous_;
};

}  // namespace vcl
