/*
 * Holds the item models behind the statistics window's trend chart and its two omission tables,
 * along with the position and gap label helpers that both the models and the window use.
 * TrendModel::SetDraws does all of its work up front. It interleaves gap rows with draw rows,
 * stores each row's period text, and computes an omission grid, so data() only has to look up
 * values. OmissionModel keeps one figure per position and number, chosen once at construction, and
 * shades each cell against the largest value in the table. Both models reset themselves completely
 * on every update.
 */
#include "window/statistics_models.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QFont>

#include <algorithm>
#include <array>

namespace yanchuan {

namespace {

// The bands' colours by turns, and their faint tints for the cells between.
constexpr std::array<QRgb, 2> kBandColours = {0xC0392B, 0x2E86C1};
constexpr std::array<QRgb, 2> kBandTints = {0xFBEEEC, 0xEBF4FA};
// A gap's row: grey, apart from both bands' colours.
constexpr QRgb kGapShade = 0xD5D8DC;
constexpr QRgb kGapText = 0x424949;

} // namespace

// Pk10 numbers its places from 1. Other kinds take one of the five names by index, and any
// position past the fifth gets an empty string.
QString PositionName(LotteryKind kind, std::size_t position)
{
    if (kind == LotteryKind::Pk10) {
        return QString::number(position + 1);
    }
    static const std::array<QString, 5> names = {
        QStringLiteral("万"), QStringLiteral("千"), QStringLiteral("百"), QStringLiteral("十"), QStringLiteral("个")};
    return position < names.size() ? names[position] : QString();
}

// Both strings use the window's translation context, so one translation file covers them. A single
// missing draw names only its first period; a longer gap names its first and last periods.
QString GapText(LotteryKind kind, const DrawGap& gap)
{
    const QString first = QString::fromStdString(PeriodText(kind, gap.first));
    if (gap.missing == 1) {
        return QCoreApplication::translate("yanchuan::StatisticsWindow", "missing 1 draw: %1").arg(first);
    }
    return QCoreApplication::translate("yanchuan::StatisticsWindow", "missing %1 draws: %2 to %3")
        .arg(gap.missing)
        .arg(first, QString::fromStdString(PeriodText(kind, gap.last)));
}

TrendModel::TrendModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

// The draws arrive oldest first, and the gaps come in the same order. Example: draws 10, 11 and 15
// with a gap of 12 to 14 give m_rows {0, 1, -1, 2}, m_gapRows {2}, and the gap's text as the third
// period. Gaps are taken in order, at most one before each draw.
void TrendModel::SetDraws(LotteryKind kind, std::vector<HistoryDraw> draws, std::vector<DrawGap> gaps)
{
    beginResetModel();
    m_kind = kind;
    m_numbers = NumbersOf(kind);
    m_positions = NumberCount(kind);
    m_draws = std::move(draws);
    m_gaps = std::move(gaps);
    m_periods.clear();
    m_periods.reserve(m_draws.size() + m_gaps.size());
    m_rows.clear();
    m_rows.reserve(m_draws.size() + m_gaps.size());
    m_gapRows.clear();
    std::size_t nextGap = 0;
    for (std::size_t i = 0; i < m_draws.size(); ++i) {
        // A gap stands before the first draw after it.
        if (nextGap < m_gaps.size() && m_gaps[nextGap].first < m_draws[i].key) {
            m_gapRows.push_back(static_cast<int>(m_rows.size()));
            // The encoding -1 - index maps gap 0 to -1 and gap 1 to -2, which leaves every value
            // of 0 and above for draw indices.
            m_rows.push_back(-1 - static_cast<std::int64_t>(nextGap));
            m_periods.push_back(GapText(kind, m_gaps[nextGap]));
            ++nextGap;
        }
        m_rows.push_back(static_cast<std::int64_t>(i));
        m_periods.push_back(QString::fromStdString(PeriodText(kind, m_draws[i].key)));
    }
    // The grid covers only draw rows, not gap rows. With 5 positions of 10 numbers each, every
    // draw has 50 counters.
    const std::size_t width = m_positions * static_cast<std::size_t>(m_numbers.count);
    m_omission.assign(m_draws.size() * width, 0);
    // Each counter carries from one draw to the next. It resets to 0 on the draw where its number
    // came and otherwise grows by one. Because gap rows never enter this loop, an omission counts
    // stored draws only. Example: a number that comes at rows 0 and 3 reads 0, 1, 2, 0.
    std::vector<std::uint16_t> running(width, 0);
    for (std::size_t row = 0; row < m_draws.size(); ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            // Column 23, with 10 numbers starting at 0, decodes to position 2 and number 3.
            const std::size_t position = column / static_cast<std::size_t>(m_numbers.count);
            const int number = m_numbers.first + static_cast<int>(column % static_cast<std::size_t>(m_numbers.count));
            running[column]
                = m_draws[row].numbers[position] == number ? 0 : static_cast<std::uint16_t>(running[column] + 1);
            m_omission[row * width + column] = running[column];
        }
    }
    endResetModel();
}

