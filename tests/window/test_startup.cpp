/*
 * Checks the main window as start-up leaves it. The first test covers what each table shows after
 * the start-up read: header row, row numbers, the first period filled in, and empty logs on both
 * the widget and the desk side. The second covers the form's title, places, names, captions, fonts
 * and colours, page by page from a table of expected values. The third covers each grid's row
 * heights, column widths, per-cell fonts and centring. The fourth grows the window and checks that
 * the tables and logs take the added room, then shrinks it and checks that the original layout
 * returns.
 */
#include "model/layouts.h"
#include "window/fonts.h"
#include "window/window_controls.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <memory>
#include <vector>

namespace yanchuan {
namespace {

using testing::CellShown;
using testing::ControlsOf;
using testing::PageControls;
using testing::Shown;
using testing::WindowRig;

// The window right after start-up: the controls of the program's form, at
// their places, with their names, captions, fonts and colours; the tables
// show what the start-up's read of each lottery brought, and no analysis ran.
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fonts::SetUpFonts(); }

    // A fresh window for every test, over the fixture pages.
    void init()
    {
        m_fetch = testing::FixtureFetch();
        m_rig = std::make_unique<WindowRig>(m_fetch, DefaultSources());
        // Waiting until the window is exposed means every geometry checked below is that of
        // laid-out widgets.
        QVERIFY(QTest::qWaitForWindowExposed(&m_rig->Window()));
    }
    void cleanup() { m_rig.reset(); }

    void tablesShowTheStartUpReadAndLogsAreEmpty()
    {
        for (const LotteryKind kind : kAllLotteries) {
            const PageControls page = ControlsOf(*m_rig, kind);
            QVERIFY2(page.grid && page.log, KindName(kind).data());
            const DrawTableLayout& layout = LayoutOf(kind);
            QCOMPARE(page.grid->model()->rowCount(), layout.rows);
            QCOMPARE(page.grid->model()->columnCount(), layout.columns);
            for (int r = 0; r < layout.rows; ++r) {
                for (int c = 0; c < layout.columns; ++c) {
                    // Only row 0 and column 0 are fixed by the layout; inner cells hold fixture
                    // data and are checked only at (1, 1). Row 0 shows the layout's headers, and
                    // column 0 shows the row's own number, e.g. cell (3, 0) shows "3".
                    if (r == 0 || c == 0) {
                        QCOMPARE(CellShown(page.grid, r, c),
                            r == 0 ? Shown(layout.headers[static_cast<std::size_t>(c)]) : QString::number(r));
                    }
                }
            }
            QVERIFY(!CellShown(page.grid, 1, 1).isEmpty());
            QCOMPARE(m_rig->TheDesk().Table(kind).CurrentRow(), 1);
            QVERIFY(page.log->toPlainText().isEmpty());
            QVERIFY(m_rig->TheDesk().Log(kind).KillLogText().empty());
        }
    }

