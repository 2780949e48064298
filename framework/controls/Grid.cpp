/*
 * Lays out and paints a grid whose sizes live in two vectors, one width per column and one height
 * per row, so ColCount and RowCount are those vectors' sizes. The setters keep the fixed counts
 * below the totals and clamp sizes at zero, then Invalidate. Paint walks every cell: it fills the
 * grid lines and the background, raises an edge on fixed cells, and leaves the content to the
 * virtual DrawCell. The draw grid forwards DrawCell to OnDrawCell, and the string grid runs that
 * first and then writes its stored text on top.
 */
#include "controls/Grid.h"

#include "controls/ControlProperties.h"
#include "core/Exceptions.h"

#include <algorithm>

namespace vcl {

TCustomGrid::TCustomGrid(TComponent* owner)
    : TCustomControl(owner) {
  SetTabStop(true);
  // Five columns and rows at the default sizes, with the fixed counts at 1 from the fields, match
  // the Defaults declared below.
  colWidths_.assign(5, defaultColWidth_);
  rowHeights_.assign(5, defaultRowHeight_);
  SetBounds(0, 0, 320, 120);
  SetColor(clWindow);
}

void TCustomGrid::WndProc(TMessage& message) {
  if (message.Msg == WM_GETDLGCODE) {
    message.Result = DLGC_WANTARROWS;  // the arrows belong to the grid, not to the form
    return;
  }
  TCustomControl::WndProc(message);
}

void TCustomGrid::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  // These Defaults equal the constructor's and fields' starting values, so an unchanged grid
  // stores none of them.
  table.Property(L"ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount).Default(5);
  table.Property(L"RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount).Default(5);
  table.Property(L"DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth).Default(64);
  table.Property(L"DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight).Default(24);
  table.Property(L"FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols).Default(1);
  table.Property(L"FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows).Default(1);
  table.Property(L"GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth).Default(1);
  table.Property(L"FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor)
      .Default(clBtnFace)
      .Identifiers(ColorIdentifiers());
}

void TCustomGrid::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomGrid::CheckCol(int col) const {
  if (col < 0 || col >= ColCount()) ListIndexError(col);
}

void TCustomGrid::CheckRow(int row) const {
  if (row < 0 || row >= RowCount()) ListIndexError(row);
}

void TCustomGrid::SetColCount(int count) {
  // Growing appends columns at the current default width, and shrinking drops the last ones.
  // FixedCols is cut to count - 1: with 3 fixed columns, SetColCount(2) leaves 1 fixed column.
  if (count < 1) throw EInvalidOperation(L"A grid needs at least one column");
  colWidths_.resize(static_cast<std::size_t>(count), defaultColWidth_);
  fixedCols_ = std::min(fixedCols_, count - 1);
  Invalidate();
}

void TCustomGrid::SetRowCount(int count) {
  if (count < 1) throw EInvalidOperation(L"A grid needs at least one row");
  rowHeights_.resize(static_cast<std::size_t>(count), defaultRowHeight_);
  fixedRows_ = std::min(fixedRows_, count - 1);
  Invalidate();
}

void TCustomGrid::SetFixedCols(int count) {
  // At least one column must stay non-fixed, so with 5 columns only 0 to 4 are accepted.
  if (count < 0 || count >= ColCount()) throw EInvalidOperation(L"Fixed column count must be less than column count");
  fixedCols_ = count;
  Invalidate();
}

void TCustomGrid::SetFixedRows(int count) {
  if (count < 0 || count >= RowCount()) throw EInvalidOperation(L"Fixed row count must be less than row count");
  fixedRows_ = count;
  Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int width) {
  // Negative widths become 0, and every column, including one sized by SetColWidths, is reset to
  // the new default.
  defaultColWidth_ = std::max(0, width);
  std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
  Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = std::max(0, height);
  std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
  Invalidate();
}

int TCustomGrid::ColWidths(int col) const {
  CheckCol(col);
  return colWidths_[static_cast<std::size_t>(col)];
}

void TCustomGrid::SetColWidths(int col, int width) {
  CheckCol(col);
  colWidths_[static_cast<std::size_t>(col)] = std::max(0, width);
  Invalidate();
}

int TCustomGrid::RowHeights(int row) const {
  CheckRow(row);
  return rowHeights_[static_cast<std::size_t>(row)];
}

void TCustomGrid::SetRowHeights(int row, int height) {
  CheckRow(row);
  rowHeights_[static_cast<std::size_t>(row)] = std::max(0, height);
  Invalidate();
}

void TCustomGrid::SetGridLineWidth(int width) {
  gridLineWidth_ = std::max(0, width);
  Invalidate();
}

void TCustomGrid::SetFixedColor(TColor color) {
  fixedColor_ = color;
  Invalidate();
}

// The cell's position adds up the sizes and one grid line for each column or row before it. With
// width 64 and line width 1, column 2 starts at 2 * (64 + 1) = 130 and ends at 194.
RECT TCustomGrid::CellRect(int col, int row) const {
  CheckCol(col);
  CheckRow(row);
  int left = 0;
  for (int c = 0; c < col; ++c) left += colWidths_[static_cast<std::size_t>(c)] + gridLineWidth_;
  int top = 0;
  for (int r = 0; r < row; ++r) top += rowHeights_[static_cast<std::size_t>(r)] + gridLineWidth_;
  return {left, top, left + colWidths_[static_cast<std::size_t>(col)], top + rowHeights_[static_cast<std::size_t>(row)]};
}

void TCustomGrid::Paint() {
  TCanvas& canvas = *Canvas();
  const RECT client = ClientRect();
  for (int row = 0; row < RowCount(); ++row) {
    for (int col = 0; col < ColCount(); ++col) {
      const RECT cell = CellRect(col, row);
      // Only cells that start beyond the right or bottom edge are skipped, because layout always
      // starts at 0. The loops still visit every cell, and each CellRect sums again from the first
      // column and row.
      if (cell.left >= client.right || cell.top >= client.bottom) continue;
      // A cell in a fixed column or in a fixed row is fixed, so the corner cells where both meet
      // count once.
      const bool fixed = col < fixedCols_ || row < fixedRows_;

      // The grid line right of and below the cell: dark between fixed cells, light elsewhere.
      canvas.Brush()->SetStyle(bsSolid);
      canvas.Brush()->SetColor(fixed ? clBlack : clSilver);
      // Each line runs one line width past the cell's edge, so the square where the right and
      // bottom lines cross is filled too.
      canvas.FillRect({cell.right, cell.top, cell.right + gridLineWidth_, cell.bottom + gridLineWidth_});
      canvas.FillRect({cell.left, cell.bottom, cell.right + gridLineWidth_, cell.bottom + gridLineWidth_});

      canvas.Brush()->SetColor(fixed ? fixedColor_ : Color());
      canvas.FillRect(cell);
      TGridDrawState state;
      if (fixed) {
        // Frame3D gets a copy, so cell stays as it is for DrawCell whatever Frame3D does with the
        // rectangle it is given.
        RECT edge = cell;
        canvas.Frame3D(edge, clBtnHighlight, clBtnShadow, 1);
        state.Include(gdFixed);
      }
      // The font is reset for every cell, so a font change made in one DrawCell does not carry
      // over to the next cell.
      canvas.Font()->Assign(Font());
      DrawCell(col, row, cell, state);
    }
  }
}

// The base grid draws no content, only the backgrounds and edges from Paint.
void TCustomGrid::DrawCell(int, int, const RECT&, TGridDrawState) {}

void TCustomDrawGrid::DeclarePublished(TPublishedTable& table) {
  table.Property(L"OnDrawCell", &TCustomDrawGrid::OnDrawCell, &TCustomDrawGrid::SetOnDrawCell);
}

void TCustomDrawGrid::DrawCell(int col, int row, const RECT& rect, TGridDrawState state) {
  // Runs for every cell that Paint reaches, fixed ones included, after the background is painted.
  onDrawCell_(this, col, row, rect, state);
}

std::wstring TStringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= ColCount()) ListIndexError(col);
  if (row < 0 || row >= RowCount()) ListIndexError(row);
  const auto found = cells_.find({col, row});
  return found == cells_.end() ? std::wstring() : found->second;
}

void TStringGrid::SetCells(int col, int row, const std::wstring& text) {
  if (col < 0 || col >= ColCount()) ListIndexError(col);
  if (row < 0 || row >= RowCount()) ListIndexError(row);
  // Empty text removes the entry, so the map holds only cells with text. Shrinking the grid leaves
  // entries outside it in the map, and they are drawn again if the grid grows back.
  if (text.empty())
    cells_.erase({col, row});
  else
    cells_[{col, row}] = text;
  Invalidate();
}

void TStringGrid::DrawCell(int col, int row, const RECT& rect, TGridDrawState state) {
  // The event runs first, so the stored text is written over whatever its handler drew.
  TDrawGrid::DrawCell(col, row, rect, state);
  const auto found = cells_.find({col, row});
  if (found == cells_.end()) return;
  // bsClear leaves the painted background behind the text, which starts 2 pixels in from the
  // cell's top-left corner within the cell's rectangle.
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->TextRect(rect, rect.left + 2, rect.top + 2, found->second);
}

}  // namespace vcl
