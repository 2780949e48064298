#pragma once
// Grids of cells drawn by the control itself: fixed rows and columns in the button face with
// raised edges, the other cells in the control's colour, separated by grid lines. The string
// grid draws a text in each cell.

#include "controls/CustomControl.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

enum class TGridDrawStateFlag : std::uint8_t { gdSelected, gdFocused, gdFixed };
using enum TGridDrawStateFlag;
using TGridDrawState = TEnumSet<TGridDrawStateFlag>;

class TCustomGrid : public TCustomControl {
  VCL_CLASS(TCustomGrid, TCustomControl)
public:
  explicit TCustomGrid(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  int ColCount() const noexcept { return static_cast<int>(colWidths_.size()); }
  void SetColCount(int count);
  int RowCount() const noexcept { return static_cast<int>(rowHeights_.size()); }
  void SetRowCount(int count);
  int FixedCols() const noexcept { return fixedCols_; }
  void SetFixedCols(int count);
  int FixedRows() const noexcept { return fixedRows_; }
  void SetFixedRows(int count);
  // Setting a default size resizes every column (row) to it.
  int DefaultColWidth() const noexcept { return defaultColWidth_; }
  void SetDefaultColWidth(int width);
  int DefaultRowHeight() const noexcept { return defaultRowHeight_; }
  void SetDefaultRowHeight(int height);
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  int GridLineWidth() const noexcept { return gridLineWidth_; }
  void SetGridLineWidth(int width);
  TColor FixedColor() const noexcept { return fixedColor_; }
  void SetFixedColor(TColor color);

  // The cell's area in client coordinates, without the grid line after it.
  RECT CellRect(int col, int row) const;

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  // Draws one cell's content; the background is already filled.
  virtual void DrawCell(int col, int row, const RECT& rect, TGridDrawState state);

private:
  void CheckCol(int col) const;
  void CheckRow(int row) const;

  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  int gridLineWidth_ = 1;
  TColor fixedColor_ = clBtnFace;
};

using TDrawCellEvent = TEvent<void(TObject* Sender, int ACol, int ARow, RECT Rect, TGridDrawState State)>;

class TCustomDrawGrid : public TCustomGrid {
  VCL_CLASS(TCustomDrawGrid, TCustomGrid)
public:
  using TCustomGrid::TCustomGrid;
  static void DeclarePublished(TPublishedTable& table);

  const TDrawCellEvent& OnDrawCell() const noexcept { return onDrawCell_; }
  void SetOnDrawCell(TDrawCellEvent handler) { onDrawCell_ = std::move(handler); }

protected:
  void DrawCell(int col, int row, const RECT& rect, TGridDrawState state) override;

private:
  TDrawCellEvent onDrawCell_;
};

class TDrawGrid : public TCustomDrawGrid {
  VCL_CLASS(TDrawGrid, TCustomDrawGrid)
public:
  using TCustomDrawGrid::TCustomDrawGrid;
};

class TStringGrid : public TDrawGrid {
  VCL_CLASS(TStringGrid, TDrawGrid)
public:
  using TDrawGrid::TDrawGrid;

  // Empty for a cell that holds no text; cells outside the grid raise EListError.
  std::wstring Cells(int col, int row) const;
  void SetCells(int col, int row, const std::wstring& text);

protected:
  void DrawCell(int col, int row, const RECT& rect, TGridDrawState state) override;

private:
  std::map<std::pair<int, int>, std::wstring> cells_;
};

}  // namespace vcl
