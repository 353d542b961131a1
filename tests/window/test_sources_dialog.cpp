/*
 * Opens the sources dialog through its menu action, in a window whose config home is a fresh
 * temporary directory, and checks what OK does with the host fields. A refused host shows its
 * problem in the dialog and leaves both the file and the desk's hosts as they were. An accepted
 * host rewrites the sources file in place and changes the desk's hosts at once. A path that cannot
 * be written keeps the old hosts. The private helpers look the dialog up again on every call,
 * because after a successful OK it is no longer found.
 */
#include "settings/sources_file.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "window/fonts.h"
#include "window/window_controls.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <memory>

namespace yanchuan {
namespace {

using testing::ControlsOf;
using testing::WindowRig;

// 设置 → 结果源…: the hosts checked as the settings file checks them, written
// to the file with everything else in it kept, and used at once.
class SourcesDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fonts::SetUpFonts(); }

    void init()
    {
        m_config = std::make_unique<testing::TempDir>();
        m_env = std::make_unique<testing::ScopedEnv>();
        // The variable is set before the rig is built, so SourcesFilePath() resolves inside the
        // temporary directory rather than a real user's config.
        m_env->Set("XDG_CONFIG_HOME", m_config->Path().string());
        m_fetch = testing::FixtureFetch();
        m_rig = std::make_unique<WindowRig>(m_fetch, DefaultSources());
        m_rig->Find<QAction>("action_sources")->trigger();
        QTRY_VERIFY(Dialog() && Dialog()->isVisible());
    }
    void cleanup()
    {
        // The teardown order is the reverse of init: the window goes first, then the environment
        // is restored, and only then is the temporary directory removed.
        m_rig.reset();
        m_env.reset();
        m_config.reset();
    }

    void aRefusedHostIsNeitherWrittenNorUsed()
    {
        const struct {
            const char* field;
            const char* host;
            const char* problem;
        } cases[] = {
            {"host_indo", "http://indo.example", "The host for indo is refused: it has a scheme; give the host alone"},
            {"host_pk10", "pk10.example:99999",
                "The host for pk10 is refused: the port is not a number from 1 to 65535"},
            {"host_viet", "  ", "The host for viet is refused: it is empty"},
        };
        for (const auto& c : cases) {
            Host(c.field)->setText(QString::fromUtf8(c.host));
            Ok();
            QCOMPARE(Find<QLabel>("sources_problem")->text(), QString::fromUtf8(c.problem));
            QVERIFY(Dialog()->isVisible());
            // c.field + 5 skips the "host_" prefix, so "host_pk10" gives the key "pk10". The field
            // is put back to its default, so each later case has only one refused field.
            Host(c.field)->setText(QString::fromStdString(DefaultSources().Host(*SourceFromKey(c.field + 5))));
        }
        // Refusal comes before any writing, so the file is never created.
        QVERIFY(!std::filesystem::exists(SourcesFilePath()));
        QCOMPARE(m_rig->TheDesk().GetSources().hosts, DefaultSources().hosts);
    }

    // The file keeps its comments and other sections, no temporary file is
    // left beside it, and the next read goes to the new host.
    void hostsTakenAreWrittenAndUsedAtOnce()
    {
        // The starting file holds a comment line, an old pk10 value with an inline comment, a
        // blank line and a second section, all of which must survive apart from the pk10 value.
        const std::string before = "# my hosts\n[sources]\npk10 = 127.0.0.1:1 ; old\n\n[other]\nkept = yes\n";
        std::filesystem::create_directories(std::filesystem::path(SourcesFilePath()).parent_path());
        std::ofstream(SourcesFilePath()) << before;
        // The spaces around the host are trimmed: the expected host has none.
        Host("host_pk10")->setText(QStringLiteral(" pk10.example:8080 "));
        Ok();
        QTRY_VERIFY(!Dialog());

        Sources expected = DefaultSources();
        expected.SetHost(SourceId::Pk10, "pk10.example:8080");
        QCOMPARE(m_rig->TheDesk().GetSources().hosts, expected.hosts);
        std::ifstream in(SourcesFilePath());
        const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QCOMPARE(after, RewriteSources(before, expected));
        // The replaced line loses its "; old" inline comment, while the line before it is kept.
        QVERIFY(after.starts_with("# my hosts\n[sources]\npk10 = pk10.example:8080\n"));
        QVERIFY(after.ends_with("\n[other]\nkept = yes\n"));
        // The config directory holds exactly one entry, the sources file, so no temporary file was
        // left behind by the write.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(m_config->Path() / "yanchuan"), {}), 1);

        QTest::mouseClick(ControlsOf(*m_rig, LotteryKind::Pk10).read, Qt::LeftButton);
        QCOMPARE(m_fetch.Fetches("http://pk10.example:8080/bulletin/trax.html"), 1);
    }

    void aFileThatCannotBeWrittenKeepsTheOldHosts()
    {
        // A directory with a child now sits at the file's own path, so writing the file fails.
        std::filesystem::create_directories(SourcesFilePath() + "/in-the-way");
        Host("host_indo")->setText(QStringLiteral("indo.example"));
        Ok();
        QVERIFY(Find<QLabel>("sources_problem")->text().startsWith(QStringLiteral("The settings were not saved: ")));
        QVERIFY(Dialog()->isVisible());
        QCOMPARE(m_rig->TheDesk().GetSources().hosts, DefaultSources().hosts);
    }

private:
    QDialog* Dialog() { return m_rig->Find<QDialog>("sources_dialog"); }
    template <typename T> T* Find(const char* name) { return Dialog()->findChild<T*>(QString::fromUtf8(name)); }
    QLineEdit* Host(const char* name) { return Find<QLineEdit>(name); }
    void Ok() { Dialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }

    std::unique_ptr<testing::TempDir> m_config;
    std::unique_ptr<testing::ScopedEnv> m_env;
    testing::FakeFetch m_fetch;
    std::unique_ptr<WindowRig> m_rig;
};

} // namespace
} // namespace yanchuan

QTEST_MAIN(yanchuan::SourcesDialogTest)
#include "test_sources_dialog.moc"
