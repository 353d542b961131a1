/*
 * Shows a DrawTableModel with Qt's headers hidden and its sizes taken from the model, stretched
 * when the widget has room beyond its minimum. The model's presentationChanged and any resize
 * re-read the sizes, and cursorMoved makes the cursor cell current and scrolls to it. Clicks are
 * tracked by hand: a left press remembers its cell, a release on that same cell emits cellClicked,
 * and nothing is ever selected or edited.
 */
#include "window/draw_grid.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <utility>

namespace yanchuan {

DrawGrid::DrawGrid(DrawTableModel& model, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
{
    setModel(&m_model);
    // The table's own row 0 and column 0 are the headers.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Only the program moves the cursor cell; the user's click goes to the desk.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: #C9CED6; background: white; }"));

    connect(&m_model, &DrawTableModel::presentationChanged, this, &DrawGrid::ReadPresentation);
    connect(&m_model, &DrawTableModel::cursorMoved, this, &DrawGrid::FollowCursor);
    ReadPresentation();
    FollowCursor();
}

void DrawGrid::ReadPresentation()
{
    // Until its place gives it a minimum, the grid is at the table's own sizes.
    const QSize room = minimumSize().isEmpty() ? QSize(0, 0) : (size() - minimumSize()).expandedTo(QSize(0, 0));
    int tableWidth = 0;
    for (int c = 0; c < m_model.columnCount(); ++c) {
        tableWidth += m_model.ColumnWidth(c);
    }
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const int width = m_model.ColumnWidth(c);
        // Each column takes room in proportion to its width: widths 40 and 20 with 60 spare become
        // 80 and 40. Integer division can leave a few pixels unshared.
        setColumnWidth(c, tableWidth > 0 ? width + room.width() * width / tableWidth : width);
    }
    const int rows = m_model.rowCount();
    for (int r = 0; r < rows; ++r) {
        // Rows share the spare height equally; with no rows the loop never runs, so rows is never
        // a zero divisor.
        setRowHeight(r, m_model.RowHeight() + room.height() / rows);
    }
}

void DrawGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    ReadPresentation();
}

void DrawGrid::FollowCursor()
{
    const QModelIndex cursor = m_model.CursorIndex();
    if (!cursor.isValid()) {
        return;
    }
    selectionModel()->setCurrentIndex(cursor, QItemSelectionModel::NoUpdate);
    scrollTo(cursor);
}

void DrawGrid::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : QModelIndex();
}

void DrawGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex released = indexAt(event->position().toPoint());
    const QModelIndex pressed = std::exchange(m_pressed, QModelIndex());
    if (event->button() == Qt::LeftButton && released.isValid() && released == pressed) {
        emit cellClicked(released.row(), released.column());
    }
}

void DrawGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a click of its own.
    mousePressEvent(event);
}

} // namespace yanchuan
