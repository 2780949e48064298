#include "snapshots/kplControlsExt.h"

#include "snapshots/kplPaintSurface.h"
#include "snapshots/kplScrollBars.h"
#include "taskbar/kplTaskbarApi.h"

#include <initializer_list>
#include <memory>

namespace kpl {

namespace {

struct TClassLists {
  std::unique_ptr<vcl::TStringList> paintMessage;
  std::unique_ptr<vcl::TStringList> printWhole;
  std::unique_ptr<vcl::TStringList> paintThenFrame;
  std::unique_ptr<vcl::TStringList> paintWindow;
  std::unique_ptr<vcl::TStringList> paintAtOrigin;
};

TClassLists& Lists() {
  static TClassLists lists;
  return lists;
}

std::unique_ptr<vcl::TStringList> SortedList(std::initializer_list<const wchar_t*> names) {
  auto list = std::make_unique<vcl::TStringList>();
  for (const wchar_t* name : names) list->Add(name);
  list->SetSorted(true);
  return list;
}

void StartControlsExt() {
  TClassLists& lists = Lists();
  // Under Wine a grid's frame cannot come from a print message, and a scroll bar answers only
  // the paint message (bench/probes/PrintProbe.cpp).
  lists.paintMessage = SortedList({L"TCustomForm", L"TCustomGrid", L"TCustomPanel", L"TScrollBar", L"TTabSheet"});
  lists.printWhole = SortedList({L"TTBCustomDockableWindow", L"TVirtualStringTree"});
  lists.paintThenFrame = SortedList({L"TCustomGridEh"});
  lists.paintWindow = SortedList({L"TCustomGroupBox"});
  // Measured control by control: under Wine the BUTTON and STATIC window classes draw nothing
  // at a moved origin; every other standard control paints right there.
  lists.paintAtOrigin = SortedList({L"TButtonControl", L"TCustomStaticText"});
  SnapshotSourceSurfaces().Start();
  PainterScratchSurfaces().Start();
}

void FinishControlsExt() {
  ForgetScrollBarLooks();
  PainterScratchSurfaces().Stop();
  SnapshotSourceSurfaces().Stop();
  TClassLists& lists = Lists();
  lists.paintMessage.reset();
  lists.printWhole.reset();
  lists.paintThenFrame.reset();
  lists.paintWindow.reset();
  lists.paintAtOrigin.reset();
}

}  // namespace

vcl::TStringList* PaintMessageClasses() noexcept { return Lists().paintMessage.get(); }
vcl::TStringList* PrintWholeClasses() noexcept { return Lists().printWhole.get(); }
vcl::TStringList* PaintThenFrameClasses() noexcept { return Lists().paintThenFrame.get(); }
vcl::TStringList* PaintWindowClasses() noexcept { return Lists().paintWindow.get(); }
vcl::TStringList* PaintAtOriginClasses() noexcept { return Lists().paintAtOrigin.get(); }

const vcl::TUnit& kplControlsExtUnit() {
  // After the shell layer, whose PrintWindow entry point the snapshots use.
  static const vcl::TUnit unit{L"kplControlsExt", {&kplTaskbarApiUnit}, &StartControlsExt, &FinishControlsExt};
  return unit;
}

}  // namespace kpl
