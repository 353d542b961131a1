#include "window/fonts.h"
#include "window/window_controls.h"

#include <QScrollBar>
#include <QTextCursor>

#include <memory>

namespace yanchuan {
namespace {

using testing::CellShown;
using testing::ClickCell;
using testing::ControlsOf;
using testing::LastTwoLine;
using testing::PageControls;
using testing::Shown;
using testing::ShownLog;
using testing::ShowPage;
using testing::Type;
using testing::WindowRig;

// Clicks and typing, and what they do to the tables, the logs, the records
// and the status line.
class OperationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fonts::SetUpFonts(); }

    // A fresh window for every test, over the fixture pages.
    void init()
    {
        m_fetch = testing::FixtureFetch();
        m_rig = std::make_unique<WindowRig>(m_fetch, DefaultSources());
        QVERIFY(QTest::qWaitForWindowExposed(&m_rig->Window()));
    }
    void cleanup() { m_rig.reset(); }

    void readFillsTheTableAndAnalyseAppendsTheForecast()
    {
        const LotteryKind kind = LotteryKind::IndoFive;
        ShowPage(*m_rig, kind);
        const PageControls page = ControlsOf(*m_rig, kind);
        QTest::mouseClick(page.read, Qt::LeftButton);
        const QStringList firstRow = {QStringLiteral("1"), QStringLiteral("20260311-118"), QStringLiteral("3"),
            QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("5")};
        for (int c = 0; c < firstRow.size(); ++c) {
            QCOMPARE(CellShown(page.grid, 1, c), firstRow[c]);
        }
        QCOMPARE(CellShown(page.grid, 5, 1), QStringLiteral("20260311-114"));
        QCOMPARE(page.grid->currentIndex(), page.grid->model()->index(1, 1));

        QTest::mouseClick(page.analyse, Qt::LeftButton);
        const Text line = LastTwoLine(kind, "20260311-119", "3");
        QCOMPARE(m_rig->TheDesk().Log(kind).KillLogText(), line);
        QCOMPARE(page.log->toPlainText(), Shown(line));
    }

    void clicksOnTheHeaderAndTheRowNumberChooseTheAnalysedRow()
    {
        const LotteryKind kind = LotteryKind::Chongqing;
        ShowPage(*m_rig, kind);
        const PageControls page = ControlsOf(*m_rig, kind);
        QTest::mouseClick(page.read, Qt::LeftButton);
        QCOMPARE(CellShown(page.grid, 3, 1), QStringLiteral("260311040"));

        ClickCell(page.grid, 3, 0); // the row number "3"
        QCOMPARE(m_rig->TheDesk().Table(kind).CurrentRow(), 3);
        QCOMPARE(page.grid->currentIndex(), page.grid->model()->index(3, 1));
        QTest::mouseClick(page.analyse, Qt::LeftButton);

        ClickCell(page.grid, 0, 1); // the header "期号"
        QCOMPARE(CellShown(page.grid, 0, 1), QStringLiteral("期号"));
        QCOMPARE(m_rig->TheDesk().Table(kind).CurrentRow(), 1);
        QCOMPARE(page.grid->currentIndex(), page.grid->model()->index(1, 1));
        QTest::mouseClick(page.analyse, Qt::LeftButton);

        // Row 3 (five 255s) forecasts the period after it; row 1 is not that
        // period, so the line is closed with a bare line end.
        const Text expected
            = JoinTexts(LastTwoLine(kind, "260311041", "255"), "\r\n", LastTwoLine(kind, "260311043", "4"));
        QCOMPARE(m_rig->TheDesk().Log(kind).KillLogText(), expected);
        QCOMPARE(page.log->toPlainText(), ShownLog(expected));

        // A header click keeps its column; only the row is raised.
        ClickCell(page.grid, 0, 4);
        QCOMPARE(page.grid->currentIndex(), page.grid->model()->index(1, 4));
    }

    // The analysis runs at once after the typing, before the box's pause ends.
    void textTypedIntoALogIsReadByTheNextAnalysis()
    {
        const LotteryKind kind = LotteryKind::VietFive;
        ShowPage(*m_rig, kind);
        const PageControls page = ControlsOf(*m_rig, kind);
        QTest::mouseClick(page.read, Qt::LeftButton);
        // A forecast of 4 for the period in row 1, whose last two digits are 1 and 5: it held.
        const Text typed = LastTwoLine(kind, "20260311-118", "4");
        page.log->setFocus();
        Type(page.log, Shown(typed));
        QTest::mouseClick(page.analyse, Qt::LeftButton);

        const Text expected = JoinTexts(typed, "  ", gbk::kLastTwoHeld, "\r\n", LastTwoLine(kind, "20260311-119", "3"));
        QCOMPARE(m_rig->TheDesk().Log(kind).KillLogText(), expected);
        QCOMPARE(page.log->toPlainText(), ShownLog(expected));
    }

