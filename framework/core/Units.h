#pragma once
// Start-up and shutdown of units. A unit names the units it uses; a TUnitScope starts the
// units it is given, each after the units it uses, and finishes them in reverse order when it
// ends. The order depends only on these declarations, never on link order or on the order of
// static initialisation, and nothing is registered behind the linker's back.

#include <initializer_list>
#include <vector>

namespace vcl {

struct TUnit;
// Units are reached through functions, so a unit exists whenever it is first asked for.
using TUnitRef = const TUnit& (*)();

struct TUnit {
  const wchar_t* name;
  std::vector<TUnitRef> uses;
  void (*initialize)();  // may be null
  void (*finalize)();    // may be null
};

class TUnitScope {
public:
  // Starts the units and everything they use. A unit that an enclosing scope started already
  // is left to that scope. If a start-up throws, the units started so far are finished.
  explicit TUnitScope(std::initializer_list<TUnitRef> units);
  ~TUnitScope();
  TUnitScope(const TUnitScope&) = delete;
  TUnitScope& operator=(const TUnitScope&) = delete;

private:
  void Finish() noexcept;
  std::vector<const TUnit*> started_;
};

// Whether a unit is running (started by a live scope).
bool UnitRunning(TUnitRef unit);

}  // namespace vcl
