#pragma once
// A module's import table, read and pointed elsewhere: how this module sees calls that Wine
// tells nobody of.

#include <windows.h>

// The slot of module's import table that holds `name` imported from `dll`; null when there is none.
void** ImportSlot(HMODULE module, const char* dll, const char* name) noexcept;

// Points the slot at value; false when its page cannot be written.
bool WriteSlot(void** slot, void* value) noexcept;
