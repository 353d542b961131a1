/*
 * A Qt Test suite that drives the main window and its statistics window over fixture pages and a
 * seeded history store, and checks that every figure the window shows matches what the core
 * computes from the same draws. Before each test, init seeds an in-memory store with 400 IndoOne
 * and 400 Pk10 draws plus one forecast, and wraps the store in a StatisticsRig that holds the desk
 * and the main window. The tests open the statistics window, wait with QTRY until a report is
 * shown and Busy() is false, and then compare it with Expected through ExpectShown. Tests that
 * need other data reset m_rig first and build a new rig over their own store. QSettings is pointed
 * at a fresh temporary directory for each test, so a remembered range or tab never carries over.
 */
#include "codec/gbk_codec.h"
#include "history/csv.h"
#include "history/randomness.h"
#include "history/statistics.h"
#include "history/statistics_report.h"
#include "support/temp_dir.h"
#include "window/fonts.h"
#include "window/statistics_models.h"
#include "window/statistics_window.h"
#include "window/window_controls.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>

#include <memory>

namespace yanchuan {
namespace {

using testing::FixtureFetch;
using testing::TempDir;

// Draws of the lottery from the period `first` on, their numbers spread by a
// fixed rule: Pk10's are a rotation of 1 to 10.
std::vector<std::vector<std::string>> SeededRows(LotteryKind kind, PeriodKey first, int count)
{
    // Builds `count` rows of text cells, one for each consecutive period from `first`. Only the
    // period keys depend on `first`, so two calls with the same kind and count give the same
    // numbers.
    std::vector<std::vector<std::string>> rows;
    PeriodKey key = first;
    // The generator restarts from the same seed on every call, so the rows are reproducible from
    // run to run.
    std::uint32_t state = 12345;
    for (int i = 0; i < count; ++i) {
        HistoryDraw draw;
        draw.key = key;
        for (std::size_t p = 0; p < NumberCount(kind); ++p) {
            // A linear congruential step that runs for every position, Pk10 included, even though
            // Pk10 ignores its result.
            state = state * 1103515245U + 12345U;
            // For Pk10, row 0 reads 1..10 and row 1 reads 2..10 then 1. Every other kind takes
            // digits 0 to 9 from the generator's high bits.
            draw.numbers[p] = kind == LotteryKind::Pk10
                ? static_cast<std::uint8_t>((p + static_cast<std::size_t>(i)) % 10 + 1)
                : static_cast<std::uint8_t>((state >> 16) % 10);
        }
        if (kind == LotteryKind::Chongqing) {
            draw.kept = "12:00";
        }
        // DrawCells turns the draw into the cells that WellFormedDraws later takes back. Cell 0
        // carries the period text that init parses with PeriodKeyOf.
        rows.push_back(DrawCells(kind, draw));
        // Keys are advanced with NextPeriod, so a single call never leaves a gap. Gaps only arise
        // between separate calls.
        key = NextPeriod(kind, key);
    }
    return rows;
}

// The window over the fixture pages and a history the test seeds: in memory,
// or in a file, which the statistics read on their worker thread.
class StatisticsRig {
public:
    // Members are built in declaration order, so the events pump, the clock and the store all
    // exist before m_desk takes references to them, and m_desk exists before m_window. They are
    // destroyed in reverse order, so the window goes first.
    StatisticsRig(PageFetch& fetch, HistoryStore store)
        : m_store(std::move(store))
        , m_desk(fetch, m_clock, m_events, {DefaultSources(), kWatchedPendingPause, &m_store})
        , m_window(m_desk)
    {
        // The window is shown first, and only then is the desk told that it exists.
        m_window.show();
        m_desk.OnMainWindowCreated();
    }

    // This is the same store the desk reads, so anything a test records here, or computes for
    // Expected, is the data the window sees.
    HistoryStore& Store() { return m_store; }
    Desk& TheDesk() { return m_desk; }
    MainWindow& Window() { return m_window; }

private:
    QtEventPump m_events;
    FixedClock m_clock;
    HistoryStore m_store;
    Desk m_desk;
    MainWindow m_window;
};

// Selects the lottery's page by setting the main tab widget to IndexOf(kind). An open statistics
// window follows this selection, as followsThePage checks.
void ShowPage(StatisticsRig& rig, LotteryKind kind)
{
    rig.Window()
        .findChild<QTabWidget*>(QStringLiteral("高级选择夹1"))
        ->setCurrentIndex(static_cast<int>(IndexOf(kind)));
}

// Clicks the read button whose object name comes from the page spec. The read fetches through the
// fixture pages and stores newer draws than the seeded ones.
void ClickRead(StatisticsRig& rig, LotteryKind kind)
{
    QTest::mouseClick(
        rig.Window().findChild<QPushButton*>(QString::fromUtf8(PageSpecOf(kind).readName)), Qt::LeftButton);
}

// What the core says of the lottery's stored draws.
StatisticsReport Expected(HistoryStore& store, LotteryKind kind, std::int64_t range)
{
    std::vector<HistoryDraw> all = store.InPeriodOrder(kind).Value();
    StatisticsReport expected;
    expected.kind = kind;
    // The min keeps the subtraction below from running past the start when fewer draws are stored
    // than the range asks for.
    const std::size_t shown = std::min<std::size_t>(all.size(), static_cast<std::size_t>(range));
    expected.shown.assign(all.end() - static_cast<std::ptrdiff_t>(shown), all.end());
    // Gaps and statistics cover only the shown draws, while the backtest covers the whole history.
    // The randomness figures are not computed here, so ExpectShown never compares them.
    expected.gaps = GapsAmong(kind, expected.shown);
    expected.statistics = ComputeStatistics(kind, expected.shown);
    expected.backtest = Backtest(kind, all);
    expected.forecasts = store.Tally(kind).Value();
    return expected;
}

class StatisticsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fonts::SetUpFonts(); }

