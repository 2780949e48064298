// Anchored controls follow their parent's client area as it changes size, measured from where
// they were placed, so that no rounding piles up over many resizes.

#include "ControlsFixture.h"

#include "controls/CustomControl.h"
#include "controls/GraphicControl.h"

#include <string>
#include <vector>

using namespace vcl;

namespace {

// A windowed child, and a parent with no frame.
class TBox : public TCustomControl {
  VCL_CLASS(TBox, TCustomControl)
public:
  using TCustomControl::TCustomControl;
};

// A child with no window of its own, placed on its parent's window.
class TMark : public TGraphicControl {
  VCL_CLASS(TMark, TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;
};

std::vector<int> Bounds(const TControl& control) {
  // As a vector, so EXPECT_EQ compares all four values and prints them.
  return {control.Left(), control.Top(), control.Width(), control.Height()};
}

// Where the child's window is, in its parent's client coordinates.
std::vector<int> WindowBounds(TWinControl& control) {
  RECT r{};
  GetWindowRect(control.Handle(), &r);
  // With two points MapWindowPoints converts both corners of the RECT from screen to parent client
  // coordinates.
  MapWindowPoints(nullptr, GetParent(control.Handle()), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

class AnchorsTest : public ControlsTest {
protected:
  AnchorsTest() {
    parent = Create<TBox>(form);
    parent->SetParent(form);
    parent->SetBounds(0, 0, 200, 100);  // no frame: its client area is its size
  }

  template <class T>
  T* Child(TAnchors anchors) {
    T* child = Create<T>(form);
    child->SetParent(parent);
    // Placed before the anchors are set, so the anchors measure distances from 20, 10, 50 x 30.
    child->SetBounds(20, 10, 50, 30);
    child->SetAnchors(anchors);
    return child;
  }

  TBox* parent;
};

struct AnchorCase {
  const char* name;
  TAnchors anchors;
  // The parent grows by 100 x 60: for example, right and bottom anchors give left 20 + 100 = 120
  // and top 10 + 60 = 70, and all four anchors give width 150 and height 30 + 60 = 90.
  std::vector<int> grown;  // after the parent goes from 200 x 100 to 300 x 160
};

class AnchorTable : public AnchorsTest, public testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTable, AWindowedAndAGraphicChildFollowTheParentsGrowthAndComeBack) {
  const AnchorCase& c = GetParam();
  auto* windowed = Child<TBox>(c.anchors);
  auto* graphic = Child<TMark>(c.anchors);
  // The windows are made after the children are placed, so the first move of the windowed child's
  // window comes from the resize.
  form->HandleNeeded();

  parent->SetBounds(0, 0, 300, 160);
  EXPECT_EQ(Bounds(*windowed), c.grown);
  EXPECT_EQ(WindowBounds(*windowed), c.grown) << "the window moved too";
  EXPECT_EQ(Bounds(*graphic), c.grown);

  parent->SetBounds(0, 0, 200, 100);
  // Back at the first size, both children come to their exact first bounds, because each size is
  // measured from the placement.
  EXPECT_EQ(Bounds(*windowed), (std::vector<int>{20, 10, 50, 30}));
  EXPECT_EQ(Bounds(*graphic), (std::vector<int>{20, 10, 50, 30}));
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchorTable,
    testing::Values(AnchorCase{"LeftTop", {akLeft, akTop}, {20, 10, 50, 30}},
                    AnchorCase{"LeftTopRight", {akLeft, akTop, akRight}, {20, 10, 150, 30}},
                    AnchorCase{"RightBottom", {akRight, akBottom}, {120, 70, 50, 30}},
                    AnchorCase{"AllFour", {akLeft, akTop, akRight, akBottom}, {20, 10, 150, 90}},
                    // The centre (45, 25) stays at the same proportion: (67.5 -> 68, 40).
                    AnchorCase{"None", {}, {43, 25, 50, 30}},
                    AnchorCase{"TopOnly", {akTop}, {43, 10, 50, 30}}),
    [](const testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

TEST_F(AnchorsTest, ManyResizesLeaveNoDriftAndAMoveByTheProgramIsTheNewOrigin) {
  auto* centred = Child<TBox>({});
  auto* stretched = Child<TMark>({akLeft, akTop, akRight, akBottom});
  form->HandleNeeded();
  // Widths run over 137..347 and heights over 61..233.
  for (int i = 0; i < 300; ++i) parent->SetBounds(0, 0, 137 + (i * 37) % 211, 61 + (i * 53) % 173);

  parent->SetBounds(0, 0, 333, 167);
  // Taken after 300 resizes and compared below with the result after a single resize from the
  // first size; equal values show no drift.
  const std::vector<int> centredAtOnce = Bounds(*centred);
  parent->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(Bounds(*centred), (std::vector<int>{20, 10, 50, 30}));
  EXPECT_EQ(Bounds(*stretched), (std::vector<int>{20, 10, 50, 30}));
  parent->SetBounds(0, 0, 333, 167);
  EXPECT_EQ(Bounds(*centred), centredAtOnce);

  parent->SetBounds(0, 0, 200, 100);
  // Growing by 50 x 20 from here gives width 100 + 50 = 150 and height 50 + 20 = 70.
  stretched->SetBounds(30, 20, 100, 50);  // placed again: distances from here
  parent->SetBounds(0, 0, 250, 120);
  EXPECT_EQ(Bounds(*stretched), (std::vector<int>{30, 20, 150, 70}));
}

TEST_F(AnchorsTest, AnAlignedControlIgnoresItsAnchorsAndAShrinkingParentNeverGivesANegativeSize) {
  auto* aligned = Child<TBox>({akLeft, akTop, akRight, akBottom});
  aligned->SetAlign(alRight);
  auto* stretched = Child<TBox>({akLeft, akTop, akRight, akBottom});
  form->HandleNeeded();

  parent->SetBounds(0, 0, 300, 160);
  // alRight puts the child at the right edge, 300 - 50 = 250, keeps its width of 50 and gives it
  // the full height of 160.
  EXPECT_EQ(Bounds(*aligned), (std::vector<int>{250, 0, 50, 160}));
  parent->SetBounds(0, 0, 20, 20);
  // 50 - 180 and 30 - 80 would be negative and are clamped to 0.
  EXPECT_EQ(stretched->Width(), 0);
  EXPECT_EQ(stretched->Height(), 0);
  parent->SetBounds(0, 0, 200, 100);
  // After the clamp, the child still comes back to its first bounds.
  EXPECT_EQ(Bounds(*stretched), (std::vector<int>{20, 10, 50, 30}));
}

TEST_F(AnchorsTest, AParentWithoutAWindowMovesItsAnchoredChildrenToo) {
  auto* right = Child<TMark>({akTop, akRight});
  parent->SetWidth(260);
  EXPECT_FALSE(parent->HandleAllocated());
  // 200 to 260 adds 60, so a right-anchored left moves from 20 to 80 with no handle made.
  EXPECT_EQ(right->Left(), 80);
}

}  // namespace
