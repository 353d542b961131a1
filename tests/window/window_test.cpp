/*
 * Drives the program's main window offscreen through a WindowRig and checks it with three Qt test
 * classes, which main runs one after another. StartUpTest checks the controls as they are right
 * after start-up. OperationsTest clicks and types on the pages and checks what happens to the
 * desk's tables, kill logs, records and status labels. ClockTest moves the rig's fixed clock and
 * checks the timer-driven ticks, and checks reads against services that never answer. The helpers
 * find a page's controls by the names in its PageSpec, switch tabs, click cells at their visual
 * centres and type text the way a user does. Each class keeps one rig for all its slots, so a log
 * written by one slot is still there for the next slot in that class.
 */
#include "base/gbk_texts.h"
#include "codec/gbk_codec.h"
#include "codec/kill_log_display.h"
#include "forecast/last_two_kill.h"
#include "model/forecast_record.h"
#include "model/layouts.h"
#include "support/page_server.h"
#include "support/raw_server.h"
#include "window/fonts.h"
#include "window/lottery_page.h"
#include "window/window_rig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>

namespace yanchuan {
namespace {

using testing::WindowRig;

// Turns GBK bytes into the QString a widget shows: first to UTF-8, then to a QString. This lets an
// expected cell or box text be written the way it appears on screen.
QString Shown(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

// What the box shows of a log's text.
QString ShownLog(std::string_view gbk) { return QString::fromStdString(KillLogDisplay().Replace(gbk)); }

// Builds one forecast line in GBK, in the same form the desk's kill log stores. The parts are the
// lottery's profile title, the period, the kill marker, then the digit, a comma and the digit
// again. Tests compare it with the kill log as bytes and with the box through Shown or ShownLog.
Text LastTwoLine(LotteryKind kind, std::string_view period, std::string_view digit)
{
    return JoinTexts(LastTwoProfileOf(kind).title, period, gbk::kLastTwoKill, digit, ",", digit);
}

// The controls of one page, found by their names.
struct PageControls {
    QTableView* grid;
    QPlainTextEdit* log;
    QPushButton* read;
    QPushButton* analyse;
    // Found by a name made from "record_" and KindName, not from the PageSpec.
    // recordCountsFollowTheLog verifies it before use.
    QLabel* record;
};

// Each pointer comes from the rig's lookup by name. The tests check with QVERIFY the pointers a
// slot depends on, so a renamed control fails there and not with a crash.
PageControls ControlsOf(WindowRig& rig, LotteryKind kind)
{
    const PageSpec& spec = PageSpecOf(kind);
    return {rig.Find<QTableView>(spec.gridName), rig.Find<QPlainTextEdit>(spec.logName),
        rig.Find<QPushButton>(spec.readName), rig.Find<QPushButton>(spec.analyseName),
        rig.Find<QLabel>(QStringLiteral("record_") + QString::fromLatin1(KindName(kind)))};
}

void ShowPage(WindowRig& rig, LotteryKind kind)
{
    // The tab index comes from IndexOf. This only selects the right page while the tab order
    // matches the kind order that titlePlaceAndControlsOfTheForm checks.
    rig.Find<QTabWidget>("高级选择夹1")->setCurrentIndex(static_cast<int>(IndexOf(kind)));
}

void ClickCell(QTableView* grid, int row, int column)
{
    // The cell's rectangle is in viewport coordinates. The click therefore goes to the viewport,
    // which receives a view's mouse events, and lands on the rectangle's centre.
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Types the text as a user does: ASCII on the keyboard, everything else
// committed by an input method.
void Type(QWidget* box, const QString& text)
{
    // Iterates over UTF-16 code units and handles each one on its own.
    for (const QChar c : text) {
        // ASCII goes through keyClick as a key press. Any other character, such as a CJK one, has
        // no key, so it is inserted by an input-method commit, one character per event.
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            QInputMethodEvent input;
            // The event has a commit string and no preedit, so the box inserts the character at
            // the caret as a finished composition.
            input.setCommitString(c);
            QApplication::sendEvent(box, &input);
        }
    }
}

// Reads the display role as a string. A cell with no data reads as an empty string, which the
// start-up checks rely on.
QString CellShown(QTableView* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }

// The window right after start-up: the controls of the program's form, at
// their places, with their names, captions, fonts and colours, and nothing in
// them but the tables' headers and row numbers.
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_rig = std::make_unique<WindowRig>();
        // Waits until the window is exposed, so geometry and fonts are settled before any slot
        // measures them.
        QVERIFY(QTest::qWaitForWindowExposed(&m_rig->Window()));
    }
    void cleanupTestCase() { m_rig.reset(); }