int TrendModel::rowCount(const QModelIndex& parent) const
{
    // The row count includes the gap rows, so it equals the number of draws plus the number of
    // gaps that were placed.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TrendModel::columnCount(const QModelIndex& parent) const
{
    // The extra 1 is the period column at index 0.
    return parent.isValid() ? 0 : 1 + static_cast<int>(m_positions) * m_numbers.count;
}

// This is the inverse of the decoding in data(): position 2 and number 3, with 10 numbers from 0,
// gives 1 + 20 + 3 = 24.
int TrendModel::ColumnOf(std::size_t position, int number) const
{
    return 1 + static_cast<int>(position) * m_numbers.count + (number - m_numbers.first);
}

QVariant TrendModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    // The view row is mapped through m_rows, because gap rows shift every later draw down by one.
    const std::int64_t shown = m_rows[static_cast<std::size_t>(index.row())];
    if (shown < 0) {
        const DrawGap& gap = m_gaps[static_cast<std::size_t>(-1 - shown)];
        switch (role) {
        case Qt::DisplayRole:
            // Only column 0 carries the gap's text. The window spans the row across all columns,
            // so that text shows across the whole chart.
            return index.column() == 0 ? m_periods[static_cast<std::size_t>(index.row())] : QVariant();
        case Qt::BackgroundRole:
            return QBrush(QColor(kGapShade));
        case Qt::ForegroundRole:
            return QBrush(QColor(kGapText));
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case kGapRole:
            return static_cast<qlonglong>(gap.missing);
        default:
            return {};
        }
    }
    // From this point, `row` indexes m_draws and m_omission, not the view.
    const auto row = static_cast<std::size_t>(shown);
    if (index.column() == 0) {
        if (role == Qt::DisplayRole) {
            return m_periods[static_cast<std::size_t>(index.row())];
        }
        if (role == Qt::TextAlignmentRole) {
            return int(Qt::AlignCenter);
        }
        return {};
    }
    // Subtracting 1 skips the period column before decoding the position and number.
    const auto column = static_cast<std::size_t>(index.column() - 1);
    const std::size_t position = column / static_cast<std::size_t>(m_numbers.count);
    const int number = m_numbers.first + static_cast<int>(column % static_cast<std::size_t>(m_numbers.count));
    const bool drawn = m_draws[row].numbers[position] == number;
    switch (role) {
    case Qt::DisplayRole: {
        // The drawn number's cell shows the number itself. Every other cell shows its count of
        // draws since that number last came.
        if (drawn) {
            return QString::number(number);
        }
        const std::size_t width = m_positions * static_cast<std::size_t>(m_numbers.count);
        return QString::number(m_omission[row * width + column]);
    }
    case Qt::BackgroundRole:
        // Bands alternate between two colours by the parity of the position, so neighbouring bands
        // stay apart.
        return QBrush(QColor(drawn ? kBandColours[position % 2] : kBandTints[position % 2]));
    case Qt::ForegroundRole:
        return QBrush(drawn ? QColor(Qt::white) : QColor(0xB0, 0xB0, 0xB0));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    // Qt::UserRole answers whether the cell is the drawn one, for anything that needs that fact
    // without reading colours.
    case Qt::UserRole:
        return drawn;
    default:
        return {};
    }
}

// The vertical header and any role other than display go to the base class. Each horizontal header
// has two lines: the band's name, shown only above its first column, and the number below it.
QVariant TrendModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section == 0) {
        return QStringLiteral("期号");
    }
    const auto column = static_cast<std::size_t>(section - 1);
    const std::size_t position = column / static_cast<std::size_t>(m_numbers.count);
    const int offset = static_cast<int>(column % static_cast<std::size_t>(m_numbers.count));
    // The band's name over its first column.
    return QString((offset == 0 ? PositionName(m_kind, position) : QString()) + QStringLiteral("\n")
        + QString::number(m_numbers.first + offset));
}

// The figure is fixed when the model is built. The window creates one model for each figure.
OmissionModel::OmissionModel(Figure figure, QObject* parent)
    : QAbstractTableModel(parent)
    , m_figure(figure)
{ }

// Each position's vector is copied whole. m_largest is taken over the whole table, not per row, so
// shades can be compared across positions. If every value is zero, it stays 0.
void OmissionModel::SetStatistics(const DrawStatistics& statistics)
{
    beginResetModel();
    m_kind = statistics.kind;
    m_numbers = NumbersOf(statistics.kind);
    m_values.clear();
    m_largest = 0;
    for (const PositionStatistics& position : statistics.positions) {
        m_values.push_back(m_figure == Figure::Current ? position.omission : position.longestGap);
        for (const std::int64_t value : m_values.back()) {
            m_largest = std::max(m_largest, value);
        }
    }
    endResetModel();
}

int OmissionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_values.size());
}

int OmissionModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_numbers.count; }

QVariant OmissionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const std::vector<std::int64_t>& row = m_values[static_cast<std::size_t>(index.row())];
    const std::int64_t value = row[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(value);
    case Qt::EditRole:
        return static_cast<qlonglong>(value);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole: {
        // The alpha is 0.85 times the share squared. For a value of 10 against a largest of 20,
        // the share is 0.5 and the alpha is 0.2125, while the table's largest value gets 0.85.
        // When m_largest is 0, every cell is transparent.
        const double share = m_largest > 0 ? static_cast<double>(value) / static_cast<double>(m_largest) : 0.0;
        QColor shade(0xE6, 0x7E, 0x22);
        shade.setAlphaF(static_cast<float>(0.85 * share * share));
        return QBrush(shade);
    }
    case Qt::FontRole:
        // A cell is bold when its value is positive and equals its row's maximum, so ties are all
        // bold and an all-zero row has no bold cells.
        if (value > 0 && value == *std::max_element(row.begin(), row.end())) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant OmissionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal headers show the numbers from the span's first number, and vertical headers show
    // the position names.
    if (role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (orientation == Qt::Horizontal) {
        return QString::number(m_numbers.first + section);
    }
    return PositionName(m_kind, static_cast<std::size_t>(section));
}

} // namespace yanchuan
