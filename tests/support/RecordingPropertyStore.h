#pragma once
// A window's property store as SHGetPropertyStoreForWindow hands it out, standing in for the
// shell's: every SetValue is recorded into the living FakeShell (with the key, the value and
// whether the window still existed), and nothing is kept. The FakeShell owns one per window.

#include <windows.h>
#include <propsys.h>

namespace kpltest {

class RecordingPropertyStore final : public IPropertyStore {
public:
  explicit RecordingPropertyStore(HWND window) : window_(window) {}
  ~RecordingPropertyStore();
  RecordingPropertyStore(const RecordingPropertyStore&) = delete;
  RecordingPropertyStore& operator=(const RecordingPropertyStore&) = delete;

  ULONG RefCount() const noexcept { return references_; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }
  // IPropertyStore
  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override;
  HRESULT STDMETHODCALLTYPE GetAt(DWORD index, PROPERTYKEY* key) override;
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override;
  HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) override;
  HRESULT STDMETHODCALLTYPE Commit() override;

private:
  HWND window_;
  ULONG references_ = 0;
};

}  // namespace kpltest