    // Row 0 holds the layout's headers and column 0 the row numbers from 1; every other cell is
    // empty. For example, cell (3,0) must show "3", and cell (3,2) an empty string.
    void tablesShowOnlyHeadersAndRowNumbersAndLogsAreEmpty()
    {
        for (const LotteryKind kind : kAllLotteries) {
            const PageControls page = ControlsOf(*m_rig, kind);
            // The kind's name is the failure message, so a missing control names its page.
            QVERIFY2(page.grid && page.log, KindName(kind).data());
            const DrawTableLayout& layout = LayoutOf(kind);
            QCOMPARE(page.grid->model()->rowCount(), layout.rows);
            QCOMPARE(page.grid->model()->columnCount(), layout.columns);
            for (int r = 0; r < layout.rows; ++r) {
                for (int c = 0; c < layout.columns; ++c) {
                    const QString expected = r == 0 ? Shown(layout.headers[static_cast<std::size_t>(c)])
                        : c == 0                    ? QString::number(r)
                                                    : QString();
                    QCOMPARE(CellShown(page.grid, r, c), expected);
                }
            }
            // Both the box and the desk's kill log must start empty, because the box shows what
            // the log holds.
            QVERIFY(page.log->toPlainText().isEmpty());
            QVERIFY(m_rig->TheDesk().Log(kind).KillLogText().empty());
        }
    }

