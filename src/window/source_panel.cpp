/*
 * Shows a table with one row per results source, filled from the desk's alert watch and its hosts.
 * Refresh replaces every cell of every row. The constructor runs Refresh once, and each show runs
 * it again. While the dialog is shown, a one-second timer keeps calling it; hiding the dialog
 * stops the timer.
 */
#include "window/source_panel.h"

#include "window/status_texts.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace yanchuan {

namespace {

// The order of the header labels set in the constructor; kColumns counts the columns.
enum Column { kService, kHost, kState, kLastSuccess, kFailures, kLastError, kLatency, kColumns };

QString TimeText(const DateTime& t) { return QString::fromStdString(DateTimeText(t)); }

} // namespace

SourcePanel::SourcePanel(const Desk& desk, QWidget* parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_table(new QTableWidget(static_cast<int>(kAllSources.size()), kColumns, this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("source_panel"));
    setWindowTitle(tr("Results sources' state"));
    m_table->setObjectName(QStringLiteral("source_table"));
    m_table->setHorizontalHeaderLabels({tr("Service"), tr("Host"), tr("State"), tr("Last success"),
        tr("Failures in a row"), tr("Last error"), tr("Last fetches (ms)")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    resize(900, 220);
    connect(m_timer, &QTimer::timeout, this, &SourcePanel::Refresh);
    Refresh();
}

void SourcePanel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Refresh();
    // The timer runs only while the panel is visible, so a hidden panel costs nothing.
    m_timer->start(1000);
}

void SourcePanel::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QDialog::hideEvent(event);
}

void SourcePanel::Refresh()
{
    const AlertWatch& alerts = m_desk.Alerts();
    for (const SourceId source : kAllSources) {
        // The row is the source's numeric value; the table was made with as many rows as
        // kAllSources has entries.
        const int row = static_cast<int>(source);
        const SourceState& state = alerts.Source(source);
        // Each call puts a new item in the cell, and the table frees the one it replaces. The
        // tooltip is `tip`, or the cell's own text when no tip is given.
        const auto set = [&](int column, const QString& text, const QString& tip = {}) {
            auto* item = new QTableWidgetItem(text);
            item->setToolTip(PlainToolTip(tip.isEmpty() ? text : tip));
            m_table->setItem(row, column, item);
        };
        set(kService, StatusTexts::SourceName(source));
        set(kHost, QString::fromStdString(m_desk.GetSources().Host(source)));
        QString stateText = tr("not fetched yet");
        // A failing record in the alert watch wins. Otherwise, once an outcome exists, the
        // failures in a row choose between "last fetch failed" and "answering". With neither, the
        // source shows "not fetched yet".
        if (alerts.Failing(source)) {
            stateText = tr("failing since %1").arg(TimeText(alerts.Failing(source)->since));
        } else if (state.lastOutcome) {
            stateText = state.failuresInARow > 0 ? tr("last fetch failed") : tr("answering");
        }
        set(kState, stateText);
        set(kLastSuccess, state.lastSuccess ? TimeText(*state.lastSuccess) : tr("never"));
        set(kFailures, QString::number(state.failuresInARow));
        // The last error stays shown after a success, until the next one.
        QString problem;
        QString raw;
        // The cell shows the problem in the user's words, and its tooltip shows the raw outcome
        // with the URL it was fetched from.
        if (state.lastFailure) {
            problem = StatusTexts::Problem(*state.lastFailure);
            raw = StatusTexts::Outcome(*state.lastFailure) + QLatin1Char('\n')
                + QString::fromStdString(state.lastFailure->url);
        }
        set(kLastError, problem.isEmpty() ? tr("none") : problem, raw);
        QStringList latencies;
        // Each stored latency's count is listed, for example "120, 95"; with none, the cell shows
        // "-".
        for (const auto latency : state.latencies) {
            latencies << QString::number(latency.count());
        }
        set(kLatency, latencies.isEmpty() ? QStringLiteral("-") : latencies.join(QStringLiteral(", ")));
    }
}

} // namespace yanchuan
