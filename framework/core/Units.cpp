/*
 * Units are ordered depth first so each follows the units it uses, and each unit not yet running
 * is started and recorded in one list that all scopes and UnitRunning share. A scope remembers
 * only the units it started itself and finishes them newest first, when it is destroyed or when a
 * start-up throws.
 */
#include "core/Units.h"

#include "core/Exceptions.h"

#include <algorithm>
#include <string>

namespace vcl {

namespace {

std::vector<const TUnit*>& RunningUnits() {
  static std::vector<const TUnit*> running;
  return running;
}

bool Contains(const std::vector<const TUnit*>& units, const TUnit* unit) {
  return std::find(units.begin(), units.end(), unit) != units.end();
}

// Depth first: every unit after the units it uses, each unit once.
void Order(const TUnit* unit, std::vector<const TUnit*>& ordered, std::vector<const TUnit*>& visiting) {
  // A unit already ordered is skipped, so a unit used by several others starts once.
  if (Contains(ordered, unit)) return;
  // Reaching a unit that is still on the current path means the uses form a circle.
  if (Contains(visiting, unit))
    throw Exception(std::wstring(L"Units use each other in a circle: ") + unit->name);
  visiting.push_back(unit);
  for (TUnitRef used : unit->uses) Order(&used(), ordered, visiting);
  visiting.pop_back();
  ordered.push_back(unit);
}

}  // namespace

TUnitScope::TUnitScope(std::initializer_list<TUnitRef> units) {
  std::vector<const TUnit*> ordered;
  std::vector<const TUnit*> visiting;
  for (TUnitRef unit : units) Order(&unit(), ordered, visiting);

  auto& running = RunningUnits();
  try {
    for (const TUnit* unit : ordered) {
      // A unit an enclosing scope started stays out of started_, so only that scope finishes it.
      if (Contains(running, unit)) continue;
      if (unit->initialize) unit->initialize();
      // Recorded only after initialize returns, so a unit whose start-up throws is not finalized.
      running.push_back(unit);
      started_.push_back(unit);
    }
  } catch (...) {
    Finish();
    throw;
  }
}

TUnitScope::~TUnitScope() { Finish(); }

void TUnitScope::Finish() noexcept {
  auto& running = RunningUnits();
  while (!started_.empty()) {
    const TUnit* unit = started_.back();
    started_.pop_back();
    // The unit leaves the running list before finalize runs, so UnitRunning is already false for
    // it during finalize.
    std::erase(running, unit);
    if (unit->finalize) unit->finalize();
  }
}

bool UnitRunning(TUnitRef unit) { return Contains(RunningUnits(), &unit()); }

}  // namespace vcl
