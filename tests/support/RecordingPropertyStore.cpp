/*
 * Stands in for the shell's property store of one window. QueryInterface hands out the object
 * itself for IUnknown and IPropertyStore, and the three read methods answer E_NOTIMPL. SetValue
 * and Commit each build an EntryPointCall and hand it to the FakeShell that is current, returning
 * whatever its Record returns. The reference count is only counted, never used to delete.
 */
#include "RecordingPropertyStore.h"

#include "FakeShell.h"

#include <gtest/gtest.h>

namespace kpltest {

RecordingPropertyStore::~RecordingPropertyStore() {
  // Every QueryInterface adds a reference, so every one must be matched by a Release before the
  // store is destroyed.
  EXPECT_EQ(0u, references_) << "a window's property store was never released";
}

HRESULT RecordingPropertyStore::QueryInterface(REFIID interfaceId, void** object) {
  if (!object) return E_POINTER;
  if (interfaceId != __uuidof(IUnknown) && interfaceId != __uuidof(IPropertyStore)) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IPropertyStore*>(this);
  AddRef();
  return S_OK;
}

HRESULT RecordingPropertyStore::GetCount(DWORD*) { return E_NOTIMPL; }
HRESULT RecordingPropertyStore::GetAt(DWORD, PROPERTYKEY*) { return E_NOTIMPL; }
HRESULT RecordingPropertyStore::GetValue(REFPROPERTYKEY, PROPVARIANT*) { return E_NOTIMPL; }

HRESULT RecordingPropertyStore::SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) {
  // Whether the window still exists is read now, at the call, not when the test looks at the
  // record.
  EntryPointCall call{.function = "IPropertyStore::SetValue", .window = window_, .propertyKey = key,
                      .type = value.vt, .windowAlive = IsWindow(window_) != FALSE};
  // A null string is recorded as empty text.
  if (value.vt == VT_LPWSTR) call.text = value.pwszVal ? value.pwszVal : L"";
  // Only VARIANT_TRUE counts as true; any other VT_BOOL value is recorded as false.
  if (value.vt == VT_BOOL) call.value = value.boolVal == VARIANT_TRUE;
  FakeShell* shell = FakeShell::Current();
  // With no shell alive the call is reported as a failure, returns E_FAIL and is recorded nowhere.
  if (!shell) {
    ADD_FAILURE() << "IPropertyStore::SetValue with no FakeShell alive";
    return E_FAIL;
  }
  return shell->Record(std::move(call));
}

// The window's store needs no Commit, as on Windows; a call is recorded all the same.
HRESULT RecordingPropertyStore::Commit() {
  FakeShell* shell = FakeShell::Current();
  // Unlike SetValue, a Commit with no shell returns E_FAIL without reporting a failure.
  return shell ? shell->Record({.function = "IPropertyStore::Commit", .window = window_}) : E_FAIL;
}

}  // namespace kpltest