    void titlePlaceAndControlsOfTheForm()
    {
        MainWindow& window = m_rig->Window();
        QCOMPARE(window.windowTitle(), QStringLiteral("砚川高频彩 v0.3"));
        // The outer size is the form's and the menu bar's above it; the form's
        // controls keep their places in the client area below the menu bar.
        auto* menuBar = m_rig->Find<QMenuBar>("menu_bar");
        QVERIFY(menuBar);
        QCOMPARE(menuBar->pos(), QPoint(0, 0));
        // The outer frame sits at (50, 50), 872 wide and 720 plus the menu bar high; a 24-pixel
        // menu bar would give 744.
        QCOMPARE(window.frameGeometry(), QRect(50, 50, 872, 720 + menuBar->height()));
        QCOMPARE(m_rig->Find<QWidget>("client_area")->geometry(),
            QRect(0, menuBar->height(), window.width(), window.height() - menuBar->height()));

        auto* clock = m_rig->Find<QLabel>("标签_时间");
        QVERIFY(clock);
        QCOMPARE(clock->geometry(), QRect(584, 8, 272, 64));
        QCOMPARE(clock->alignment(), Qt::AlignCenter);
        // font() gives the family the label asks for, while QFontInfo gives the face actually
        // used. The two differ, and both are checked.
        QCOMPARE(clock->font().family(), QStringLiteral("Stencil"));
        QCOMPARE(clock->font().pixelSize(), 56);
        QCOMPARE(QFontInfo(clock->font()).family(), QStringLiteral("Noto Sans CJK SC"));
        QVERIFY(QFontInfo(clock->font()).bold());
        QCOMPARE(clock->palette().color(QPalette::WindowText), QColor(255, 0, 0));

        auto* timer = m_rig->Find<QTimer>("时钟1");
        QVERIFY(timer);
        // The timer runs from start-up on, with no click needed.
        QVERIFY(timer->isActive());

        auto* tabs = m_rig->Find<QTabWidget>("高级选择夹1");
        QVERIFY(tabs);
        QCOMPARE(tabs->geometry(), QRect(32, 32, 802, 632));
        QCOMPARE(tabs->tabBar()->font().family(), QStringLiteral("SimSun"));
        QCOMPARE(tabs->tabBar()->font().pixelSize(), 12);
        QCOMPARE(QFontInfo(tabs->tabBar()->font()).family(), QStringLiteral("Noto Serif CJK SC"));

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
        QCOMPARE(tabs->count(), 6);
        for (const auto& p : pages) {
            // The tab index comes from IndexOf, not from the order of the pages table, so the
            // table may list pages in any order.
            const int index = static_cast<int>(IndexOf(p.kind));
            QCOMPARE(tabs->tabText(index), QString::fromUtf8(p.caption));
            QWidget* page = tabs->widget(index);
            auto* grid = page->findChild<QTableView*>(QString::fromUtf8(p.grid));
            auto* log = page->findChild<QPlainTextEdit*>(QString::fromUtf8(p.log));
            auto* read = page->findChild<QPushButton*>(QString::fromUtf8(p.read));
            auto* analyse = page->findChild<QPushButton*>(QString::fromUtf8(p.analyse));
            QVERIFY2(grid && log && read && analyse, p.caption);
            // Every page puts its controls at the same places. The buttons start at x 520, right
            // of the log's right edge at 32 + 408 = 440.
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
            // An always-on vertical bar and wrapping at the widget's width mean the log never
            // scrolls sideways.
            QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(log->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            // The headers are hidden because header text and row numbers are ordinary cells in row
            // 0 and column 0.
            QVERIFY(grid->horizontalHeader()->isHidden());
            QVERIFY(grid->verticalHeader()->isHidden());
        }
        // CJK text in the default face takes its Simplified Chinese forms.
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Noto Sans CJK SC"));
        // No byte of a page is ever read as markup.
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            // Each label uses plain text, so markup characters in fetched text show as they are.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    // Row heights, column widths, font heights and centring are the tables'.
    void gridsShowTheLayoutsOfTheTables()
    {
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
            // Only the listed widths are checked: thirteen for Pk10, eight for Chongqing, seven
            // for the rest.
            for (int column = 0; column < static_cast<int>(c.widths.size()); ++column) {
                QCOMPARE(grid->columnWidth(column), c.widths[static_cast<std::size_t>(column)]);
            }
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                QCOMPARE(grid->rowHeight(row), c.rowHeight);
            }
            const auto pixelSize = [&](int row, int column) {
                const QVariant font = grid->model()->index(row, column).data(Qt::FontRole);
                // A cell without its own FontRole gives 0, which is the 0 meaning "default" in the
                // cases table.
                return font.isValid() ? font.value<QFont>().pixelSize() : 0;
            };
            QCOMPARE(pixelSize(1, 1), c.periodFont);
            QCOMPARE(pixelSize(1, 2), c.digitFont);
            // Header cells and row-number cells carry no font of their own.
            QCOMPARE(pixelSize(0, 2), 0);
            QCOMPARE(pixelSize(1, 0), 0);
            const int last = grid->model()->rowCount() - 1;
            // Column 6 exists in every layout, since each widths list has at least seven entries.
            QCOMPARE(grid->model()->index(last, 6).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
            QCOMPARE(grid->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        }
    }

    // The form's size is the least; a larger window gives the room to the
    // tables and logs, and the grid's rows grow until large digits fit.
    void aLargerWindowGivesTheTablesAndLogsTheRoom()
    {
        MainWindow& window = m_rig->Window();
        // The start-up size is also the minimum, while the maximum is left open.
        const QSize least = window.size();
        QCOMPARE(window.minimumSize(), least);
        QVERIFY(window.maximumSize().width() > 4000);
        window.resize(least + QSize(600, 400));
        QTRY_COMPARE(window.size(), least + QSize(600, 400));
        // The tab widget takes all of the added 600 by 400. The clock keeps its size and moves
        // right by 600, staying at the same distance from the right edge.
        QCOMPARE(m_rig->Find<QTabWidget>("高级选择夹1")->geometry(), QRect(32, 32, 802 + 600, 632 + 400));
        QCOMPARE(m_rig->Find<QLabel>("标签_时间")->geometry(), QRect(584 + 600, 8, 272, 64));
        QWidget* client = m_rig->Find<QWidget>("client_area");
        for (const char* name : {"status_indo", "status_message"}) {
            auto* cell = m_rig->Find<QLabel>(name);
            QVERIFY2(client->rect().contains(QRect(cell->mapTo(client, QPoint(0, 0)), cell->size())), name);
            // The status cells lie below 632 + 400 = 1032, the tab widget's grown height.
            QVERIFY2(cell->y() > 632 + 400, name);
        }
        for (const LotteryKind kind : kAllLotteries) {
            // Each page is shown before it is measured.
            m_rig->Find<QTabWidget>("高级选择夹1")->setCurrentIndex(static_cast<int>(IndexOf(kind)));
            const PageControls page = ControlsOf(*m_rig, kind);
            QTRY_COMPARE(page.grid->width(), 736 + 600);
            // The grid gets the full 600 in width but only part of the 400 in height; the log
            // below it takes some of the rest.
            QVERIFY(page.grid->height() > 288 + 200);
            QVERIFY(page.log->width() == 408 + 600 && page.log->height() > 208);
            // The buttons keep their size and names beside the log, below the grid.
            QCOMPARE(page.read->size(), QSize(200, 48));
            QCOMPARE(page.read->x(), 520 + 600);
            QVERIFY(page.read->y() > page.grid->geometry().bottom());
            // The buttons keep their size and move right by 600, staying below the grid and right
            // of the log.
            QVERIFY(page.log->geometry().right() < page.read->x());
            // Every row and column still shows without scrolling.
            int height = 0;
            for (int row = 0; row < page.grid->model()->rowCount(); ++row) {
                height += page.grid->rowHeight(row);
            }
            // The row heights summed over the whole grid still fit its viewport, so no scrolling
            // is needed.
            QVERIFY(height <= page.grid->viewport()->height());
            // The added height goes into the rows, each now taller than the layout's own row
            // height.
            QVERIFY(page.grid->rowHeight(1) > LayoutOf(kind).rowHeight);
            QVERIFY(!page.grid->verticalScrollBar()->isVisible());
            QVERIFY(!page.grid->horizontalScrollBar()->isVisible());
        }
        // 印尼分分彩's ten rows of 30-pixel digits fit their lines.
        QTableView* indo = ControlsOf(*m_rig, LotteryKind::IndoOne).grid;
        QFont digits;
        digits.setPixelSize(30);
        // A default font at 30 pixels, IndoOne's digit size in the cases table, must fit within
        // one grown row.
        QVERIFY(indo->rowHeight(1) >= QFontMetrics(digits).height());

        window.resize(least);
        QTRY_COMPARE(ControlsOf(*m_rig, LotteryKind::IndoOne).grid->geometry(), QRect(32, 72, 736, 288));
        // Back at the least size, the row height returns to 25 and the column width to 160, the
        // values in the cases table.
        QCOMPARE(indo->rowHeight(1), 25);
        QCOMPARE(indo->columnWidth(1), 160);
    }

private:
    testing::FakeFetch m_fetch;
    std::unique_ptr<WindowRig> m_rig;
};

} // namespace
} // namespace yanchuan

QTEST_MAIN(yanchuan::StartUpTest)
#include "test_startup.moc"
