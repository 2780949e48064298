#pragma once
// A window's own application id and relaunch properties, kept in the window's property store.
// A window with an id of its own has a taskbar button of its own (its id wins over the
// process's); the relaunch properties say what pinning that button starts again. The shell
// requires every value to be cleared before the window is destroyed.

#include "taskbar/kplTaskbarApi.h"

#include "core/Persistent.h"

#include <functional>
#include <string>

namespace vcl {
class TPublishedTable;
}  // namespace vcl

namespace kpl {

// Raises EkplTbrInvalidValue for an id the platform does not accept: longer than 128
// characters, or holding a space. The empty id (none) passes.
void CheckAppId(const std::wstring& appId);

// The values, published as a part of the component that applies them. Each change is told to
// that component, which sends the values again while it applies them; a change it refuses (a
// relaunch key without its pair, while it applies them) raises and is not kept. To change both
// relaunch keys of an active component at once, Assign the whole set.
class TkplWindowProperties : public vcl::TPersistent {
  VCL_CLASS(TkplWindowProperties, vcl::TPersistent)
public:
  static void DeclarePublished(vcl::TPublishedTable& table);

  explicit TkplWindowProperties(std::function<void()> changed = {});

  // Without an id nothing is written: the relaunch properties mean nothing without one.
  const std::wstring& AppID() const noexcept { return appId_; }
  // Refused, before anything is stored or sent, as CheckAppId says.
  void SetAppID(const std::wstring& appId);
  // The command line that pinning the window's button starts.
  const std::wstring& RelaunchCommand() const noexcept { return relaunchCommand_; }
  void SetRelaunchCommand(const std::wstring& command);
  // The pinned button's name: a string or "@file,-id" resource.
  const std::wstring& RelaunchDisplayNameResource() const noexcept { return relaunchDisplayName_; }
  void SetRelaunchDisplayNameResource(const std::wstring& name);
  // The pinned button's icon: "file,index".
  const std::wstring& RelaunchIconResource() const noexcept { return relaunchIcon_; }
  void SetRelaunchIconResource(const std::wstring& icon);
  bool PreventPinning() const noexcept { return preventPinning_; }
  void SetPreventPinning(bool prevent);

  bool HasAppID() const noexcept { return !appId_.empty(); }
  void Assign(const vcl::TPersistent* source) override;

private:
  void Changed() const;
  void CopyValues(const TkplWindowProperties& other);
  template <class T>
  void Change(T& field, const T& value);

  std::function<void()> changed_;
  std::wstring appId_;
  std::wstring relaunchCommand_;
  std::wstring relaunchDisplayName_;
  std::wstring relaunchIcon_;
  bool preventPinning_ = false;
};

// Writes the values into the window's property store, every key (an empty value as VT_EMPTY),
// the id last, so the shell sees the relaunch properties and the pinning rule with the id; a
// window that holds the id already has it cleared first. Refuses a relaunch key without its
// pair with EkplTbrInvalidValue before anything is written. Failures raise EOleSysError. Without
// SHGetPropertyStoreForWindow nothing is written.
void WriteWindowProperties(HWND window, const TkplWindowProperties& properties);
// Sets every key of a window written to VT_EMPTY, the id first; results are ignored. Does
// nothing for a window that holds no values of ours.
void ClearWindowProperties(HWND window) noexcept;
// Clears every window that still holds values of ours: the button manager's unit runs it at its
// finish, while the shell layer is still there.
void ClearAllWindowProperties() noexcept;

}  // namespace kpl
