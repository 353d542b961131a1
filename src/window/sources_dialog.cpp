/*
 * Edits the four hosts and the alert settings on two tabs, then saves them to the settings file at
 * m_path. On accept, every host is checked with HostProblem, the hosts are saved, and the alerts
 * are saved only when they changed. The desk receives the new values only after the file has been
 * written. A refused host or a failed save keeps the dialog open and shows the reason in the red
 * label. ProblemText shows the core's reason for a refused host translated when it is one of the
 * listed texts, and as it came otherwise.
 */
#include "window/sources_dialog.h"

#include "settings/sources_file.h"
#include "window/alerts_page.h"
#include "window/status_texts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace yanchuan {

namespace {

// The reasons the core gives for refusing a host, as the catalogue knows them.
// clang-format off
constexpr std::array<const char*, 13> kHostProblems = {
    QT_TRANSLATE_NOOP("SourcesDialog", "it is empty"),
    QT_TRANSLATE_NOOP("SourcesDialog", "it holds a space or a control character"),
    QT_TRANSLATE_NOOP("SourcesDialog", "it has a scheme; give the host alone"),
    QT_TRANSLATE_NOOP("SourcesDialog", "it has a path; give the host alone"),
    QT_TRANSLATE_NOOP("SourcesDialog", "it has a user name or password, which would travel in plain HTTP"),
    QT_TRANSLATE_NOOP("SourcesDialog", "the IPv6 address has no closing ']'"),
    QT_TRANSLATE_NOOP("SourcesDialog", "only a port may follow the ']'"),
    QT_TRANSLATE_NOOP("SourcesDialog", "it has no host name before the port"),
    QT_TRANSLATE_NOOP("SourcesDialog", "it has no host name"),
    QT_TRANSLATE_NOOP("SourcesDialog", "the host name is longer than 253 bytes"),
    QT_TRANSLATE_NOOP("SourcesDialog", "the port is not a number from 1 to 65535"),
    QT_TRANSLATE_NOOP("SourcesDialog", "the IPv6 address holds a character other than hexadecimal digits, ':' and '.'"),
    QT_TRANSLATE_NOOP("SourcesDialog", "the host name holds a character other than ASCII letters, digits, '-', '_' and '.'; write an international name in its xn-- form"),
};
// clang-format on

QString ProblemText(std::string_view problem)
{
    // Matches by exact text; a reason that matches no entry is shown untranslated.
    const auto known
        = std::ranges::find_if(kHostProblems, [&](const char* text) { return std::string_view(text) == problem; });
    return known == kHostProblems.end() ? QString::fromStdString(std::string(problem))
                                        : QCoreApplication::translate("SourcesDialog", *known);
}

} // namespace

SourcesDialog::SourcesDialog(Desk& desk, std::string path, QWidget* parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_path(std::move(path))
{
    setObjectName(QStringLiteral("sources_dialog"));
    setWindowTitle(tr("Results sources"));

    auto* form = new QFormLayout;
    for (const SourceId source : kAllSources) {
        // Each edit starts with the desk's current host and is kept in m_hosts at the index of the
        // source's value.
        auto* edit = new QLineEdit(QString::fromStdString(m_desk.GetSources().Host(source)), this);
        // Names each edit "host_" followed by the source's key.
        edit->setObjectName(QStringLiteral("host_") + QString::fromLatin1(SourceKey(source)));
        edit->setToolTip(tr("A host name or address, with \":port\" if it is not 80"));
        form->addRow(StatusTexts::SourceName(source), edit);
        m_hosts[static_cast<std::size_t>(source)] = edit;
    }

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("sources_problem"));
    // It quotes what the user typed and what the system said.
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("QLabel { color: #B00020; }"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* hosts = new QWidget(this);
    hosts->setObjectName(QStringLiteral("hosts_page"));
    auto* hostsLayout = new QVBoxLayout(hosts);
    hostsLayout->addWidget(new QLabel(tr("The hosts the pages are read from"), hosts));
    hostsLayout->addLayout(form);
    hostsLayout->addStretch();

    // The alerts page starts from the desk's current alert settings.
    m_alerts = new AlertsPage(m_desk.Alerts().Settings(), this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("settings_pages"));
    m_pages->addTab(hosts, tr("Results sources"));
    m_pages->addTab(m_alerts, tr("Alerts"));

    // Where the settings go, so that a user can find and keep the file; run.sh
    // hands the window a file of its own and says where the user's would be.
    const QString file = QString::fromStdString(m_path);
    // When this variable is non-empty, the label names both files. Otherwise, whether the settings
    // file exists decides between "Kept in" and "Not set yet". The error_code overload does not
    // throw, and an error counts as not existing.
    const QString usersOwn = qEnvironmentVariable("YANCHUAN_DEMO_SETTINGS");
    std::error_code error;
    const QString where = !usersOwn.isEmpty()
        ? tr("Kept in %1, the demo's own file, which run.sh makes for this run only; your own settings live in %2")
              .arg(file, usersOwn)
        : std::filesystem::exists(m_path, error)
        ? tr("Kept in %1").arg(file)
        : tr("Not set yet; the hosts shown are those of the draw simulator on this computer. They will be kept in %1")
              .arg(file);
    auto* fileLabel = new QLabel(where, this);
    fileLabel->setObjectName(QStringLiteral("settings_file"));
    fileLabel->setTextFormat(Qt::PlainText);
    fileLabel->setWordWrap(true);
    fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(fileLabel);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
}

void SourcesDialog::ShowAlertsPage() { m_pages->setCurrentWidget(m_alerts); }

bool SourcesDialog::CheckHosts(Sources& sources)
{
    for (const SourceId source : kAllSources) {
        QLineEdit* edit = m_hosts[static_cast<std::size_t>(source)];
        // Surrounding spaces are dropped, and the trimmed text is what gets checked and stored.
        const std::string host = edit->text().trimmed().toStdString();
        // The first refused host stops the check and takes the focus. Hosts already set on
        // `sources` are dropped by accept.
        if (const auto problem = HostProblem(host)) {
            m_problem->setText(
                tr("The host for %1 is refused: %2").arg(StatusTexts::SourceName(source), ProblemText(*problem)));
            edit->setFocus();
            return false;
        }
        sources.SetHost(source, host);
    }
    return true;
}

void SourcesDialog::accept()
{
    // A copy of the desk's sources, on which only the hosts are replaced.
    Sources sources = m_desk.GetSources();
    if (!CheckHosts(sources)) {
        return;
    }
    const AlertSettings alerts = m_alerts->Settings();
    // The file is written before the desk changes, so a failed save leaves the desk's hosts and
    // alerts as they were.
    auto problem = SaveSources(m_path, sources);
    // The file gains an [alerts] section only once a user changes one.
    if (!problem && alerts != m_desk.Alerts().Settings()) {
        // Runs only when the hosts were saved without a problem.
        problem = SaveAlerts(m_path, alerts);
    }
    if (problem) {
        m_problem->setText(tr("The settings were not saved: %1").arg(QString::fromStdString(*problem)));
        return;
    }
    // Only after every save succeeds does the desk take each host.
    for (const SourceId source : kAllSources) {
        m_desk.SetHost(source, sources.Host(source));
    }
    m_desk.SetAlertSettings(alerts);
    // The dialog closes only on this path; every failure above returns with the dialog still open.
    QDialog::accept();
}

} // namespace yanchuan