    void titlePlaceAndControlsOfTheForm()
    {
        MainWindow& window = m_rig->Window();
        QCOMPARE(window.windowTitle(), QStringLiteral("砚川高频彩 v0.3"));
        // Offscreen there is no frame: the outer size is the client size.
        QCOMPARE(window.frameGeometry(), QRect(50, 50, 872, 720));

        auto* clock = m_rig->Find<QLabel>("标签_时间");
        QVERIFY(clock);
        QCOMPARE(clock->geometry(), QRect(584, 8, 272, 64));
        QCOMPARE(clock->alignment(), Qt::AlignCenter);
        // font() keeps the family that was asked for, while QFontInfo reports the installed family
        // it resolves to after the font set-up in main. Both are checked, so that a change to
        // either shows here.
        QCOMPARE(clock->font().family(), QStringLiteral("Stencil"));
        QCOMPARE(clock->font().pixelSize(), 56);
        QCOMPARE(QFontInfo(clock->font()).family(), QStringLiteral("Noto Sans CJK SC"));
        QVERIFY(QFontInfo(clock->font()).bold());
        QCOMPARE(clock->palette().color(QPalette::WindowText), QColor(255, 0, 0));

        // The tick timer must already be running after start-up; ClockTest relies on its ticks to
        // update the label.
        auto* timer = m_rig->Find<QTimer>("时钟1");
        QVERIFY(timer);
        QVERIFY(timer->isActive());

        auto* tabs = m_rig->Find<QTabWidget>("高级选择夹1");
        QVERIFY(tabs);
        QCOMPARE(tabs->geometry(), QRect(32, 32, 802, 632));
        // The tab bar also asks for one face and gets another; the request and the result are
        // checked separately.
        QCOMPARE(tabs->tabBar()->font().family(), QStringLiteral("SimSun"));
        QCOMPARE(tabs->tabBar()->font().pixelSize(), 12);
        QCOMPARE(QFontInfo(tabs->tabBar()->font()).family(), QStringLiteral("Noto Serif CJK SC"));

        // One row per tab: the control names, the captions, the log face asked for and the face it
        // resolves to, the pixel size and the text colour. A tab's index comes from IndexOf, not
        // from the row's place in this table.
        const struct {
            LotteryKind kind;
            const char* caption;
            const char* grid;
            const char* log;
            const char* read;
            const char* readCaption;
            const char* analyse;
            const char* analyseCaption;
            const char* face;
            const char* installedFace;
            int pixelSize;
            QColor colour;
        } pages[] = {
            {LotteryKind::Pk10, "北京赛车PK拾", "高级表格_PK拾", "编辑框_PK拾分析结果", "按钮_读取PK拾开奖号码",
                "读取PK拾开奖号码", "按钮_分析PK拾", "分析", "宋体", "Noto Serif CJK SC", 19, QColor(255, 0, 0)},
            {LotteryKind::Chongqing, "重庆时时彩", "高级表格_重庆时时彩", "编辑框_重庆时时彩后二分析结果",
                "按钮_读取重庆时时彩", "读取重庆时时彩", "按钮_分析重庆时时彩后二", "分析后二", "宋体",
                "Noto Serif CJK SC", 19, QColor(255, 0, 0)},
            {LotteryKind::VietFive, "越南五分彩", "高级表格_越南五分彩", "编辑框_越南五分彩后二分析结果",
                "按钮_读取越南五分彩", "读取越南五分彩", "按钮_分析越南五分彩后二", "分析后二", "微软雅黑",
                "Noto Sans CJK SC", 16, QColor(255, 128, 0)},
            {LotteryKind::IndoFive, "印尼五分彩", "高级表格_印尼五分彩", "编辑框_印尼五分彩后二分析结果",
                "按钮_读取印尼五分彩", "读取印尼五分彩", "按钮_分析印尼五分彩后二", "分析后二", "微软雅黑",
                "Noto Sans CJK SC", 16, QColor(0, 0, 255)},
            {LotteryKind::VietOne, "越南分分彩", "高级表格_越南分分彩", "编辑框_越南分分彩后二分析结果",
                "按钮_读取越南分分彩", "读取越南分分彩", "按钮_分析越南分分彩后二", "分析后二", "微软雅黑",
                "Noto Sans CJK SC", 16, QColor(255, 128, 0)},
            {LotteryKind::IndoOne, "印尼分分彩", "高级表格_印尼分分彩", "编辑框_印尼分分彩后二分析结果",
                "按钮_读取印尼分分彩", "读取印尼分分彩", "按钮_分析印尼分分彩后二", "分析后二", "微软雅黑",
                "Noto Sans CJK SC", 16, QColor(0, 0, 255)},
        };
        // Exactly six tabs, one for each row of the table above.
        QCOMPARE(tabs->count(), 6);
        for (const auto& p : pages) {
            const int index = static_cast<int>(IndexOf(p.kind));
            QCOMPARE(tabs->tabText(index), QString::fromUtf8(p.caption));
            // Controls are looked up inside the tab's own page widget. A control that has the
            // right name but sits on the wrong page is therefore not found, and the test fails.
            QWidget* page = tabs->widget(index);
            auto* grid = page->findChild<QTableView*>(p.grid);
            auto* log = page->findChild<QPlainTextEdit*>(p.log);
            auto* read = page->findChild<QPushButton*>(p.read);
            auto* analyse = page->findChild<QPushButton*>(p.analyse);
            QVERIFY2(grid && log && read && analyse, p.caption);
            // Every page uses the same geometry for its controls, relative to the page widget.
            QCOMPARE(grid->geometry(), QRect(32, 72, 736, 288));
            QCOMPARE(log->geometry(), QRect(32, 392, 408, 208));
            QCOMPARE(read->geometry(), QRect(520, 416, 200, 48));
            QCOMPARE(analyse->geometry(), QRect(520, 512, 200, 48));
            QCOMPARE(read->text(), QString::fromUtf8(p.readCaption));
            QCOMPARE(analyse->text(), QString::fromUtf8(p.analyseCaption));
            QCOMPARE(log->font().family(), QString::fromUtf8(p.face));
            QCOMPARE(log->font().pixelSize(), p.pixelSize);
            QCOMPARE(QFontInfo(log->font()).family(), QString::fromUtf8(p.installedFace));
            QCOMPARE(log->palette().color(QPalette::Text), p.colour);
            // The log always shows a vertical scroll bar and wraps at the widget width instead of
            // scrolling sideways.
            QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(log->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            // Both headers of the view are hidden, because the captions and row numbers live in
            // the model's row 0 and column 0.
            QVERIFY(grid->horizontalHeader()->isHidden());
            QVERIFY(grid->verticalHeader()->isHidden());
        }
        // CJK text in the default face takes its Simplified Chinese forms.
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Noto Sans CJK SC"));
        // No byte of a page is ever read as markup.
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            // Covers every label in the window, including the status and record labels, whose text
            // comes from fetched pages and logs.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    // Row heights, column widths, font heights and centring are the tables'.
    void gridsShowTheLayoutsOfTheTables()
    {
        // The expected layout for each lottery. widths lists every column in order. A font of 0
        // means the cell gives no FontRole data.
        const struct {
            LotteryKind kind;
            int rowHeight;
            std::vector<int> widths;
            int periodFont; // pixel size in (1, 1); 0 for the default
            int digitFont; // in (1, 2)
        } cases[] = {
            {LotteryKind::Pk10, 25, {50, 100, 45, 45, 45, 45, 45, 45, 45, 45, 45, 45, 120}, 0, 0},
            {LotteryKind::Chongqing, 40, {60, 120, 70, 70, 70, 70, 70, 120}, 0, 30},
            {LotteryKind::VietFive, 50, {60, 160, 80, 80, 80, 80, 80}, 22, 30},
            {LotteryKind::IndoFive, 45, {60, 160, 80, 80, 80, 80, 80}, 22, 30},
            {LotteryKind::VietOne, 50, {60, 160, 80, 80, 80, 80, 80}, 22, 30},
            {LotteryKind::IndoOne, 25, {60, 160, 80, 80, 80, 80, 80}, 22, 30},
        };
        for (const auto& c : cases) {
            QTableView* grid = ControlsOf(*m_rig, c.kind).grid;
            for (int column = 0; column < static_cast<int>(c.widths.size()); ++column) {
                // Only as many columns as the case lists are checked, so each layout's full width
                // list has to be written out.
                QCOMPARE(grid->columnWidth(column), c.widths[static_cast<std::size_t>(column)]);
            }
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                // Every row has the same height, the header row included.
                QCOMPARE(grid->rowHeight(row), c.rowHeight);
            }
            // An invalid FontRole variant means the view's default font and reads as 0. For
            // example, the Pk10 case expects 0 for both cells, while Chongqing expects 0 for the
            // period cell and 30 for the digit cell.
            const auto pixelSize = [&](int row, int column) {
                const QVariant font = grid->model()->index(row, column).data(Qt::FontRole);
                return font.isValid() ? font.value<QFont>().pixelSize() : 0;
            };
            QCOMPARE(pixelSize(1, 1), c.periodFont);
            QCOMPARE(pixelSize(1, 2), c.digitFont);
            // The header row and the row-number column never get the enlarged fonts, in any
            // lottery.
            QCOMPARE(pixelSize(0, 2), 0);
            QCOMPARE(pixelSize(1, 0), 0);
            // Centring is checked at two far corners: column 6 of the last row and the top-left
            // header cell. Column 6 exists in every case, since the narrowest layout listed has
            // seven columns.
            const int last = grid->model()->rowCount() - 1;
            QCOMPARE(grid->model()->index(last, 6).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
            QCOMPARE(grid->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        }
    }

private:
    // Reset in cleanupTestCase, so this class's window is gone before main starts the next class
    // and its own rig.
    std::unique_ptr<WindowRig> m_rig;
};

// Clicks and typing, and what they do to the tables, the logs, the records
// and the status line.
class OperationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_rig = std::make_unique<WindowRig>();
        // The rig must report Serving before any slot clicks a read button.
        QVERIFY(m_rig->Serving());
        QVERIFY(QTest::qWaitForWindowExposed(&m_rig->Window()));
    }
    void cleanupTestCase() { m_rig.reset(); }

    void readFillsTheTableAndAnalyseAppendsTheForecast()
    {
        const LotteryKind kind = LotteryKind::IndoFive;
        ShowPage(*m_rig, kind);
        const PageControls page = ControlsOf(*m_rig, kind);
        // Read puts the newest draw in row 1 and older draws below it: row 5 holds the period four
        // before row 1's.
        QTest::mouseClick(page.read, Qt::LeftButton);
        const QStringList firstRow = {"1", "20260311-118", "3", "0", "8", "1", "5"};
        for (int c = 0; c < firstRow.size(); ++c) {
            QCOMPARE(CellShown(page.grid, 1, c), firstRow[c]);
        }
        QCOMPARE(CellShown(page.grid, 5, 1), QStringLiteral("20260311-114"));
        // After a read, the current cell is column 1 of row 1, the period column of the newest
        // draw.
        QCOMPARE(page.grid->currentIndex(), page.grid->model()->index(1, 1));

        // Analysing row 1 forecasts the period that follows row 1's. On an empty log, that one
        // line becomes the whole kill log.
        QTest::mouseClick(page.analyse, Qt::LeftButton);
        const Text line = LastTwoLine(kind, "20260311-119", "3");
        QCOMPARE(m_rig->TheDesk().Log(kind).KillLogText(), line);
        // The box shows the same line converted from GBK.
        QCOMPARE(page.log->toPlainText(), Shown(line));
    }

    void clicksOnTheHeaderAndTheRowNumberChooseTheAnalysedRow()
    {
        const LotteryKind kind = LotteryKind::Chongqing;
        ShowPage(*m_rig, kind);
        const PageControls page = ControlsOf(*m_rig, kind);
        QTest::mouseClick(page.read, Qt::LeftButton);
        // Row 3's period, needed to work out the periods the forecasts below name.
        QCOMPARE(CellShown(page.grid, 3, 1), QStringLiteral("260311040"));

        // Clicking the row number makes row 3 the desk's current row. The selection moves to
        // column 1, not to the number column that was clicked.
        ClickCell(page.grid, 3, 0); // the row number "3"
        QCOMPARE(m_rig->TheDesk().Table(kind).CurrentRow(), 3);
        QCOMPARE(page.grid->currentIndex(), page.grid->model()->index(3, 1));
        QTest::mouseClick(page.analyse, Qt::LeftButton);

        // Clicking a header cell makes row 1 current, and the header keeps its caption.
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
        // The box shows the log after KillLogDisplay's Replace, so that is what it is compared
        // with.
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
        // Typed character by character, the way a user would, and not set programmatically.
        Type(page.log, Shown(typed));
        QTest::mouseClick(page.analyse, Qt::LeftButton);

        // The typed line gets the held marker after two spaces. Then, after CRLF, comes the new
        // forecast for the period after row 1's.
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
        // A snapshot of the log before the last append, so the check below does not depend on the
        // twenty lines written before it.
        const Text before = m_rig->TheDesk().Log(kind).KillLogText();
        // Selects characters 5 to 12 and scrolls to the top, so the next append starts with both
        // the caret and the view far from the end.
        QTextCursor caret = page.log->textCursor();
        caret.setPosition(5);
        caret.setPosition(12, QTextCursor::KeepAnchor);
        page.log->setTextCursor(caret);
        page.log->verticalScrollBar()->setValue(0);

        QTest::mouseClick(page.analyse, Qt::LeftButton);

        const Text after = m_rig->TheDesk().Log(kind).KillLogText();
        // The new line is joined to the earlier text with CRLF, even though the selection was in
        // the middle.
        QCOMPARE(after, JoinTexts(before, "\r\n", LastTwoLine(kind, "20260311-0591", "4")));
        QCOMPARE(page.log->toPlainText(), ShownLog(after));
        // After the append, the caret is collapsed at the end of the text. characterCount includes
        // the document's final paragraph separator, which is why one is subtracted.
        QVERIFY(!page.log->textCursor().hasSelection());
        QCOMPARE(page.log->textCursor().position(), page.log->document()->characterCount() - 1);
        QScrollBar* scroll = page.log->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        // QTRY waits for the bar to reach its maximum, which may only happen after more events are
        // processed.
        QTRY_COMPARE(scroll->value(), scroll->maximum());
    }

    // The record follows appends and the user's own edits of the log.
    void recordCountsFollowTheLog()
    {
        const LotteryKind kind = LotteryKind::VietOne;
        ShowPage(*m_rig, kind);
        const PageControls page = ControlsOf(*m_rig, kind);
        QVERIFY(page.record);
        // From the counts that follow: the first count is forecasts that held, the second is
        // failures, the third is lines closed without a verdict. A fresh page shows all three as
        // zero.
        QVERIFY(page.record->text().startsWith(QStringLiteral("准 0  ╳ 0  未判 0")));

        QTest::mouseClick(page.read, Qt::LeftButton);
        // Period 0590 drew 2,8,1,4,6: a forecast that killed 4 failed.
        page.log->setFocus();
        Type(page.log, Shown(LastTwoLine(kind, "20260311-0590", "4")));
        QTest::mouseClick(page.analyse, Qt::LeftButton);
        // The typed forecast is judged a failure. The new forecast that analysis appends is still
        // open, and no count includes it yet.
        QVERIFY2(page.record->text().startsWith(QStringLiteral("准 0  ╳ 1  未判 0")), qPrintable(page.record->text()));
        // The same row again: the open line is closed bare, not judged.
        QTest::mouseClick(page.analyse, Qt::LeftButton);
        // Analysing the same row again closes the open forecast without a verdict, so it now
        // counts as undecided.
        QVERIFY2(page.record->text().startsWith(QStringLiteral("准 0  ╳ 1  未判 1")), qPrintable(page.record->text()));

        // The user empties the box: after the typing pause, the record is empty too.
        page.log->selectAll();
        // Deleting all the text is a user edit. The desk takes it in only after the box's typing
        // pause, hence the QTRY, and then recounts the record from the empty log.
        QTest::keyClick(page.log, Qt::Key_Delete);
        QTRY_VERIFY(m_rig->TheDesk().Log(kind).KillLogText().empty());
        QVERIFY2(page.record->text().startsWith(QStringLiteral("准 0  ╳ 0  未判 0")), qPrintable(page.record->text()));
    }

    // A read that brings nothing of a page keeps the table, says why in the
    // status line and says on the page that the table is not up to date;
    // the next read that brings a page clears that.
    void aFetchFromAClosedPortKeepsTheTableAndSaysSo()
    {
        // ClosedPort gives a port that nothing listens on, so a connection to it is refused.
        testing::ClosedPort closed;
        QVERIFY(closed.Port() > 0);
        Desk& desk = m_rig->TheDesk();
        const PageControls page = ControlsOf(*m_rig, LotteryKind::Pk10);
        auto* stale = m_rig->Find<QLabel>("stale_Pk10");
        QVERIFY(stale);
        QTest::mouseClick(page.read, Qt::LeftButton);
        // A good read hides the stale note and fills row 1. Its period is kept to show that the
        // failed read leaves the table alone.
        QVERIFY(stale->isHidden());
        const QString newest = CellShown(page.grid, 1, 1);
        QVERIFY(!newest.isEmpty());

        // The served host is saved so it can be restored afterwards, because the rig is shared
        // with the later slots.
        const std::string served = desk.GetSources().Host(SourceId::Pk10);
        desk.SetHost(SourceId::Pk10, "127.0.0.1:" + std::to_string(closed.Port()));
        QTest::mouseClick(page.read, Qt::LeftButton);
        // The refusal reaches the source's status label asynchronously, hence the QTRY.
        QTRY_COMPARE(m_rig->Find<QLabel>("status_pk10")->text(), QStringLiteral("pk10: refused"));
        QCOMPARE(CellShown(page.grid, 1, 1), newest);
        QVERIFY(!stale->isHidden());
        QVERIFY2(stale->text().startsWith(QStringLiteral("Not refreshed since ")), qPrintable(stale->text()));

        // Pointing back at the served host and reading again hides the stale note.
        desk.SetHost(SourceId::Pk10, served);
        QTest::mouseClick(page.read, Qt::LeftButton);
        QVERIFY(stale->isHidden());
    }

    // A log that holds forecasts is kept when the row has no period (here
    // after a complete but empty page); the message goes to the status line.
    void aMessageOfTheDeskShowsInTheStatusLine()
    {
        // A server that answers the draw path with an empty body: the page arrives complete but
        // holds no draws.
        testing::PageServer empty(testing::Pages({{"/others/draw.php", ""}}));
        QVERIFY(empty.Port() > 0);
        const LotteryKind kind = LotteryKind::IndoFive;
        Desk& desk = m_rig->TheDesk();
        const PageControls page = ControlsOf(*m_rig, kind);
        // First makes sure the log holds forecasts, so that keeping it means something.
        QTest::mouseClick(page.read, Qt::LeftButton);
        QTest::mouseClick(page.analyse, Qt::LeftButton);
        const Text log = desk.Log(kind).KillLogText();
        QVERIFY(!log.empty());

        const std::string served = desk.GetSources().Host(SourceId::Indo);
        desk.SetHost(SourceId::Indo, empty.Host());
        // Read and analyse against the empty page; the host is restored at once, before the checks
        // run.
        QTest::mouseClick(page.read, Qt::LeftButton);
        QTest::mouseClick(page.analyse, Qt::LeftButton);
        desk.SetHost(SourceId::Indo, served);

        // The log is unchanged: analysis on a row without a period writes nothing.
        QCOMPARE(desk.Log(kind).KillLogText(), log);
        QCOMPARE(
            m_rig->Find<QLabel>("status_message")->toolTip(), QStringLiteral("印尼五分彩: 请先读取开奖号码，再分析。"));
    }

private:
    std::unique_ptr<WindowRig> m_rig;
};

// The clock: its ticks come from the timer 时钟1 and read the desk's clock.
class ClockTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_rig = std::make_unique<WindowRig>();
        // These slots watch label text and desk state only, so the window is not waited on here.
        QVERIFY(m_rig->Serving());
    }
    void cleanupTestCase() { m_rig.reset(); }

