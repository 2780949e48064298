/*
 * Implements ITaskbarList4 by turning each call into a packet for the taskbar process. ForwardCall
 * takes an operation code and a lambda that writes the arguments, and the method returns what
 * ForwardCall returns. Helpers in the anonymous namespace write the compound arguments: optional
 * strings, thumbnail buttons, and image lists and icons as pixels. HrInit must come first: until
 * it sets initialised_, every other method answers E_UNEXPECTED and sends nothing.
 * CreateTaskbarList hands the object out as IUnknown, and ModuleReferences returns the one
 * module-wide counter.
 */
#include "TaskbarList.h"

#include "Channel.h"
#include "ComObject.h"
#include "ThumbButtons.h"

#include <commctrl.h>

#include <memory>
#include <new>

namespace emu {

namespace {

// The packet for the calls whose only argument is a window is just that handle.
HRESULT ForwardWindow(TOp op, HWND window) noexcept {
  return ForwardCall(op, [&](TPacketWriter& packet) { packet.PutWindow(window); });
}

// A flag byte comes before the text so the receiver can tell a null pointer from an empty string:
// null is written as 0 and an empty string, L"Hi" as 1 and "Hi".
void PutOptionalString(TPacketWriter& packet, const wchar_t* text) {
  packet.Put(static_cast<std::uint8_t>(text != nullptr));
  packet.PutString(text ? text : L"");
}

// The window and the count go out as given, then a flag saying whether button records follow.
void PutButtons(TPacketWriter& packet, HWND window, UINT count, const THUMBBUTTON* buttons) {
  packet.PutWindow(window);
  packet.Put(static_cast<std::uint32_t>(count));
  // The taskbar process judges the count; an array is read only when there is one and the
  // count is one the shell accepts, so a wild count reads nothing.
  const bool readable = buttons && count >= 1 && count <= 7;
  packet.Put(static_cast<std::uint8_t>(readable));
  // With count 9 or a null array the packet ends with window, 9 and flag 0. With count 3 and an
  // array, three PutThumbButton records follow the flag 1.
  if (readable)
    for (UINT i = 0; i < count; ++i) PutThumbButton(packet, buttons[i]);
}

// Writes the handle's value, then the image count, then one PutPixels block per image, in index
// order.
void PutImageList(TPacketWriter& packet, HWND window, HIMAGELIST images) {
  packet.PutWindow(window);
  packet.Put(static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(images)));
  const int count = images ? ImageList_GetImageCount(images) : 0;
  // A negative count would wrap when cast to uint32, so it is written as 0, and the loop below
  // then runs no times. A null list also gives 0.
  packet.Put(static_cast<std::uint32_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    // ImageList_GetIcon makes a new icon for each index, and TIconHandle holds it for this
    // iteration while its pixels are copied.
    TIconHandle icon(ImageList_GetIcon(images, i, ILD_NORMAL));
    packet.PutPixels(PixelsOfIcon(icon.get()));
  }
}

// Each method writes its arguments in the order shown and passes them through Forward, which
// refuses the call until HrInit has run.
class TTaskbarList final : public TComObject<TTaskbarList, ITaskbarList4> {
public:
  // Every interface asked for here is reached through the same object, since ITaskbarList4 extends
  // ITaskbarList3, ITaskbarList2 and ITaskbarList in turn. Any other id clears *object, as COM
  // requires.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || id == IID_ITaskbarList || id == IID_ITaskbarList2 || id == IID_ITaskbarList3 ||
        id == IID_ITaskbarList4)
      return Answer(object);
    *object = nullptr;
    return E_NOINTERFACE;
  }

  // The object initialises itself, whether or not a taskbar runs now (it may start later);
  // the call is reported all the same.
  HRESULT STDMETHODCALLTYPE HrInit() override {
    initialised_ = true;
    // This goes through ForwardCall rather than Forward, so it is sent even though no earlier init
    // exists. Its answer is dropped, so HrInit returns S_OK whatever the taskbar process says.
    ForwardCall(TOp::HrInit, [](TPacketWriter&) {});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddTab(HWND window) override { return Forward(TOp::AddTab, window); }
  HRESULT STDMETHODCALLTYPE DeleteTab(HWND window) override { return Forward(TOp::DeleteTab, window); }
  HRESULT STDMETHODCALLTYPE ActivateTab(HWND window) override { return Forward(TOp::ActivateTab, window); }
  HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND window) override { return Forward(TOp::SetActiveAlt, window); }

  HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND window, BOOL fullscreen) override {
    return Forward(TOp::MarkFullscreenWindow, [&](TPacketWriter& packet) {
      // The BOOL is sent as a signed 32-bit value, unchanged, so any nonzero value arrives as
      // written rather than as 1.
      packet.PutWindow(window).Put(static_cast<std::int32_t>(fullscreen));
    });
  }

  HRESULT STDMETHODCALLTYPE SetProgressValue(HWND window, ULONGLONG completed, ULONGLONG total) override {
    return Forward(TOp::SetProgressValue, [&](TPacketWriter& packet) {
      // Both values go out as 64-bit numbers with no check here of completed against total.
      packet.PutWindow(window).Put(static_cast<std::uint64_t>(completed)).Put(static_cast<std::uint64_t>(total));
    });
  }
  HRESULT STDMETHODCALLTYPE SetProgressState(HWND window, TBPFLAG flags) override {
    return Forward(TOp::SetProgressState, [&](TPacketWriter& packet) {
      packet.PutWindow(window).Put(static_cast<std::uint32_t>(flags));
    });
  }
  HRESULT STDMETHODCALLTYPE RegisterTab(HWND tab, HWND main) override {
    return Forward(TOp::RegisterTab, [&](TPacketWriter& packet) { packet.PutWindow(tab).PutWindow(main); });
  }
  HRESULT STDMETHODCALLTYPE UnregisterTab(HWND tab) override { return Forward(TOp::UnregisterTab, tab); }
  HRESULT STDMETHODCALLTYPE SetTabOrder(HWND tab, HWND insertBefore) override {
    return Forward(TOp::SetTabOrder, [&](TPacketWriter& packet) { packet.PutWindow(tab).PutWindow(insertBefore); });
  }
  HRESULT STDMETHODCALLTYPE SetTabActive(HWND tab, HWND main, DWORD reserved) override {
    return Forward(TOp::SetTabActive, [&](TPacketWriter& packet) {
      // The reserved value is passed through untouched.
      packet.PutWindow(tab).PutWindow(main).Put(static_cast<std::uint32_t>(reserved));
    });
  }
  HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND window, UINT count, LPTHUMBBUTTON buttons) override {
    return Forward(TOp::ThumbBarAddButtons,
                   [&](TPacketWriter& packet) { PutButtons(packet, window, count, buttons); });
  }
  HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND window, UINT count, LPTHUMBBUTTON buttons) override {
    return Forward(TOp::ThumbBarUpdateButtons,
                   [&](TPacketWriter& packet) { PutButtons(packet, window, count, buttons); });
  }
  HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND window, HIMAGELIST images) override {
    return Forward(TOp::ThumbBarSetImageList, [&](TPacketWriter& packet) { PutImageList(packet, window, images); });
  }
  HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND window, HICON icon, LPCWSTR description) override {
    return Forward(TOp::SetOverlayIcon, [&](TPacketWriter& packet) {
      packet.PutWindow(window).Put(static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(icon)));
      // Sends the handle's value, then the icon's pixels, then the description with its null flag.
      packet.PutPixels(PixelsOfIcon(icon));
      PutOptionalString(packet, description);
    });
  }
  HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND window, LPCWSTR tip) override {
    return Forward(TOp::SetThumbnailTooltip, [&](TPacketWriter& packet) {
      packet.PutWindow(window);
      PutOptionalString(packet, tip);
    });
  }
  HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND window, RECT* clip) override {
    return Forward(TOp::SetThumbnailClip, [&](TPacketWriter& packet) {
      // A null clip writes flag 0 and an empty RECT, so the packet has the same shape either way.
      packet.PutWindow(window).Put(static_cast<std::uint8_t>(clip != nullptr)).Put(clip ? *clip : RECT{});
    });
  }
  HRESULT STDMETHODCALLTYPE SetTabProperties(HWND tab, STPFLAG flags) override {
    return Forward(TOp::SetTabProperties, [&](TPacketWriter& packet) {
      packet.PutWindow(tab).Put(static_cast<std::uint32_t>(flags));
    });
  }

private:
  // The object may be used only once HrInit has run; Windows does not say what it answers
  // otherwise, so a program that skips it is refused here, where a test can see it.
  template <class Write>
  HRESULT Forward(TOp op, Write write) noexcept {
    // Returns E_UNEXPECTED without sending anything while initialised_ is false.
    return initialised_ ? ForwardCall(op, write) : E_UNEXPECTED;
  }
  HRESULT Forward(TOp op, HWND window) noexcept { return initialised_ ? ForwardWindow(op, window) : E_UNEXPECTED; }

  // Only HrInit sets it, and nothing clears it.
  bool initialised_ = false;
};

}  // namespace

// As a function-local static there is one counter for the module, made at first use. It is
// returned by reference so callers change it in place; nothing here changes it.
LONG& ModuleReferences() noexcept {
  static LONG references = 0;
  return references;
}

IUnknown* CreateTaskbarList() noexcept {
  try {
    // COM's reference count owns the object from here; Release frees it.
    return static_cast<ITaskbarList4*>(std::make_unique<TTaskbarList>().release());
  } catch (const std::bad_alloc&) {
    // Only bad_alloc is caught, and it becomes a null return.
    return nullptr;
  }
}

}  // namespace emu
