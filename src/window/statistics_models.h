#pragma once

#include "base/lottery.h"
#include "history/draw_gaps.h"
#include "history/trend.h"
#include "model/draw_rules.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <vector>

// The item models of the statistics window's two tables.
namespace yanchuan {

// The positions' names: 万千百十个, or 1 to 10 for Pk10's places.
QString PositionName(LotteryKind kind, std::size_t position);

// "missing 3 draws: 20261212-0457 to 20261212-0459", or "missing 1 draw: ...".
QString GapText(LotteryKind kind, const DrawGap& gap);

// The trend chart: one row a draw, oldest first, so the newest is at the
// bottom; column 0 the period, then one band a position with a column a
// number. The drawn number's cell shows it on its band's colour; the others
// show, faintly, the stored draws since the number last came at the position.
// Where periods are missing between two draws, a grey row between them says
// how many (its cells answer kGapRole with the count), so that the chart does
// not run across them as if the draws were consecutive.
class TrendModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kGapRole = Qt::UserRole + 1;

    explicit TrendModel(QObject* parent = nullptr);

    // The gaps are those among the draws, oldest first.
    void SetDraws(LotteryKind kind, std::vector<HistoryDraw> inPeriodOrder, std::vector<DrawGap> gaps);
    // The rows that stand for gaps, for the view to span across.
    const std::vector<int>& GapRows() const { return m_gapRows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The column of a position's number, for a test or a view.
    int ColumnOf(std::size_t position, int number) const;

private:
    LotteryKind m_kind = LotteryKind::IndoOne;
    NumberSpan m_numbers;
    std::size_t m_positions = 5;
    std::vector<HistoryDraw> m_draws;
    std::vector<DrawGap> m_gaps;
    // What each row shows: a draw's index in m_draws, or -1 - a gap's index in m_gaps.
    std::vector<std::int64_t> m_rows;
    std::vector<int> m_gapRows;
    std::vector<QString> m_periods;
    // The omission at each row and band column, row by row.
    std::vector<std::uint16_t> m_omission;
};

// Omission per position (rows) and number (columns): the current one or the
// longest gap. The larger a cell against the table's largest, the deeper its
// shade; each position's largest is bold.
class OmissionModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Figure { Current, Longest };
    explicit OmissionModel(Figure figure, QObject* parent = nullptr);

    void SetStatistics(const DrawStatistics& statistics);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Figure m_figure;
    LotteryKind m_kind = LotteryKind::IndoOne;
    NumberSpan m_numbers;
    std::vector<std::vector<std::int64_t>> m_values; // [position][number]
    std::int64_t m_largest = 0;
};

} // namespace yanchuan