    void init()
    {
        // Each test gets fresh fixture pages, so reads in one test cannot use up pages for
        // another.
        m_fetch = FixtureFetch();
        // Each test starts from no remembered range or tab.
        m_settings = std::make_unique<TempDir>();
        QSettings::setPath(
            QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(m_settings->Path().string()));
        // Rows are recorded before the rig exists, so the window's first report already sees all
        // 400 draws of each kind.
        HistoryStore store = std::move(HistoryStore::OpenInMemory().Value());
        for (const LotteryKind kind : {LotteryKind::IndoOne, LotteryKind::Pk10}) {
            // 400 draws is more than any range the tests pick, so ranges 30, 100 and 300 each show
            // exactly that many draws.
            const auto rows = SeededRows(kind, kind == LotteryKind::Pk10 ? 700000 : 202603100001, 400);
            if (kind == LotteryKind::IndoOne) {
                // A forecast for the newest draw, made before it was read, that
                // kills a digit absent from its last two: held.
                const std::vector<std::string>& newest = rows.back();
                // kill starts at 0 and steps past the values of cells 4 and 5, so it ends at 0, 1
                // or 2. For example, cells "0" and "1" give 2.
                Int kill = 0;
                while (std::to_string(kill) == newest[4] || std::to_string(kill) == newest[5]) {
                    ++kill;
                }
                const PeriodKey target = PeriodKeyOf(kind, newest[0]).value();
                // The forecast targets the newest period and is made from the one before it. It is
                // the ledger entry later shown as "held 1 of 1".
                QVERIFY(store.RecordForecast(kind, {"2026-03-11 10:00:00", target - 1, {target}, kill, "line"}).Ok());
            }
            QVERIFY(store.Record(kind, WellFormedDraws(kind, rows)).Ok());
        }
        // The store is moved into the rig. From here on, tests reach it only through Store().
        m_rig = std::make_unique<StatisticsRig>(m_fetch, std::move(store));
        // Waiting until the window is exposed gives the widgets their real geometry before any
        // test measures or clicks them.
        QVERIFY(QTest::qWaitForWindowExposed(&m_rig->Window()));
    }
    void cleanup()
    {
        // The rig is destroyed before the settings directory, so anything the windows write to
        // QSettings while closing still lands in a directory that exists.
        m_rig.reset();
        m_settings.reset();
    }

