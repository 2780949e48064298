#pragma once
// Points user32's way to FlashWindowEx through this module, which reports each call to the
// taskbar process; and back, before this module is unloaded.

void InstallFlashHook() noexcept;
void RemoveFlashHook() noexcept;
