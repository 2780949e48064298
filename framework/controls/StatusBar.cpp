/*
 * Drives the common status bar. TStatusPanels holds TStatusPanel items for the bar, and each panel
 * change reaches the bar through Update and PanelsChanged. PanelsChanged either resends one part's
 * text or lays out every part again. When the window is made, CreateHandleDone sends the parts and
 * then the simple-mode state, so anything set before a handle existed is shown then. A part's
 * alignment travels as tab characters in front of its text.
 */
#include "controls/StatusBar.h"

#include "controls/CommonControls.h"
#include "controls/ControlProperties.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

// The control's limit on parts; panels beyond it are kept but not shown.
constexpr int maxParts = 256;

// The control aligns a part's text by tabs before it: one centres, two right-align.
std::wstring AlignedText(const std::wstring& text, TAlignment alignment) {
  switch (alignment) {
    case taCenter:
      return L"\t" + text;
    case taRightJustify:
      return L"\t\t" + text;
    case taLeftJustify:
      break;
  }
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TStatusPanel

void TStatusPanel::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment, alignmentNames)
      .Default(taLeftJustify);
  table.Property(L"Text", &TStatusPanel::Text, &TStatusPanel::SetText).Default(std::wstring());
  table.Property(L"Width", &TStatusPanel::Width, &TStatusPanel::SetWidth).Default(50);
}

TStatusPanel::TStatusPanel(TCollection* collection, TItemCreation key) : TCollectionItem(collection, key) {}

void TStatusPanel::SetText(const std::wstring& text) {
  if (text == text_) return;
  text_ = text;
  Changed(false);
}

void TStatusPanel::SetWidth(int width) {
  // Negative widths become 0 before the comparison, so setting -5 on a panel whose width is
  // already 0 changes nothing.
  width = std::max(width, 0);
  if (width == width_) return;
  width_ = width;
  Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Changed(false);
}

void TStatusPanel::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TStatusPanel*>(source);
  // Sources that are not panels go to the base class's Assign.
  if (!other) {
    TCollectionItem::Assign(source);
    return;
  }
  // The three fields are copied straight, without their setters, and one change is raised for all
  // of them.
  text_ = other->text_;
  width_ = other->width_;
  alignment_ = other->alignment_;
  Changed(true);
}

// A panel with empty text is listed under the name "panel".
std::wstring TStatusPanel::GetDisplayName() const { return text_.empty() ? L"panel" : text_; }

// ---------------------------------------------------------------------------------------------
// TStatusPanels

TStatusPanels::TStatusPanels(TCustomStatusBar* bar) : TCollection(TStatusPanel::StaticClass()), bar_(bar) {}

TPersistent* TStatusPanels::GetOwner() const { return bar_; }

TStatusPanel* TStatusPanels::Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }

TStatusPanel* TStatusPanels::Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }

// Forwards each collection change to the bar. PanelsChanged treats a null item as a change to the
// whole layout.
void TStatusPanels::Update(TCollectionItem* item) { bar_->PanelsChanged(static_cast<TStatusPanel*>(item)); }

// ---------------------------------------------------------------------------------------------
// TCustomStatusBar

TCustomStatusBar::TCustomStatusBar(TComponent* owner)
    : TWinControl(owner), panels_(std::make_unique<TStatusPanels>(this)) {
  SetBounds(0, 0, 200, 19);
  SetParentColor(true);
  SetAlign(alBottom);
}

TCustomStatusBar::~TCustomStatusBar() = default;

void TCustomStatusBar::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  table.Property(L"Align", &TControl::Align, &TControl::SetAlign, alignNames).Default(alBottom);
  table.Property(L"Panels", &TCustomStatusBar::Panels, &TCustomStatusBar::SetPanels);
  table.Property(L"SimplePanel", &TCustomStatusBar::SimplePanel, &TCustomStatusBar::SetSimplePanel).Default(false);
  table.Property(L"SimpleText", &TCustomStatusBar::SimpleText, &TCustomStatusBar::SetSimpleText)
      .Default(std::wstring());
  table.Property(L"SizeGrip", &TCustomStatusBar::SizeGrip, &TCustomStatusBar::SetSizeGrip).Default(true);
}