    // The statistics window is created only when first asked for. After that, closing it hides it,
    // and Ctrl+H brings back the same object.
    void opensFromTheMenuActionAndFromCtrlH()
    {
        ShowPage(*m_rig, LotteryKind::IndoOne);
        auto* action = m_rig->Window().findChild<QAction*>(QStringLiteral("action_statistics"));
        QVERIFY(action != nullptr);
        QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
        QCOMPARE(m_rig->Window().Statistics(), nullptr);
        action->trigger();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        QVERIFY(statistics != nullptr);
        QVERIFY(statistics->isVisible());
        QCOMPARE(statistics->windowTitle(), QStringLiteral("统计 — 印尼分分彩"));
        // The report arrives after the window opens, so the test polls for it instead of reading
        // it at once.
        QTRY_VERIFY(statistics->Shown().has_value());

        statistics->close();
        QVERIFY(!statistics->isVisible());
        // The main window must be active again for the Ctrl+H key click to reach its shortcut.
        m_rig->Window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_rig->Window()));
        QTest::keyClick(&m_rig->Window(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(m_rig->Window().Statistics(), statistics);
        QVERIFY(statistics->isVisible());
    }

    void followsThePage()
    {
        ShowPage(*m_rig, LotteryKind::IndoOne);
        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        QTRY_VERIFY(statistics->Shown().has_value());
        QCOMPARE(statistics->Shown()->kind, LotteryKind::IndoOne);

        // Switching the main page retargets the open window straight away, including its kind and
        // title. The new report follows later, which is why the check below uses QTRY_COMPARE.
        ShowPage(*m_rig, LotteryKind::Pk10);
        QCOMPARE(statistics->Kind(), LotteryKind::Pk10);
        QCOMPARE(statistics->windowTitle(), QStringLiteral("统计 — 北京赛车PK拾"));
        QTRY_COMPARE(statistics->Shown()->kind, LotteryKind::Pk10);
        auto* trend = statistics->findChild<QTableView*>(QStringLiteral("statistics_trend"));
        // One period column plus 10 places of 10 numbers gives 101 columns. The 100 rows are the
        // default range, with no gap rows because Pk10 was seeded in one call.
        QCOMPARE(trend->model()->columnCount(), 1 + 10 * 10);
        QCOMPARE(trend->model()->rowCount(), 100);
    }

    void itsFiguresAreTheCoresForASeededHistory()
    {
        const LotteryKind kind = LotteryKind::IndoOne;
        ShowPage(*m_rig, kind);
        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        // Waiting for !Busy as well as a shown report avoids reading a report while a
        // recomputation is still running.
        QTRY_VERIFY(statistics->Shown().has_value() && !statistics->Busy());
        ExpectShown(*statistics, Expected(m_rig->Store(), kind, 100));
        QVERIFY(statistics->findChild<QLabel*>(QStringLiteral("statistics_forecasts"))
                    ->text()
                    .contains(QStringLiteral("held 1 of 1")));

        // Index 0 of the range box is the 30-draw range, which the wait below confirms through
        // Shown()->range.
        statistics->findChild<QComboBox*>(QStringLiteral("statistics_range"))->setCurrentIndex(0);
        QTRY_VERIFY(statistics->Shown()->range == 30 && !statistics->Busy());
        ExpectShown(*statistics, Expected(m_rig->Store(), kind, 30));
    }

    // The page's record line and the 战绩 tab give the forecast ledger's
    // figures, the ones the record command prints: one number for one fact,
    // with the rule's chance.
    void theRecordLineAndTheRecordTabAgree()
    {
        const LotteryKind kind = LotteryKind::IndoOne;
        ShowPage(*m_rig, kind);
        // Reading and then analysing leaves the ledger with two forecasts held or open, one more
        // than init recorded.
        ClickRead(*m_rig, kind);
        QTest::mouseClick(
            m_rig->Window().findChild<QPushButton*>(QString::fromUtf8(PageSpecOf(kind).analyseName)), Qt::LeftButton);
        const LedgerTally whole = m_rig->Store().Tally(kind).Value();
        QCOMPARE(whole.held + whole.open, 2);
        const QString record = m_rig->Window().findChild<QLabel*>(QStringLiteral("record_IndoOne"))->text();
        // The record line must contain the core's own DescribeAllTime text, converted from GBK, so
        // the page and the core cannot word the tally differently.
        QVERIFY2(record.contains(QString::fromStdString(GbkToUtf8(DescribeAllTime(whole)))), qPrintable(record));
        QVERIFY2(record.contains(QStringLiteral("(随机 81.0%)")), qPrintable(record));

        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        QTRY_VERIFY(statistics->Shown().has_value() && !statistics->Busy());
        const QString tab = statistics->findChild<QLabel*>(QStringLiteral("statistics_forecasts"))->text();
        // The tab uses Judged() as the denominator, not held plus open, so open forecasts are
        // listed apart from the held count.
        QVERIFY2(tab.contains(QStringLiteral("held %1 of %2").arg(whole.held).arg(whole.Judged())), qPrintable(tab));
        QVERIFY2(
            tab.contains(
                QStringLiteral("%1 open, %2 repeats and %3 late").arg(whole.open).arg(whole.repeats).arg(whole.late)),
            qPrintable(tab));
    }

    void updatesAfterARead()
    {
        const LotteryKind kind = LotteryKind::IndoOne;
        ShowPage(*m_rig, kind);
        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        QTRY_VERIFY(statistics->Shown().has_value() && !statistics->Busy());
        // This is the newest shown period before the read, kept so the test can confirm the read
        // really added a newer draw.
        const PeriodKey before = statistics->Shown()->shown.back().key;

        ClickRead(*m_rig, kind);
        const PeriodKey newest = m_rig->Store().Newest(kind, 1).Value().front().key;
        QVERIFY(newest > before);
        // The report is recomputed asynchronously after the read, so the test polls until the
        // newest shown draw is the newest stored one.
        QTRY_COMPARE(statistics->Shown()->shown.back().key, newest);
        ExpectShown(*statistics, Expected(m_rig->Store(), kind, 100));
    }

    // A history in a file is read on the worker thread, over its own connection.
    void aHistoryFileIsReadOnTheWorkerThread()
    {
        // The init rig and its in-memory store are dropped first, so only the file-backed store is
        // in use here.
        m_rig.reset();
        TempDir dir;
        const std::filesystem::path file = dir.Path() / "history.sqlite3";
        HistoryStore store = std::move(HistoryStore::Open(file).Value());
        // File() must report the path the store was opened with, since the statistics open that
        // file on their own connection.
        QCOMPARE(QString::fromStdString(store.File().string()), QString::fromStdString(file.string()));
        QVERIFY(store
                    .Record(LotteryKind::IndoOne,
                        WellFormedDraws(LotteryKind::IndoOne, SeededRows(LotteryKind::IndoOne, 202603100001, 500)))
                    .Ok());
        // Three forecasts of the next periods, drawn by the reads to come or not.
        PeriodKey from = store.Newest(LotteryKind::IndoOne, 1).Value().at(0).key;
        // The three forecasts are chained: each targets the period after the previous one, with
        // values 0, 1 and 2.
        for (Int value = 0; value < 3; ++value) {
            const PeriodKey next = NextPeriod(LotteryKind::IndoOne, from);
            QVERIFY(
                store.RecordForecast(LotteryKind::IndoOne, {"2026-03-11 10:00:00", from, {next}, value, "line"}).Ok());
            from = next;
        }
        m_rig = std::make_unique<StatisticsRig>(m_fetch, std::move(store));
        ShowPage(*m_rig, LotteryKind::IndoOne);
        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        // Right after opening, the report is still being computed on the worker thread, so Busy()
        // is already true before any wait.
        QVERIFY(statistics->Busy());
        QTRY_VERIFY(statistics->Shown().has_value() && !statistics->Busy());
        ExpectShown(*statistics, Expected(m_rig->Store(), LotteryKind::IndoOne, 100));

        ClickRead(*m_rig, LotteryKind::IndoOne);
        const PeriodKey newest = m_rig->Store().Newest(LotteryKind::IndoOne, 1).Value().front().key;
        QTRY_COMPARE(statistics->Shown()->shown.back().key, newest);
        QTRY_VERIFY(!statistics->Busy());
        ExpectShown(*statistics, Expected(m_rig->Store(), LotteryKind::IndoOne, 100));
        // The rig goes before `dir` leaves scope, so the store and its worker are gone before the
        // temporary directory is removed.
        m_rig.reset();
    }

    void exportsTheShownDrawsAndTheCharts()
    {
        const LotteryKind kind = LotteryKind::IndoOne;
        ShowPage(*m_rig, kind);
        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        QTRY_VERIFY(statistics->Shown().has_value() && !statistics->Busy());
        TempDir dir;
        const QString csv = QString::fromStdString((dir.Path() / "shown.csv").string());
        // The window's file must match, byte for byte, the core's ExportCsv of the shown draws,
        // with the same GBK-to-UTF-8 conversion.
        QVERIFY(statistics->ExportCsv(csv));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        const std::string expected
            = ExportCsv(kind, statistics->Shown()->shown, [](std::string_view gbk) { return GbkToUtf8(gbk); });
        QCOMPARE(written, QByteArray::fromStdString(expected));
        // That is one newline more than the 100 shown draws.
        QCOMPARE(written.count('\n'), 101);

        // Each tab's own picture, whichever tab is shown.
        auto* tabs = statistics->findChild<QTabWidget*>(QStringLiteral("statistics_tabs"));
        // Every tab is exported while tab 0 stays current. The size check and the check that no
        // picture repeats show that each export renders its own tab, not the visible one.
        tabs->setCurrentIndex(0);
        QList<QImage> pictures;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            const QString png = QString::fromStdString((dir.Path() / ("tab" + std::to_string(tab) + ".png")).string());
            QVERIFY(statistics->ExportTab(static_cast<StatisticsWindow::Tab>(tab), png));
            const QImage picture(png);
            QVERIFY(!picture.isNull());
            // The image is compared in device-independent pixels, so the check holds on high-DPI
            // screens.
            QCOMPARE(picture.size() / picture.devicePixelRatio(), tabs->widget(tab)->size());
            QVERIFY2(!pictures.contains(picture), qPrintable(tabs->tabText(tab)));
            pictures.append(picture);
        }
        // Exporting must not change which tab is shown.
        QCOMPARE(tabs->currentIndex(), 0);

        // Offered in the documents folder, named by the lottery, the tab and the date.
        tabs->setCurrentIndex(static_cast<int>(StatisticsWindow::Tab::Omission));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString date = QDate::currentDate().toString(Qt::ISODate);
        // The expected PNG name uses the text of tab 1, the tab just selected. The CSV name has no
        // tab part.
        QCOMPARE(statistics->SuggestedPath(QStringLiteral("png")),
            QDir(documents).filePath(QStringLiteral("印尼分分彩-%1-%2.png").arg(tabs->tabText(1), date)));
        QCOMPARE(statistics->SuggestedPath(QStringLiteral("csv")),
            QDir(documents).filePath(QStringLiteral("印尼分分彩-%1.csv").arg(date)));
    }

    void theTrendShowsEveryBandOfAFiveDigitLotteryAtTheDefaultSize()
    {
        ShowPage(*m_rig, LotteryKind::IndoOne);
        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        QVERIFY(QTest::qWaitForWindowExposed(statistics));
        QTRY_VERIFY(statistics->Shown().has_value() && !statistics->Busy());
        auto* trend = statistics->findChild<QTableView*>(QStringLiteral("statistics_trend"));
        QTRY_VERIFY(trend->isVisible());
        // One period column plus 5 positions of 10 digits gives 51 columns, so the last index is
        // 50.
        const int last = trend->model()->columnCount() - 1;
        QCOMPARE(last, 50);
        // The first column must start at the left edge and the last column's right edge must fit
        // in the viewport, so at the default size the whole trend fits without scrolling.
        QVERIFY2(trend->columnViewportPosition(0) == 0
                && trend->columnViewportPosition(last) + trend->columnWidth(last) <= trend->viewport()->width(),
            qPrintable(QStringLiteral("%1 wide in %2")
                           .arg(trend->columnViewportPosition(last) + trend->columnWidth(last))
                           .arg(trend->viewport()->width())));
        QCOMPARE(trend->horizontalScrollBar()->maximum(), 0);
        // The period shows whole.
        const QString period = trend->model()->index(0, 0).data().toString();
        // The period column must be wider than its text, so periods are never cut off.
        QVERIFY(trend->fontMetrics().horizontalAdvance(period) < trend->columnWidth(0));
    }

    void figuresShownTogetherAreAdjustedAndEachTabHasItsVerdict()
    {
        // The loop covers IndoOne with 5 positions and Pk10 with 10, reusing the same window as
        // the page changes.
        for (const auto& [kind, positions] : {std::pair {LotteryKind::IndoOne, 5}, std::pair {LotteryKind::Pk10, 10}}) {
            ShowPage(*m_rig, kind);
            m_rig->Window().ShowStatistics();
            StatisticsWindow* statistics = m_rig->Window().Statistics();
            // The report kind is part of the wait, so the report left over from the previous page
            // is not checked.
            QTRY_VERIFY(statistics->Shown().has_value() && statistics->Shown()->kind == kind && !statistics->Busy());
            const StatisticsReport& report = *statistics->Shown();
            auto* table = statistics->findChild<QTableWidget*>(QStringLiteral("statistics_randomness"));
            // Each position has four rows in the table, which gives 20 for IndoOne and 40 for
            // Pk10.
            QCOMPARE(table->rowCount(), 4 * positions);
            // The figures the randomness command prints for the same draws.
            const std::string printed = FormatRandomness(kind, report.randomness);
            const QStringList lines = QString::fromStdString(printed).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), table->rowCount());
            // Row i must end with columns 2, 3 and 4 of table row i, in the printed form, so the
            // table and the randomness command show the same numbers.
            for (int row = 0; row < table->rowCount(); ++row) {
                const QString line = lines[row];
                QVERIFY2(line.endsWith(QStringLiteral(" stat=%1 p=%2 holm=%3")
                                           .arg(table->item(row, 2)->text(), table->item(row, 3)->text(),
                                               table->item(row, 4)->text())),
                    qPrintable(line));
            }
            const QString chi = statistics->findChild<QLabel*>(QStringLiteral("statistics_chi_square"))->text();
            // One "Holm" for each position and one more, for example 6 for IndoOne.
            QCOMPARE(chi.count(QStringLiteral("Holm")), positions + 1);
            for (const char* name : {"statistics_verdict_trend", "statistics_verdict_omission",
                     "statistics_verdict_frequency", "statistics_verdict_randomness", "statistics_verdict_record"}) {
                auto* verdict = statistics->findChild<QLabel*>(QString::fromLatin1(name));
                QVERIFY2(verdict != nullptr && !verdict->text().isEmpty(), name);
            }
            const QString frequency
                = statistics->findChild<QLabel*>(QStringLiteral("statistics_verdict_frequency"))->text();
            // Either wording is accepted, because which one appears depends on the figures.
            QVERIFY2(frequency.contains(QStringLiteral("%1 tests, Holm-adjusted").arg(positions))
                    || frequency.contains(QStringLiteral("of %1 tests").arg(positions)),
                qPrintable(frequency));
            // The record's figures: the run's probability and the control beside the rule.
            const QString backtest = statistics->findChild<QLabel*>(QStringLiteral("statistics_backtest"))->text();
            QVERIFY2(backtest.contains(QStringLiteral("longest failed run %1").arg(report.backtest.longestFailedRun))
                    && backtest.contains(PTextOf(report.ruleTest.runP)),
                qPrintable(backtest));
            const QString control = statistics->findChild<QLabel*>(QStringLiteral("statistics_control"))->text();
            QVERIFY2(
                control.contains(QStringLiteral("held %1 of %2").arg(report.control.held).arg(report.control.judged)),
                qPrintable(control));
            // The control is judged over exactly as many draws as the backtest, so the two held
            // counts can be compared directly.
            QCOMPARE(report.control.judged, report.backtest.judged);
        }
    }

    void pk10OmissionNamesItsAxesAndShowsAllTenPlaces()
    {
        ShowPage(*m_rig, LotteryKind::Pk10);
        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        QVERIFY(QTest::qWaitForWindowExposed(statistics));
        QTRY_VERIFY(statistics->Shown().has_value() && statistics->Shown()->kind == LotteryKind::Pk10);
        statistics->findChild<QTabWidget*>(QStringLiteral("statistics_tabs"))
            ->setCurrentIndex(static_cast<int>(StatisticsWindow::Tab::Omission));
        for (const char* name : {"statistics_omission", "statistics_longest_gap"}) {
            auto* view = statistics->findChild<QTableView*>(QString::fromLatin1(name));
            QTRY_VERIFY(view->isVisible());
            // There is one row for each of Pk10's ten places.
            QCOMPARE(view->model()->rowCount(), 10);
            QHeaderView* rows = view->verticalHeader();
            // The bottom of the tenth row must sit inside the viewport, with no vertical scroll
            // bar, so all ten places are visible at once.
            QVERIFY2(rows->sectionViewportPosition(9) + rows->sectionSize(9) <= view->viewport()->height(), name);
            QVERIFY(!view->verticalScrollBar()->isVisible());
            const QString title
                = statistics->findChild<QLabel*>(QString::fromLatin1(name) + QStringLiteral("_title"))->text();
            QVERIFY2(title.contains(QStringLiteral("rows: place, columns: number")), qPrintable(title));
        }
    }

    void theRangeAndTabAreRememberedBetweenOpenings()
    {
        ShowPage(*m_rig, LotteryKind::IndoOne);
        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        // The default range is 100, because init gave this test empty settings.
        QCOMPARE(statistics->Range(), 100);
        // Index 2 is the 300 range, which the wait below confirms.
        statistics->findChild<QComboBox*>(QStringLiteral("statistics_range"))->setCurrentIndex(2);
        statistics->findChild<QTabWidget*>(QStringLiteral("statistics_tabs"))->setCurrentIndex(3);
        QTRY_VERIFY(statistics->Shown().has_value() && statistics->Shown()->range == 300 && !statistics->Busy());

        // The first window is still open, so the range and tab must be stored when they change,
        // not only when the window closes.
        StatisticsWindow again(m_rig->TheDesk(), LotteryKind::IndoOne);
        QCOMPARE(again.Range(), 300);
        QCOMPARE(again.findChild<QTabWidget*>(QStringLiteral("statistics_tabs"))->currentIndex(), 3);
    }

    // Periods missing from the store are shown where they are missing, and
    // the figures say they run over the stored draws only.
    void aGapInTheHistoryIsShownNotBridged()
    {
        // 56 draws and then 50 draws with three periods between them: 106 stored in all. Range 100
        // drops the oldest 6, leaving 50 draws on each side of the gap.
        m_rig.reset();
        HistoryStore store = std::move(HistoryStore::OpenInMemory().Value());
        QVERIFY(store
                    .Record(LotteryKind::IndoOne,
                        WellFormedDraws(LotteryKind::IndoOne, SeededRows(LotteryKind::IndoOne, 202612120401, 56)))
                    .Ok());
        QVERIFY(store
                    .Record(LotteryKind::IndoOne,
                        WellFormedDraws(LotteryKind::IndoOne, SeededRows(LotteryKind::IndoOne, 202612120460, 50)))
                    .Ok());
        m_rig = std::make_unique<StatisticsRig>(m_fetch, std::move(store));
        ShowPage(*m_rig, LotteryKind::IndoOne);
        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        QTRY_VERIFY(statistics->Shown().has_value() && !statistics->Busy());
        ExpectShown(*statistics, Expected(m_rig->Store(), LotteryKind::IndoOne, 100));
        const QString named = QStringLiteral("missing 3 draws: 20261212-0457 to 20261212-0459");

        // The trend's band between the draws on either side, across the chart.
        auto* trend = statistics->findChild<QTableView*>(QStringLiteral("statistics_trend"));
        QAbstractItemModel* model = trend->model();
        // 100 draws plus one gap row gives 101 rows.
        QCOMPARE(model->rowCount(), 101);
        int band = -1;
        // Only a gap row carries kGapRole, and the loop asserts that exactly one row does.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 1).data(TrendModel::kGapRole).isValid()) {
                QCOMPARE(band, -1);
                band = row;
            }
        }
        QVERIFY(band > 0);
        // Column 7 stands for any column away from the period: the gap's length of 3 is carried
        // across the whole row.
        QCOMPARE(model->index(band, 7).data(TrendModel::kGapRole).toLongLong(), 3);
        QCOMPARE(model->index(band, 0).data().toString(), named);
        QCOMPARE(model->index(band - 1, 0).data().toString(), QStringLiteral("20261212-0456"));
        QCOMPARE(model->index(band + 1, 0).data().toString(), QStringLiteral("20261212-0460"));
        // The gap row spans every column, while the draw rows next to it do not span.
        QCOMPARE(trend->columnSpan(band, 0), model->columnCount());
        QCOMPARE(trend->columnSpan(band + 1, 0), 1);

        // The window names the gap, and the figures their draws.
        auto* gaps = statistics->findChild<QLabel*>(QStringLiteral("statistics_gaps"));
        QVERIFY(gaps->isVisible());
        QVERIFY2(gaps->text().contains(QStringLiteral("3 draws missing among these 100 stored draws"))
                && gaps->text().endsWith(named),
            qPrintable(gaps->text()));
        for (const char* name : {"statistics_verdict_omission", "statistics_verdict_frequency"}) {
            const QString verdict = statistics->findChild<QLabel*>(QString::fromLatin1(name))->text();
            QVERIFY2(verdict.contains(QStringLiteral("100 stored draws, 3 missing among them")), qPrintable(verdict));
        }
        QVERIFY(statistics->findChild<QLabel*>(QStringLiteral("statistics_verdict_omission"))
                    ->text()
                    .contains(QStringLiteral("count stored draws only")));

        // A shorter range past the gap has none to name.
        statistics->findChild<QComboBox*>(QStringLiteral("statistics_range"))->setCurrentIndex(0);
        QTRY_VERIFY(statistics->Shown()->range == 30 && !statistics->Busy());
        QVERIFY(statistics->Shown()->gaps.empty());
        QVERIFY(!gaps->isVisible());
        QCOMPARE(model->rowCount(), 30);
        QCOMPARE(trend->columnSpan(0, 0), 1);
        QVERIFY(statistics->findChild<QLabel*>(QStringLiteral("statistics_verdict_omission"))
                    ->text()
                    .contains(QStringLiteral("Over 30 stored draws, none missing")));
    }

    // Each of many gaps has its band; the list names the newest and counts the rest.
    void manyGapsAreListedNewestFirstAndCountedInFull()
    {
        m_rig.reset();
        HistoryStore store = std::move(HistoryStore::OpenInMemory().Value());
        // Eight runs of ten draws, each after a gap one period longer than the last.
        PeriodKey first = 202612120001;
        for (int run = 0; run < 8; ++run) {
            QVERIFY(store
                        .Record(LotteryKind::IndoOne,
                            WellFormedDraws(LotteryKind::IndoOne, SeededRows(LotteryKind::IndoOne, first, 10)))
                        .Ok());
            first += 10 + run + 1;
        }
        m_rig = std::make_unique<StatisticsRig>(m_fetch, std::move(store));
        ShowPage(*m_rig, LotteryKind::IndoOne);
        m_rig->Window().ShowStatistics();
        StatisticsWindow* statistics = m_rig->Window().Statistics();
        QTRY_VERIFY(statistics->Shown().has_value() && !statistics->Busy());
        ExpectShown(*statistics, Expected(m_rig->Store(), LotteryKind::IndoOne, 100));
        // Gaps of 1 to 7 periods, 28 in all.
        QCOMPARE(statistics->Shown()->gaps.size(), std::size_t {7});
        auto* trend = statistics->findChild<QTableView*>(QStringLiteral("statistics_trend"));
        // All 80 draws fit in range 100. Adding one row for each of the 7 gaps gives 87 rows.
        QCOMPARE(trend->model()->rowCount(), 87);
        const QStringList lines
            = statistics->findChild<QLabel*>(QStringLiteral("statistics_gaps"))->text().split(QLatin1Char('\n'));
        // A header, the three newest gaps (7, 6 and 5 periods) and one summary line: 5 lines.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0],
            QStringLiteral("28 draws missing among these 80 stored draws (grey rows in the trend), newest first:"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("missing 7 draws: ")), qPrintable(lines[1]));
        QVERIFY2(lines[3].startsWith(QStringLiteral("missing 5 draws: ")), qPrintable(lines[3]));
        // The four earlier gaps, of 4, 3, 2 and 1 periods, add up to 10 missing draws.
        QCOMPARE(lines[4], QStringLiteral("earlier gaps: 4 more, 10 draws missing in them"));
    }

    void rightClickOnEveryPageOffersItsStatistics()
    {
        auto* action = m_rig->Window().findChild<QAction*>(QStringLiteral("action_statistics"));
        auto* tabs = m_rig->Window().findChild<QTabWidget*>(QStringLiteral("高级选择夹1"));
        // Every page must offer the statistics action in its context menu, not just the page being
        // shown.
        for (const LotteryKind kind : kAllLotteries) {
            QWidget* page = tabs->widget(static_cast<int>(IndexOf(kind)));
            QCOMPARE(page->contextMenuPolicy(), Qt::ActionsContextMenu);
            QVERIFY(page->actions().contains(action));
        }
        ShowPage(*m_rig, LotteryKind::VietFive);
        // This triggers the first action of the current page, which opens statistics for that
        // page's lottery.
        tabs->currentWidget()->actions().front()->trigger();
        QCOMPARE(m_rig->Window().Statistics()->Kind(), LotteryKind::VietFive);
    }

