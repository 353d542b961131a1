#include "support/process.h"
#include "window/fonts.h"
#include "window/window_controls.h"

#include <QMenuBar>
#include <QStandardPaths>
#include <QTabBar>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace yanchuan {
namespace {

using namespace std::chrono_literals;
using testing::WindowRig;

// An X server of the test's own on a display number it picks itself, with a
// window manager that draws frames; both end with the object.
class FramedDisplay final {
public:
    FramedDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty()) {
            m_problem = "Xvfb and openbox are needed (scripts/install-deps installs them)";
            return;
        }
        // -displayfd: the server takes a free display number and writes it on stdout.
        m_server = std::make_unique<testing::Process>(testing::Command {
            xvfb.toStdString(), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, {}});
        if (!m_server->WaitForOutput("\n", 10s)) {
            m_problem = "Xvfb did not start";
            return;
        }
        m_display = ":" + QString::fromStdString(m_server->OutputSoFar()).trimmed().toStdString();
        // The manager runs its start-up command once it manages the display:
        // a window shown before that may never be framed.
        m_manager = std::make_unique<testing::Process>(testing::Command {
            openbox.toStdString(), {"--sm-disable", "--startup", "echo manager-ready"}, {}, {"DISPLAY=" + m_display}});
        if (!m_manager->WaitForOutput("manager-ready", 10s)) {
            m_problem = "openbox did not start";
        }
    }

    FramedDisplay(const FramedDisplay&) = delete;
    FramedDisplay& operator=(const FramedDisplay&) = delete;

    // Asked to end rather than killed, the server removes its socket and lock file.
    ~FramedDisplay()
    {
        for (testing::Process* process : {m_manager.get(), m_server.get()}) {
            if (process != nullptr) {
                process->Signal(SIGTERM);
                process->Wait(5s);
            }
        }
    }

    // Why the display cannot be had, or nothing when it runs.
    const std::optional<std::string>& Problem() const { return m_problem; }
    const std::string& Display() const { return m_display; }

private:
    std::unique_ptr<testing::Process> m_server;
    std::unique_ptr<testing::Process> m_manager;
    std::optional<std::string> m_problem;
    std::string m_display;
};

// The window under a real window manager's frame: the whole status line shows
// inside it.
class FramedWindowTest : public QObject {
    Q_OBJECT

public:
    explicit FramedWindowTest(std::optional<std::string> problem)
        : m_problem(std::move(problem))
    { }

private slots:
    void initTestCase()
    {
        if (m_problem) {
            QSKIP(m_problem->c_str());
        }
        fonts::SetUpFonts();
    }

    void theStatusLineShowsWholeInsideTheFrame()
    {
        testing::FakeFetch fetch = testing::FixtureFetch();
        WindowRig rig(fetch, DefaultSources());
        MainWindow& window = rig.Window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.frameGeometry().top() < window.geometry().top());
        // The window has fitted itself in the frame: 872 by 720 and the menu
        // bar outside, unless the frame is too tall to leave the status line
        // its room.
        const int menuHeight = rig.Find<QMenuBar>("menu_bar")->height();
        const int frameHeight = window.frameGeometry().height() - window.height();
        QTRY_COMPARE(window.frameGeometry().size(), QSize(872, std::max(720, 704 + frameHeight) + menuHeight));

        QTest::mouseClick(testing::ControlsOf(rig, LotteryKind::IndoOne).read, Qt::LeftButton);
        QWidget* client = rig.Find<QWidget>("client_area");
        for (const char* name : {"status_indo", "status_viet", "status_chongqing", "status_pk10"}) {
            auto* cell = rig.Find<QLabel>(name);
            QVERIFY(cell->isVisible());
            const QRect place(cell->mapTo(&window, QPoint(0, 0)), cell->size());
            QVERIFY2(window.rect().contains(place), name);
            QVERIFY2(client->geometry().contains(place), name);
            QVERIFY(cell->height() >= cell->fontMetrics().height());
            // A short text shows whole; a longer one would show whole in its tooltip.
            QVERIFY2(cell->toolTip().startsWith(cell->text()), qPrintable(cell->text()));
        }
        QCOMPARE(rig.Find<QLabel>("status_indo")->text().section(QLatin1Char(':'), 0, 0), QStringLiteral("indo"));
        QVERIFY(!rig.Find<QLabel>("status_indo")->text().endsWith(QChar(0x2026)));
    }

    // A service that stops answering marks its lottery's tab under the
    // window manager too, with the period that is late in its tooltip.
    void aStalledServiceMarksItsTab()
    {
        testing::FakeFetch fetch = testing::FixtureFetch();
        WindowRig rig(fetch, DefaultSources(), std::chrono::milliseconds(0));
        QVERIFY(QTest::qWaitForWindowExposed(&rig.Window()));
        auto* tabs = rig.Find<QTabWidget>("高级选择夹1");
        const int indoOne = static_cast<int>(IndexOf(LotteryKind::IndoOne));
        const auto at = [&](int minute, int second) { QVERIFY(testing::TickAt(rig, minute, second)); };
        at(50, 30);
        QVERIFY(tabs->tabIcon(indoOne).isNull());
        // From 09:51:05 the indo service brings nothing; 0591, drawn at 09:51,
        // is late from 09:52:30.
        fetch.Serve("http://" + DefaultSources().Host(SourceId::Indo) + "/others/draw_ffc.php", {});
        at(51, 5);
        at(52, 30);
        QTRY_VERIFY(!tabs->tabIcon(indoOne).isNull());
        QVERIFY(tabs->tabBar()->tabRect(indoOne).isValid());
        QVERIFY2(
            tabs->tabToolTip(indoOne).contains(QStringLiteral("20260311-0591")), qPrintable(tabs->tabToolTip(indoOne)));
    }

private:
    std::optional<std::string> m_problem;
};

} // namespace
} // namespace yanchuan

int main(int argc, char** argv)
{
    // The display comes before the application, which connects to it at once.
    yanchuan::FramedDisplay display;
    if (!display.Problem()) {
        ::setenv("DISPLAY", display.Display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    QApplication app(argc, argv);
    yanchuan::FramedWindowTest test(display.Problem());
    return QTest::qExec(&test, argc, argv);
}

#include "test_framed_window.moc"
