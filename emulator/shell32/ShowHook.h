#pragma once
// Points the program's own ways to ShowWindow and SetWindowPos through this module, which tells
// the taskbar process at once when a top-level window was hidden; and back, before this module
// is unloaded.

void InstallShowHook() noexcept;
void RemoveShowHook() noexcept;