    void anAppendLandsAtTheEndWhereverTheCaretIs()
    {
        const LotteryKind kind = LotteryKind::IndoOne;
        ShowPage(*m_rig, kind);
        const PageControls page = ControlsOf(*m_rig, kind);
        QTest::mouseClick(page.read, Qt::LeftButton);
        // Enough lines to scroll: the same row analysed again closes each line bare.
        for (int i = 0; i < 20; ++i) {
            QTest::mouseClick(page.analyse, Qt::LeftButton);
        }
        const Text before = m_rig->TheDesk().Log(kind).KillLogText();
        QTextCursor caret = page.log->textCursor();
        caret.setPosition(5);
        caret.setPosition(12, QTextCursor::KeepAnchor);
        page.log->setTextCursor(caret);
        page.log->verticalScrollBar()->setValue(0);

        QTest::mouseClick(page.analyse, Qt::LeftButton);

        const Text after = m_rig->TheDesk().Log(kind).KillLogText();
        QCOMPARE(after, JoinTexts(before, "\r\n", LastTwoLine(kind, "20260311-0591", "4")));
        QCOMPARE(page.log->toPlainText(), ShownLog(after));
        QVERIFY(!page.log->textCursor().hasSelection());
        QCOMPARE(page.log->textCursor().position(), page.log->document()->characterCount() - 1);
        QScrollBar* scroll = page.log->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        QTRY_COMPARE(scroll->value(), scroll->maximum());
    }

    // The record is the forecast ledger's: an analysis's forecast counts as
    // open (未判) until its draw is read, the same row analysed again is a
    // repeat that does not count, and what the user types or deletes in the
    // log changes nothing of it.
    void theRecordIsTheLedgers()
    {
        const LotteryKind kind = LotteryKind::VietOne;
        ShowPage(*m_rig, kind);
        const PageControls page = ControlsOf(*m_rig, kind);
        QVERIFY(page.record);
        QVERIFY(page.record->text().startsWith(QStringLiteral("准 0  ╳ 0  未判 0")));

        QTest::mouseClick(page.read, Qt::LeftButton);
        // A typed line that 0590 (2,8,1,4,6) would fail is no forecast.
        page.log->setFocus();
        Type(page.log, Shown(LastTwoLine(kind, "20260311-0590", "4")));
        QTest::mouseClick(page.analyse, Qt::LeftButton);
        QVERIFY2(page.record->text().startsWith(QStringLiteral("准 0  ╳ 0  未判 1  命中率 - (随机 81.0%)")),
            qPrintable(page.record->text()));
        QTest::mouseClick(page.analyse, Qt::LeftButton);
        QVERIFY2(page.record->text().startsWith(QStringLiteral("准 0  ╳ 0  未判 1")), qPrintable(page.record->text()));
        QVERIFY2(
            page.record->text().contains(QStringLiteral("历史 准 0  ╳ 0  未判 1")), qPrintable(page.record->text()));

        page.log->selectAll();
        QTest::keyClick(page.log, Qt::Key_Delete);
        QTRY_VERIFY(m_rig->TheDesk().Log(kind).KillLogText().empty());
        QVERIFY2(page.record->text().startsWith(QStringLiteral("准 0  ╳ 0  未判 1")), qPrintable(page.record->text()));
    }

    // A log that holds forecasts is kept when the row has no period (here
    // after a complete but empty page); the message goes to the status line.
    void aMessageOfTheDeskShowsInTheStatusLine()
    {
        const LotteryKind kind = LotteryKind::IndoFive;
        Desk& desk = m_rig->TheDesk();
        const PageControls page = ControlsOf(*m_rig, kind);
        QTest::mouseClick(page.read, Qt::LeftButton);
        QTest::mouseClick(page.analyse, Qt::LeftButton);
        const Text log = desk.Log(kind).KillLogText();
        QVERIFY(!log.empty());

        m_fetch.Serve("http://" + desk.GetSources().Host(SourceId::Indo) + "/others/draw.php", {""});
        QTest::mouseClick(page.read, Qt::LeftButton);
        QTest::mouseClick(page.analyse, Qt::LeftButton);

        QCOMPARE(desk.Log(kind).KillLogText(), log);
        QCOMPARE(m_rig->Find<QLabel>("status_message")->toolTip(),
            QStringLiteral(
                "印尼五分彩: 请先读取开奖号码，再分析。\nThe last message of the program that has no place in a log"));
    }

private:
    testing::FakeFetch m_fetch;
    std::unique_ptr<WindowRig> m_rig;
};

} // namespace
} // namespace yanchuan

QTEST_MAIN(yanchuan::OperationsTest)
#include "test_operations.moc"
