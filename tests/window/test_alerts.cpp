/*
 * Runs the main window under QtTest with a fake fetch whose pages are served per URL and a rig
 * clock moved to chosen seconds. FakeNotifier records desktop notifications instead of showing
 * them, so a test can count those whose line starts with a service or lottery name. MovedOn shifts
 * the draw numbers in a saved page so that a recovering service can return newer draws. The first
 * slot walks one outage from the first failed read through the late mark to recovery. The other
 * two slots point the settings directory at a temporary one and check the first-run host dialog
 * and the alerts page.
 */
#include "settings/sources_file.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "window/alerts_page.h"
#include "window/fonts.h"
#include "window/notifier.h"
#include "window/source_panel.h"
#include "window/window_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

namespace yanchuan {
namespace {

using testing::WindowRig;

// Counts what would go to the desktop.
class FakeNotifier final : public Notifier {
public:
    // The callback argument is ignored. Each notification is stored as "summary | body", in
    // arrival order.
    void Notify(const QString& summary, const QString& body, std::function<void(const QString&)>) override
    {
        shown << summary + QStringLiteral(" | ") + body;
    }
    // The notifications whose summary begins with `subject`.
    QStringList Of(const QString& subject) const
    {
        QStringList of;
        for (const QString& line : shown) {
            if (line.startsWith(subject)) {
                of << line;
            }
        }
        return of;
    }
    QStringList shown;
};

// The fixture's IndoOne page moved on by `periods`: its newest draw is then
// 0590 + periods, every one before it in turn.
std::string MovedOn(std::string page, int periods)
{
    // The pattern captures the three digits after "20260311-0", adds periods and pads the result
    // back to four digits. For example, "20260311-0588" moved on by 2 becomes "20260311-0590".
    const QRegularExpression number(QStringLiteral("20260311-0(\\d{3})"));
    // Latin-1 maps each byte to one character and back, so non-ASCII bytes of the page survive the
    // round trip unchanged.
    QString text = QString::fromLatin1(page.data(), static_cast<qsizetype>(page.size()));
    QString moved;
    qsizetype last = 0;
    // The text between matches is copied as it is, and the tail after the last match is appended
    // once the loop ends.
    for (auto match = number.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        moved += text.mid(last, found.capturedStart() - last)
            + QStringLiteral("20260311-%1").arg(found.captured(1).toInt() + periods, 4, 10, QLatin1Char('0'));
        last = found.capturedEnd();
    }
    moved += text.mid(last);
    const QByteArray bytes = moved.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Alerts in the window: a stalled service marks its lottery's tab, says so in
// the status line and sends one notification per outage and one when it ends.
class AlertsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fonts::SetUpFonts(); }

    void aStalledServiceMarksItsTabAndNotifiesOncePerOutage()
    {
        testing::FakeFetch fetch = testing::FixtureFetch();
        WindowRig rig(fetch, DefaultSources(), std::chrono::milliseconds(0));
        FakeNotifier notifier;
        rig.Window().SetNotifier(&notifier);
        auto* tabs = rig.Find<QTabWidget>("高级选择夹1");
        const int indoOne = static_cast<int>(IndexOf(LotteryKind::IndoOne));
        // Each call ticks the rig at the given minute and second of the hour that the comments
        // call 09.
        const auto at = [&](int minute, int second) { QVERIFY(testing::TickAt(rig, minute, second)); };
        at(50, 30);
        QVERIFY(tabs->tabIcon(indoOne).isNull());

        // The indo service stops answering: the read at 09:51:05 fails.
        const std::string url = "http://" + DefaultSources().Host(SourceId::Indo) + "/others/draw_ffc.php";
        const std::string page = testing::FixturePage("offshore_draw_ffc.json");
        // An empty list of pages makes every read of this URL fail. The page was saved first so
        // that recovery can serve it moved on.
        fetch.Serve(url, {});
        at(51, 5);
        // The notification about the service comes with the first failed read, long before the tab
        // is marked late.
        QTRY_COMPARE(notifier.Of(QStringLiteral("indo")).size(), 1);
        at(52, 29);
        // One second before the lateness threshold, the tab is still unmarked.
        QVERIFY(tabs->tabIcon(indoOne).isNull());
        // 0591, drawn at 09:51, is late from 09:52:30 on.
        at(52, 30);
        QTRY_VERIFY(!tabs->tabIcon(indoOne).isNull());
        QVERIFY2(
            tabs->tabToolTip(indoOne).contains(QStringLiteral("20260311-0591")), qPrintable(tabs->tabToolTip(indoOne)));
        QVERIFY2(tabs->tabToolTip(indoOne).contains(QStringLiteral("09:51:00")), qPrintable(tabs->tabToolTip(indoOne)));
        QVERIFY(rig.Find<QLabel>("status_message")->toolTip().contains(QStringLiteral("20260311-0591")));
        // Another failed read and more seconds tell nothing more.
        at(53, 5);
        at(53, 30);
        // The lottery's notification, the one about lateness, was sent once and does not repeat.
        QCOMPARE(notifier.Of(QStringLiteral("印尼分分彩")).size(), 1);
        QCOMPARE(notifier.Of(QStringLiteral("indo")).size(), 1);

        // The source panel says so in words.
        rig.Window().ShowSourcePanel();
        auto* table = rig.Find<QTableWidget>("source_table");
        QVERIFY(table);
        const int indo = static_cast<int>(SourceId::Indo);
        QVERIFY(table->item(indo, 2)->text().startsWith(QStringLiteral("failing since")));
        QCOMPARE(table->item(indo, 5)->text(), QStringLiteral("the fetch failed"));
        // The failed reads counted so far must be at least 3.
        QVERIFY(table->item(indo, 4)->text().toInt() >= 3);

        // The service answers again with every draw since.
        fetch.Serve(url, {MovedOn(page, 4)});
        at(54, 5);
        QTRY_VERIFY(tabs->tabIcon(indoOne).isNull());
        QTRY_COMPARE(notifier.Of(QStringLiteral("indo")).size(), 2);
        QCOMPARE(notifier.Of(QStringLiteral("印尼分分彩")).size(), 2);
        QVERIFY(notifier.Of(QStringLiteral("印尼分分彩")).at(1).contains(QStringLiteral("back to normal")));
        QVERIFY(notifier.Of(QStringLiteral("indo")).at(1).contains(QStringLiteral("back to normal")));
        QVERIFY(tabs->tabToolTip(indoOne).isEmpty());
    }