private:
    // The number is formatted to 3 significant digits with the core's SignificantText, so the
    // expected text matches the label's.
    static QString PTextOf(double p) { return QString::fromStdString(SignificantText(p, 3)); }

    // Checks the report fields first and the widgets second, so a mismatch shows whether the
    // figures or only their display differ.
    void ExpectShown(StatisticsWindow& statistics, const StatisticsReport& expected)
    {
        const StatisticsReport& shown = *statistics.Shown();
        QCOMPARE(shown.shown, expected.shown);
        QCOMPARE(shown.gaps, expected.gaps);
        QCOMPARE(shown.backtest.held, expected.backtest.held);
        QCOMPARE(shown.backtest.judged, expected.backtest.judged);
        // forecasts is dereferenced, so it must be set in the shown report and in the expected
        // one.
        QCOMPARE(shown.forecasts->held, expected.forecasts->held);
        for (std::size_t p = 0; p < expected.statistics.positions.size(); ++p) {
            const PositionStatistics& want = expected.statistics.positions[p];
            const PositionStatistics& got = shown.statistics.positions[p];
            QCOMPARE(got.count, want.count);
            QCOMPARE(got.omission, want.omission);
            QCOMPARE(got.longestGap, want.longestGap);
            QCOMPARE(got.p, want.p);
        }
        // What the widgets show of it.
        auto* trend = statistics.findChild<QTableView*>(QStringLiteral("statistics_trend"));
        // A row a draw, and one a gap between them.
        const int rows = static_cast<int>(expected.shown.size() + expected.gaps.size());
        QCOMPARE(trend->model()->rowCount(), rows);
        QCOMPARE(trend->model()->index(rows - 1, 0).data().toString(),
            QString::fromStdString(PeriodText(expected.kind, expected.shown.back().key)));
        const int digit = expected.shown.back().numbers[2];
        // The digit at position index 2 sits in column 1 + 2*10 + digit, so digit 7 is column 28.
        // That cell shows the digit, and its UserRole marks it as drawn.
        QCOMPARE(trend->model()->index(rows - 1, 1 + 2 * 10 + digit).data().toString(), QString::number(digit));
        QVERIFY(trend->model()->index(rows - 1, 1 + 2 * 10 + digit).data(Qt::UserRole).toBool());
        auto* omission = statistics.findChild<QTableView*>(QStringLiteral("statistics_omission"));
        auto* longest = statistics.findChild<QTableView*>(QStringLiteral("statistics_longest_gap"));
        // Every caller passes an IndoOne report, so the loop covers five positions of ten digits.
        for (int p = 0; p < 5; ++p) {
            for (int n = 0; n < 10; ++n) {
                const auto at = [&](const std::vector<std::int64_t>& v) { return v[static_cast<std::size_t>(n)]; };
                // EditRole gives the raw count, not the display text.
                QCOMPARE(omission->model()->index(p, n).data(Qt::EditRole).toLongLong(),
                    at(expected.statistics.positions[static_cast<std::size_t>(p)].omission));
                QCOMPARE(longest->model()->index(p, n).data(Qt::EditRole).toLongLong(),
                    at(expected.statistics.positions[static_cast<std::size_t>(p)].longestGap));
            }
        }
        const QString backtest = statistics.findChild<QLabel*>(QStringLiteral("statistics_backtest"))->text();
        QVERIFY2(backtest.contains(
                     QStringLiteral("held %1 of %2").arg(expected.backtest.held).arg(expected.backtest.judged)),
            qPrintable(backtest));
        const Interval interval = WilsonInterval(expected.backtest.held, expected.backtest.judged);
        // The lower Wilson bound appears as a percentage to two decimals, so a bound of 0.8123
        // would show as "81.23".
        QVERIFY(backtest.contains(QString::number(100 * interval.low, 'f', 2)));
        const QString forecasts = statistics.findChild<QLabel*>(QStringLiteral("statistics_forecasts"))->text();
        const LedgerTally& totals = *expected.forecasts;
        // With no judged forecasts, the label reads "none judged yet" instead of "held 0 of 0".
        QVERIFY2(forecasts.contains(totals.Judged() > 0
                         ? QStringLiteral("held %1 of %2").arg(totals.held).arg(totals.Judged())
                         : QStringLiteral("none judged yet")),
            qPrintable(forecasts));
        const QString chi = statistics.findChild<QLabel*>(QStringLiteral("statistics_chi_square"))->text();
        // Only position 0's p is checked, to 4 significant digits.
        QVERIFY(chi.contains(QString::number(expected.statistics.positions[0].p, 'g', 4)));
    }

    // Replaced in each init, and read by every rig built during the test.
    testing::FakeFetch m_fetch;
    // The temporary directory behind QSettings, kept alive until cleanup has destroyed the rig.
    std::unique_ptr<TempDir> m_settings;
    std::unique_ptr<StatisticsRig> m_rig;
};

} // namespace

} // namespace yanchuan

// QTEST_MAIN creates the application and runs each private slot with init and cleanup around it.
// The class is declared in this file with Q_OBJECT, so the moc output must be included here.
QTEST_MAIN(yanchuan::StatisticsTest)
#include "test_statistics.moc"
