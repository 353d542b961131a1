#pragma once

#include "base/lottery.h"
#include "history/draw_rules.h"
#include "history/trend.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <vector>

// The item models of the statistics window's two tables.
namespace yanchuan {

// The positions' names: 万千百十个, or 1 to 10 for Pk10's places.
QString PositionName(LotteryKind kind, std::size_t position);

// The trend chart: one row a draw, oldest first, so the newest is at the
// bottom; column 0 the period, then one band a position with a column a
// number. The drawn number's cell shows it on its band's colour; the others
// show, faintly, the draws since the number last came at the position.
class TrendModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TrendModel(QObject* parent = nullptr);

    void SetDraws(LotteryKind kind, std::vector<HistoryDraw> inPeriodOrder);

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
