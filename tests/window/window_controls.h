#pragma once

#include "base/gbk_texts.h"
#include "codec/gbk_codec.h"
#include "codec/kill_log_display.h"
#include "forecast/last_two_kill.h"
#include "window/lottery_page.h"
#include "window/window_rig.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <string_view>

// What the window tests see of the window and do to it, as a user would.
namespace yanchuan::testing {

inline QString Shown(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

// What the box shows of a log's text.
inline QString ShownLog(std::string_view gbk) { return QString::fromStdString(KillLogDisplay().Replace(gbk)); }

inline Text LastTwoLine(LotteryKind kind, std::string_view period, std::string_view digit)
{
    return JoinTexts(LastTwoProfileOf(kind).title, period, gbk::kLastTwoKill, digit, ",", digit);
}

// The controls of one page, found by their names.
struct PageControls {
    QTableView* grid;
    QPlainTextEdit* log;
    QPushButton* read;
    QPushButton* analyse;
    QLabel* record;
};

inline PageControls ControlsOf(WindowRig& rig, LotteryKind kind)
{
    const PageSpec& spec = PageSpecOf(kind);
    return {rig.Find<QTableView>(spec.gridName), rig.Find<QPlainTextEdit>(spec.logName),
        rig.Find<QPushButton>(spec.readName), rig.Find<QPushButton>(spec.analyseName),
        rig.Find<QLabel>(QStringLiteral("record_") + QString::fromLatin1(KindName(kind)))};
}

// Sets the rig's clock to 09:MM:SS on 2026-03-11 and waits until the clock
// label shows it, so that the second's tick, and what it started, has run.
inline bool TickAt(WindowRig& rig, int minute, int second)
{
    rig.TheClock().Set({2026, 3, 11, 9, minute, second});
    const QString shown
        = QStringLiteral("09:%1:%2").arg(minute, 2, 10, QLatin1Char('0')).arg(second, 2, 10, QLatin1Char('0'));
    auto* label = rig.Find<QLabel>("标签_时间");
    return QTest::qWaitFor([&] { return label->text() == shown; }, 5000);
}

inline void ShowPage(WindowRig& rig, LotteryKind kind)
{
    rig.Find<QTabWidget>("高级选择夹1")->setCurrentIndex(static_cast<int>(IndexOf(kind)));
}

inline void ClickCell(QTableView* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Types the text as a user does: ASCII on the keyboard, everything else
// committed by an input method.
inline void Type(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            QInputMethodEvent input;
            input.setCommitString(c);
            QApplication::sendEvent(box, &input);
        }
    }
}

inline QString CellShown(QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

} // namespace yanchuan::testing