    void aTickAtAScheduledSecondRunsItsRule()
    {
        FixedClock& clock = m_rig->TheClock();
        auto* label = m_rig->Find<QLabel>("标签_时间");
        clock.Set({2026, 3, 11, 10, 11, 4});
        // The label follows the fixed clock. At second 04 no rule has run yet, so IndoOne's log is
        // still empty.
        QTRY_COMPARE(label->text(), QStringLiteral("10:11:04"));
        QVERIFY(m_rig->TheDesk().Log(LotteryKind::IndoOne).KillLogText().empty());

        // 10:11:05: rules A and C, the one-minute lotteries and Chongqing.
        clock.Set({2026, 3, 11, 10, 11, 5});
        // The tick at :05 runs reads and analyses asynchronously; QTRY waits until Chongqing's log
        // has a line.
        QTRY_VERIFY(!m_rig->TheDesk().Log(LotteryKind::Chongqing).KillLogText().empty());
        clock.Set({2026, 3, 11, 10, 11, 30});
        // The clock was just moved to :30, but the label still shows :05. The label changes only
        // on a timer tick, not when the clock is set.
        QCOMPARE(label->text(), QStringLiteral("10:11:05"));
        // The three lotteries run at :05 have filled tables and a forecast in their boxes. The
        // other three still have an empty period in row 1.
        for (const LotteryKind kind : {LotteryKind::IndoOne, LotteryKind::VietOne, LotteryKind::Chongqing}) {
            const PageControls page = ControlsOf(*m_rig, kind);
            QVERIFY(!CellShown(page.grid, 1, 1).isEmpty());
            QVERIFY(page.log->toPlainText().contains(QStringLiteral("期后二杀")));
        }
        for (const LotteryKind kind : {LotteryKind::IndoFive, LotteryKind::VietFive, LotteryKind::Pk10}) {
            QVERIFY(CellShown(ControlsOf(*m_rig, kind).grid, 1, 1).isEmpty());
        }
    }

