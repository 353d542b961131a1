#include "settings/sources_file.h"
#include "window/fonts.h"
#include "window/statistics_models.h"
#include "window/translation.h"
#include "window/window_controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTextEdit>

#include <memory>

namespace yanchuan {
namespace {

using testing::ControlsOf;
using testing::PageControls;
using testing::ShowPage;
using testing::WindowRig;

// Every text the widget and its children show: captions, labels, tooltips,
// actions.
QStringList ShownTexts(const QWidget& top)
{
    QStringList texts = {top.windowTitle(), top.toolTip()};
    for (const QWidget* widget : top.findChildren<QWidget*>()) {
        texts << widget->toolTip();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* document = qobject_cast<const QTextEdit*>(widget)) {
            texts << document->toPlainText();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        }
    }
    for (const QAction* action : top.findChildren<QAction*>()) {
        // What follows a tab is the shortcut, in Qt's own words for keys.
        texts << action->text().section(QLatin1Char('\t'), 0, 0) << action->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// English words left in a text; the few words that Chinese writes in Latin
// letters too are not counted.
QStringList EnglishWords(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QStringList kept = {QStringLiteral("PK"), QStringLiteral("HTTP"), QStringLiteral("MiB"),
        QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Tab"), QStringLiteral("Return"),
        // A statistician's name, which Chinese texts on statistics keep as it is.
        QStringLiteral("Holm")};
    static const QRegularExpression fileName(QStringLiteral("\\bsources\\.ini\\b"));
    // The settings file's path is the user's, as the dialog shows it.
    const QString path = QString::fromStdString(SourcesFilePath());
    QStringList words;
    for (auto match = word.globalMatch(QString(text).remove(path).remove(fileName)); match.hasNext();) {
        const QString found = match.next().captured();
        if (!kept.contains(found)) {
            words << found;
        }
    }
    return words;
}

// The window in Simplified Chinese, with its catalogue and Qt's installed as
// the program installs them for a Chinese system locale.
class ChineseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fonts::SetUpFonts();
        QVERIFY(InstallTranslations(QLocale(QLocale::Chinese, QLocale::China)));
    }

    void init()
    {
        m_fetch = testing::FixtureFetch();
        m_rig = std::make_unique<WindowRig>(m_fetch, DefaultSources(), std::chrono::milliseconds(0));
        QVERIFY(QTest::qWaitForWindowExposed(&m_rig->Window()));
    }
    void cleanup() { m_rig.reset(); }

    void statusLineSpeaksChinese()
    {
        ShowPage(*m_rig, LotteryKind::Pk10);
        QTest::mouseClick(ControlsOf(*m_rig, LotteryKind::Pk10).read, Qt::LeftButton);
        const QString size = QString::number(testing::FixturePage("pk10_trax.html").size());
        QCOMPARE(m_rig->Find<QLabel>("status_pk10")->toolTip().section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("PK拾: 成功 ") + size + QStringLiteral(" 字节，0 毫秒"));
    }

    void countdownSpeaksChinese()
    {
        m_rig->TheClock().Set({2026, 3, 11, 10, 16, 4});
        QTRY_COMPARE(
            m_rig->Find<QLabel>("next_read_VietOne")->text(), QStringLiteral("下次读取 10:16:05（还有 1 秒）"));
    }

    // After reads that bring a page and reads that bring none, with every
    // page shown in turn, nothing the window shows is left in English.
    void noTextIsLeftInEnglish()
    {
        for (const SourceId source : {SourceId::Indo, SourceId::Chongqing}) {
            const Sources sources = DefaultSources();
            m_fetch.Serve("http://" + sources.Host(source) + "/others/draw.php", {});
            m_fetch.Serve("http://" + sources.Host(source) + "/Game/GetNum.aspx?iType=3", {});
        }
        auto* tabs = m_rig->Find<QTabWidget>("高级选择夹1");
        for (const LotteryKind kind : kAllLotteries) {
            ShowPage(*m_rig, kind);
            const PageControls page = ControlsOf(*m_rig, kind);
            QTest::mouseClick(page.read, Qt::LeftButton);
            QTest::mouseClick(page.analyse, Qt::LeftButton);
            QCOMPARE(tabs->currentIndex(), static_cast<int>(IndexOf(kind)));
        }
        QTRY_VERIFY(!m_rig->Find<QLabel>("stale_IndoFive")->isHidden());
        m_rig->Find<QAction>("action_help")->trigger();
        QTRY_VERIFY(m_rig->Find<QTextEdit>("help_text"));
        m_rig->Find<QAction>("action_sources")->trigger();
        QTRY_VERIFY(m_rig->Find<QLineEdit>("host_indo"));
        m_rig->Find<QLineEdit>("host_indo")->setText(QStringLiteral("http://x"));
        m_rig->Find<QDialog>("sources_dialog")->accept();
        QCOMPARE(m_rig->Find<QLabel>("sources_problem")->text(),
            QStringLiteral("印尼的主机不被接受：它带有协议名；只填主机"));
        for (const QString& text : ShownTexts(m_rig->Window())) {
            QVERIFY2(EnglishWords(text).isEmpty(), qPrintable(text));
        }
    }

    // The statistics window names a gap in the history the way the user reads it.
    void aGapIsNamedInChinese()
    {
        QCOMPARE(GapText(LotteryKind::IndoOne, {202612120457, 202612120459, 3}),
            QStringLiteral("缺 3 期：20261212-0457 至 20261212-0459"));
        QCOMPARE(GapText(LotteryKind::Pk10, {504720, 504720, 1}), QStringLiteral("缺 1 期：504720"));
    }

    // The kill log's own menu is Qt's, in Qt's catalogue.
    void killLogMenuIsQtsInChinese()
    {
        const std::unique_ptr<QMenu> menu(ControlsOf(*m_rig, LotteryKind::Chongqing).log->createStandardContextMenu());
        QVERIFY(!menu->actions().isEmpty());
        for (const QAction* action : menu->actions()) {
            const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            QVERIFY2(EnglishWords(text).isEmpty(), qPrintable(text));
        }
    }

private:
    testing::FakeFetch m_fetch;
    std::unique_ptr<WindowRig> m_rig;
};

} // namespace
} // namespace yanchuan

QTEST_MAIN(yanchuan::ChineseTest)
#include "test_chinese.moc"