void TCustomStatusBar::CreateParams(TCreateParams& params) {
  // The bar classes of the common controls are asked for before the status class name is used.
  UseCommonControls(ICC_BAR_CLASSES);
  TWinControl::CreateParams(params);
  params.BaseClassName = STATUSCLASSNAMEW;
  // The framework places the bar (Align) and chooses its height; the control would otherwise
  // move itself to its parent's bottom edge at its own height.
  params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
  // The grip is a creation style, which is why SetSizeGrip makes the window again.
  if (sizeGrip_) params.Style |= SBARS_SIZEGRIP;
}

void TCustomStatusBar::CreateHandleDone() {
  ShowPanels();
  ShowSimple();
}

void TCustomStatusBar::PanelsChanged(TStatusPanel* panel) {
  if (!HandleAllocated()) return;
  // A single panel below the part limit only needs its text resent. Panels at index 256 or later
  // have no part, so they go through ShowPanels, which stops at the limit.
  if (panel && panel->Index() < maxParts)
    ShowPanelText(panel->Index());
  else
    ShowPanels();
}

void TCustomStatusBar::ShowPanels() {
  if (!HandleAllocated()) return;
  // Only the first 256 panels get parts.
  const int count = std::min(panels_->Count(), maxParts);
  // Right edges; the last part runs to the end of the bar. No panels: one empty part.
  std::vector<int> edges(static_cast<std::size_t>(std::max(count, 1)), -1);
  int right = 0;
  // Example: widths 50, 80 and 60 give edges {50, 130, -1}. Each edge is the running sum of the
  // widths before it, and the -1 carries the last part to the bar's end. With no panels, edges is
  // {-1}.
  for (int i = 0; i + 1 < count; ++i) edges[static_cast<std::size_t>(i)] = right += panels_->Items(i)->Width();
  // edges always holds at least one entry, so the control always has one part.
  SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  for (int i = 0; i < count; ++i) ShowPanelText(i);
  // With no panels ShowPanelText is never called, so the lone part's text is cleared here.
  if (count == 0) SendMessageW(Handle(), SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
}

// No handle check is made here. Both callers check the handle first and pass an index below both
// the panel count and the part limit.
void TCustomStatusBar::ShowPanelText(int index) {
  const TStatusPanel* panel = panels_->Items(index);
  // Example: "Ready" with taCenter is sent as "\tReady", and with taRightJustify as "\t\tReady".
  const std::wstring text = AlignedText(panel->Text(), panel->Alignment());
  SendMessageW(Handle(), SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

void TCustomStatusBar::ShowSimple() {
  if (!HandleAllocated()) return;
  // The simple text is sent on every call, even when simple mode is off, so it is already current
  // when the mode is turned on.
  SendMessageW(Handle(), SB_SIMPLE, simplePanel_, 0);
  SendMessageW(Handle(), SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(simpleText_.c_str()));
}

void TCustomStatusBar::SetSimplePanel(bool simple) {
  if (simple == simplePanel_) return;
  simplePanel_ = simple;
  ShowSimple();
}

void TCustomStatusBar::SetSimpleText(const std::wstring& text) {
  if (text == simpleText_) return;
  simpleText_ = text;
  ShowSimple();
}

void TCustomStatusBar::SetSizeGrip(bool sizeGrip) {
  if (sizeGrip == sizeGrip_) return;
  sizeGrip_ = sizeGrip;
  // The grip is a window style the control reads only when it is made.
  if (HandleAllocated()) {
    DestroyHandle();
    HandleNeeded();
  }
}

}  // namespace vcl