    // A service that accepts and never answers does not freeze the window:
    // while the read waits, the clock keeps its time and the button is busy.
    void aSilentServiceLeavesTheClockTicking()
    {
        using namespace std::chrono_literals;
        // A rig with short fetch limits, so the read below ends on its own, reported as timed out.
        WindowRig rig(FetchLimits {1000ms, 2000ms});
        // The server reads the request, then holds the connection open and never answers.
        testing::RawServer silent([](testing::RawConnection& c) {
            c.ReadRequest();
            c.Hold();
        });
        QVERIFY(silent.Port() > 0);
        FixedClock& clock = rig.TheClock();
        auto* label = rig.Find<QLabel>("标签_时间");
        clock.Set({2026, 3, 11, 10, 11, 30});
        QTRY_COMPARE(label->text(), QStringLiteral("10:11:30"));

        rig.TheDesk().SetHost(SourceId::Indo, "127.0.0.1:" + std::to_string(silent.Port()));
        const PageControls page = ControlsOf(rig, LotteryKind::IndoOne);
        QString shownDuringTheWait;
        bool busyDuringTheWait = false;
        // These timers can fire only while the click's read keeps the event loop running. At 200
        // ms they move the clock one second on; at 1600 ms they sample the label and the button.
        QTimer::singleShot(200ms, [&] { clock.Set({2026, 3, 11, 10, 11, 31}); });
        QTimer::singleShot(1600ms, [&] {
            shownDuringTheWait = label->text();
            busyDuringTheWait = !page.read->isEnabled();
        });
        // The checks below read the sampled values right after this returns, so the click has to
        // last past the 1600 ms sample.
        QTest::mouseClick(page.read, Qt::LeftButton);

        QCOMPARE(shownDuringTheWait, QStringLiteral("10:11:31"));
        QVERIFY(busyDuringTheWait);
        // Once the read has ended, the button is enabled again and the status label reports the
        // timeout.
        QVERIFY(page.read->isEnabled());
        QTRY_VERIFY(rig.Find<QLabel>("status_indo")->text().startsWith(QStringLiteral("indo: timed out")));
    }

