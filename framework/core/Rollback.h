#pragma once
// Undoes the steps of an operation that fails part way, so the operation is all or nothing:
// each step that changed something leaves its undo; when the operation ends before Commit
// (an exception) the undos run, the newest first.
//
//   TRollback rollback;
//   hook.Install(window);
//   rollback.Add([&] { hook.Remove(); });
//   Register(tab);   // throws: the hook is removed again
//   rollback.Commit();
//
// An undo must not throw.

#include <functional>
#include <utility>
#include <vector>

namespace vcl {

class TRollback {
public:
  TRollback() = default;
  ~TRollback() {
    for (auto undo = undos_.rbegin(); undo != undos_.rend(); ++undo) (*undo)();
  }
  TRollback(const TRollback&) = delete;
  TRollback& operator=(const TRollback&) = delete;

  void Add(std::function<void()> undo) { undos_.push_back(std::move(undo)); }
  // The operation succeeded: its steps stay.
  void Commit() noexcept { undos_.clear(); }

private:
  std::vector<std::function<void()>> undos_;
};

}  // namespace vcl