    // With no settings file the window asks for the hosts before its first
    // read, says where they will be kept, and refuses a host the fetch would.
    void theFirstRunAsksForTheHostsBeforeAnyRead()
    {
        testing::TempDir config;
        testing::ScopedEnv env;
        env.Set("XDG_CONFIG_HOME", config.Path().string());
        // The demo settings variable is removed so that no settings file exists and the first-run
        // path is taken.
        env.Set("YANCHUAN_DEMO_SETTINGS", std::nullopt);
        testing::FakeFetch fetch = testing::FixtureFetch();
        QtEventPump events;
        QtTimers timers;
        FixedClock clock;
        // The Desk is built by hand so that nothing starts reading until the callback calls
        // OnMainWindowCreated.
        Desk desk(fetch, clock, events, {DefaultSources(), {}, nullptr, &timers});
        MainWindow window(desk);
        window.show();
        bool started = false;
        window.AskForSources([&] {
            started = true;
            desk.OnMainWindowCreated();
        });
        auto* dialog = window.findChild<QDialog*>(QStringLiteral("sources_dialog"));
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(
            window.findChild<QLabel*>(QStringLiteral("status_message"))->toolTip().contains(QStringLiteral("not set")));
        const QString file = dialog->findChild<QLabel*>(QStringLiteral("settings_file"))->text();
        QVERIFY2(
            file.startsWith(QStringLiteral("Not set yet")) && file.contains(QString::fromStdString(SourcesFilePath())),
            qPrintable(file));
        QCOMPARE(fetch.Fetches("http://" + DefaultSources().Host(SourceId::Indo) + "/others/draw.php"), 0);

        auto* indo = dialog->findChild<QLineEdit*>(QStringLiteral("host_indo"));
        auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // A host with non-ASCII letters is refused with a message that mentions its "xn--" form,
        // and the callback does not run.
        indo->setText(QStringLiteral("主.cn"));
        ok->click();
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("sources_problem"))->text().contains(QStringLiteral("xn--")));
        QVERIFY(!started);
        indo->setText(QStringLiteral("indo.example"));
        ok->click();
        QTRY_VERIFY(started);
        // Accepting the hosts runs the first read against the new host and writes the settings
        // file.
        QTRY_COMPARE(fetch.Fetches("http://indo.example/others/draw.php"), 1);
        QVERIFY(std::filesystem::exists(SourcesFilePath()));
    }

    // 设置 → 提醒: the alerts' settings written to their section and used at once.
    void theAlertsPageSavesAndApplies()
    {
        testing::TempDir config;
        testing::ScopedEnv env;
        env.Set("XDG_CONFIG_HOME", config.Path().string());
        testing::FakeFetch fetch = testing::FixtureFetch();
        WindowRig rig(fetch, DefaultSources());
        rig.Find<QAction>("action_alerts")->trigger();
        QTRY_VERIFY(rig.Find<QDialog>("sources_dialog"));
        auto* dialog = rig.Find<QDialog>("sources_dialog");
        auto* page = dialog->findChild<AlertsPage*>(QStringLiteral("alerts_page"));
        QVERIFY(page && page->isVisible());
        // Ok applies the new grace and sound settings to the desk at once and writes them to the
        // file. Fields left unset keep AlertSettings' defaults on both sides.
        dialog->findChild<QSpinBox*>(QStringLiteral("alerts_grace"))->setValue(300);
        dialog->findChild<QCheckBox*>(QStringLiteral("alerts_sound"))->setChecked(false);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY(!rig.Find<QDialog>("sources_dialog"));
        AlertSettings expected;
        expected.graceSeconds = 300;
        expected.sound = false;
        QVERIFY(rig.TheDesk().Alerts().Settings() == expected);
        QVERIFY(LoadAlerts(SourcesFilePath(), {}) == expected);
    }
};

} // namespace
} // namespace yanchuan

// Builds the application and runs each private slot in turn, with initTestCase first.
QTEST_MAIN(yanchuan::AlertsTest)
#include "test_alerts.moc"
