#pragma once
// SheetKeeper's Form1 made as the program makes it, from its stored form compiled into this
// test, with the shell replaced by the recording doubles.

#include "FakeShell.h"
#include "Unit1.h"

#include "controls/PageControl.h"
#include "core/Units.h"
#include "core/WindowsVersion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kpltest {

// The stored form as compiled in.
std::wstring StoredForm1Text();

class Form1Test : public testing::Test {
protected:
  Form1Test();
  ~Form1Test() override;

  // Application->CreateForm, as the program's start does: read, then FormCreate.
  sheetkeeper::TForm1* CreateForm1();

  template <class T>
  T* Find(const wchar_t* name) const {
    auto* component = dynamic_cast<T*>(form->FindComponent(name));
    EXPECT_NE(component, nullptr) << "no component " << testing::PrintToString(std::wstring(name));
    return component;
  }
  vcl::TPageControl* Pages() const { return form->PageControl1; }
  // The captions of PageControl1's pages, in page order.
  std::vector<std::wstring> PageCaptions() const;
  // Whether the i-th tab stands for page i, for every page, and there are as many tabs.
  bool TabsMatchPages() const;
  HWND TabWindow(int index) const { return form->kplSheetKeeper1->Tabs(index)->Handle(); }
  // A click on a button of the form, as the user makes it.
  void Click(const wchar_t* buttonName);

  FakeShell shell;
  std::optional<vcl::TWindowsVersionOverride> version{std::in_place, vcl::TWindowsVersion{6, 1}};
  std::optional<vcl::TUnitScope> units;
  sheetkeeper::TForm1* form = nullptr;
};

}  // namespace kpltest
