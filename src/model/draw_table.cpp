/*
 * Keeps a fixed grid of cells in one row-major vector, together with a width for each column and a
 * cursor position. Each cell holds its text, its font height and whether it is centred. Every
 * setter first checks its position against the layout's row and column counts and drops what falls
 * outside, and every getter gives the empty text, 0 or false there. Observers hear of text changes
 * cell by cell, of cursor moves, and of any width, font or centring change as one presentation
 * notice. Each notice goes out over a copy of the observer list.
 */
#include "model/draw_table.h"

#include <algorithm>

namespace yanchuan {

namespace {

// Reads outside the grid return a reference to this, and it lives as long as the program.
const Text kNoText;

} // namespace

// Cells start with empty text, font height 0 and no centring, and every column starts at the
// layout's default width. The layout is held by reference, so it must outlive the table.
DrawTable::DrawTable(const DrawTableLayout& layout)
    : m_layout(layout)
    , m_cells(static_cast<std::size_t>(layout.rows * layout.columns))
    , m_columnWidths(static_cast<std::size_t>(layout.columns), layout.defaultColumnWidth)
{ }

bool DrawTable::Contains(Int row, Int column) const
{
    return row >= 0 && column >= 0 && row < RowCount() && column < ColumnCount();
}

std::size_t DrawTable::IndexOf(Int row, Int column) const
{
    // Row-major order: with 7 columns, cell (2, 3) is at 2 * 7 + 3 = 17. This is only called after
    // Contains or ClipRectangle, so the index is in range.
    return static_cast<std::size_t>(row * ColumnCount() + column);
}

void DrawTable::SetCellText(Int row, Int column, std::string_view text)
{
    if (!Contains(row, column)) {
        return;
    }
    Text& cell = m_cells[IndexOf(row, column)].text;
    // Writing the text a cell already holds tells no observer.
    if (cell == text) {
        return;
    }
    cell.assign(text);
    // Copied: an observer may add or remove observers while it is told.
    for (DrawTableObserver* observer : std::vector(m_observers)) {
        // Layout sizes are int, so any position that passed Contains fits in int.
        observer->CellTextChanged(static_cast<int>(row), static_cast<int>(column));
    }
}

const Text& DrawTable::CellText(Int row, Int column) const
{
    return Contains(row, column) ? m_cells[IndexOf(row, column)].text : kNoText;
}

void DrawTable::SetCursor(Int row, Int column)
{
    if (!Contains(row, column)) {
        return;
    }
    // A cell of the header row or number column lifts the cursor into the data area: SetCursor(0,
    // 0) puts it on (1, 1). Observers are told even when the cursor stays where it was.
    m_cursorRow = std::max<Int>(row, 1);
    m_cursorColumn = std::max<Int>(column, 1);
    for (DrawTableObserver* observer : std::vector(m_observers)) {
        observer->CursorChanged();
    }
}

void DrawTable::SetColumnWidth(Int column, int width)
{
    if (column < 0 || column >= ColumnCount()) {
        return;
    }
    m_columnWidths[static_cast<std::size_t>(column)] = width;
    NotifyPresentation();
}

bool DrawTable::ClipRectangle(Int firstRow, Int firstColumn, Int& lastRow, Int& lastColumn) const
{
    // Only the last row and column are cut. A first row past the table leaves last below first,
    // and a negative first fails. Example: asking for rows 1 to 11 of a 7-row table gives rows 1
    // to 6.
    lastRow = std::min(lastRow, RowCount() - 1);
    lastColumn = std::min(lastColumn, ColumnCount() - 1);
    return firstRow >= 0 && firstColumn >= 0 && lastRow >= firstRow && lastColumn >= firstColumn;
}

void DrawTable::SetFontHeight(Int firstRow, Int firstColumn, Int lastRow, Int lastColumn, int height)
{
    if (!ClipRectangle(firstRow, firstColumn, lastRow, lastColumn)) {
        return;
    }
    for (Int r = firstRow; r <= lastRow; ++r) {
        for (Int c = firstColumn; c <= lastColumn; ++c) {
            m_cells[IndexOf(r, c)].fontHeight = height;
        }
    }
    NotifyPresentation();
}

void DrawTable::CentreCells(Int firstRow, Int firstColumn, Int lastRow, Int lastColumn)
{
    if (!ClipRectangle(firstRow, firstColumn, lastRow, lastColumn)) {
        return;
    }
    for (Int r = firstRow; r <= lastRow; ++r) {
        for (Int c = firstColumn; c <= lastColumn; ++c) {
            m_cells[IndexOf(r, c)].centred = true;
        }
    }
    NotifyPresentation();
}

int DrawTable::ColumnWidth(Int column) const
{
    // An out-of-range column reads as width 0.
    return column >= 0 && column < ColumnCount() ? m_columnWidths[static_cast<std::size_t>(column)] : 0;
}

int DrawTable::FontHeight(Int row, Int column) const
{
    return Contains(row, column) ? m_cells[IndexOf(row, column)].fontHeight : 0;
}

bool DrawTable::IsCentred(Int row, Int column) const
{
    return Contains(row, column) && m_cells[IndexOf(row, column)].centred;
}

void DrawTable::AddObserver(DrawTableObserver* observer) { m_observers.push_back(observer); }

// Every entry of this observer is removed, even if it was added more than once.
void DrawTable::RemoveObserver(DrawTableObserver* observer) { std::erase(m_observers, observer); }

void DrawTable::NotifyPresentation()
{
    for (DrawTableObserver* observer : std::vector(m_observers)) {
        observer->PresentationChanged();
    }
}

} // namespace yanchuan