    // Closing the window while a read waits on a silent service ends that
    // read at once: it writes nothing more, and nothing runs after it.
    void closingTheWindowAbandonsTheReadUnderWay()
    {
        using namespace std::chrono_literals;
        WindowRig rig;
        testing::RawServer silent([](testing::RawConnection& c) {
            c.ReadRequest();
            c.Hold();
        });
        QVERIFY(silent.Port() > 0);
        rig.TheDesk().SetHost(SourceId::Chongqing, "127.0.0.1:" + std::to_string(silent.Port()));
        const PageControls page = ControlsOf(rig, LotteryKind::Chongqing);
        // The window closes 300 ms into the read, while the silent server is still holding the
        // connection.
        QTimer::singleShot(300ms, [&] { rig.Window().close(); });
        QElapsedTimer waited;
        waited.start();
        QTest::mouseClick(page.read, Qt::LeftButton);
        // The click must return in under 2000 ms; the elapsed time is printed on failure.
        QVERIFY2(waited.elapsed() < 2000, qPrintable(QString::number(waited.elapsed())));
        // The desk reports the read as abandoned, and the grid's row 1 stays empty: nothing from
        // the read was written after the close.
        QVERIFY(rig.TheDesk().Abandoned());
        QVERIFY(CellShown(page.grid, 1, 1).isEmpty());
    }

private:
    std::unique_ptr<WindowRig> m_rig;
};

} // namespace
} // namespace yanchuan

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Fonts are set up before any window exists, so the families that StartUpTest resolves are
    // already installed.
    yanchuan::fonts::SetUpFonts();
    // qExec returns the number of failed tests. ORing them gives a non-zero exit status if any
    // class has a failure.
    int status = 0;
    {
        // Each class lives in its own scope, so its rig is destroyed before the next class builds
        // its own.
        yanchuan::StartUpTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        yanchuan::OperationsTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        yanchuan::ClockTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "window_test.moc"
