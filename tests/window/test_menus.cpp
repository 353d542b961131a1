#include "window/fonts.h"
#include "window/window_controls.h"

#include <QAction>
#include <QTextEdit>

#include <memory>

namespace yanchuan {
namespace {

using testing::ControlsOf;
using testing::ShowPage;
using testing::WindowRig;

// The menus and their keys, pressed as a user presses them, wherever the focus is.
class MenusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fonts::SetUpFonts(); }

    void init()
    {
        m_fetch = testing::FixtureFetch();
        m_rig = std::make_unique<WindowRig>(m_fetch, DefaultSources());
        m_rig->Window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_rig->Window()));
    }
    void cleanup() { m_rig.reset(); }

    // F5 reads and Ctrl+Return analyses the page shown, and no other, even
    // with the caret in its log.
    void keysReadAndAnalyseThePageShown()
    {
        const LotteryKind kind = LotteryKind::IndoFive;
        ShowPage(*m_rig, kind);
        QPlainTextEdit* log = ControlsOf(*m_rig, kind).log;
        log->setFocus();
        m_rig->TheDesk().ClickCell(kind, 3, 2);
        m_rig->TheDesk().ClickCell(LotteryKind::IndoOne, 3, 2);
        QTest::keyClick(log, Qt::Key_F5);
        QCOMPARE(ControlsOf(*m_rig, kind).grid->model()->index(1, 1).data().toString(), QStringLiteral("20260311-118"));
        // A read leaves the cursor on row 1: only the page shown was read.
        QCOMPARE(m_rig->TheDesk().Table(kind).CurrentRow(), 1);
        QCOMPARE(m_rig->TheDesk().Table(LotteryKind::IndoOne).CurrentRow(), 3);
        QTest::keyClick(log, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!m_rig->TheDesk().Log(kind).KillLogText().empty());
        QVERIFY(m_rig->TheDesk().Log(LotteryKind::VietFive).KillLogText().empty());
    }

    // Ctrl+Tab and Ctrl+Shift+Tab step through the pages and round from the
    // last to the first.
    void keysStepThroughThePages()
    {
        auto* tabs = m_rig->Find<QTabWidget>("高级选择夹1");
        ShowPage(*m_rig, LotteryKind::VietOne);
        const struct {
            Qt::KeyboardModifiers modifiers;
            int page;
        } steps[] = {
            {Qt::ControlModifier, 5},
            {Qt::ControlModifier, 0},
            {Qt::ControlModifier | Qt::ShiftModifier, 5},
            {Qt::ControlModifier | Qt::ShiftModifier, 4},
        };
        for (const auto& step : steps) {
            QTest::keyClick(tabs->currentWidget(), Qt::Key_Tab, step.modifiers);
            QCOMPARE(tabs->currentIndex(), step.page);
        }
    }

    void ctrlQQuits()
    {
        QTest::keyClick(&m_rig->Window(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!m_rig->Window().isVisible());
    }

    // The guide opens beside the window, which keeps working.
    void theGuideSaysWhatChanceMeans()
    {
        m_rig->Find<QAction>("action_help")->trigger();
        QTRY_VERIFY(m_rig->Find<QTextEdit>("help_text") && m_rig->Find<QTextEdit>("help_text")->isVisible());
        QVERIFY(m_rig->Find<QTextEdit>("help_text")
                    ->toPlainText()
                    .contains(QStringLiteral("No forecast beats chance unless its record shows it")));
        // The chances and the alerts' defaults are the rules' and the settings' own.
        const QString guide = m_rig->Find<QTextEdit>("help_text")->toPlainText();
        for (const char* figure : {"fair draw 81% of the time", "two races 84% of the time",
                 "(90 seconds unless set otherwise)", "(3 unless set otherwise)"}) {
            QVERIFY2(guide.contains(QString::fromUtf8(figure)), figure);
        }
        QTest::mouseClick(ControlsOf(*m_rig, LotteryKind::Chongqing).read, Qt::LeftButton);
        QVERIFY(!m_rig->TheDesk().Table(LotteryKind::Chongqing).CellText(1, 1).empty());
    }

private:
    testing::FakeFetch m_fetch;
    std::unique_ptr<WindowRig> m_rig;
};

} // namespace
} // namespace yanchuan

QTEST_MAIN(yanchuan::MenusTest)
#include "test_menus.moc"
