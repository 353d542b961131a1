#include "window/sources_dialog.h"

#include "settings/sources_file.h"
#include "window/status_texts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace yanchuan {

namespace {

// The reasons the core gives for refusing a host, as the catalogue knows them.
// clang-format off
constexpr std::array<const char*, 11> kHostProblems = {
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
};
// clang-format on

QString ProblemText(std::string_view problem)
{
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
        auto* edit = new QLineEdit(QString::fromStdString(m_desk.GetSources().Host(source)), this);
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

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("The hosts the pages are read from, kept in sources.ini"), this));
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
}

bool SourcesDialog::CheckHosts(Sources& sources)
{
    for (const SourceId source : kAllSources) {
        QLineEdit* edit = m_hosts[static_cast<std::size_t>(source)];
        const std::string host = edit->text().trimmed().toStdString();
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
    Sources sources = m_desk.GetSources();
    if (!CheckHosts(sources)) {
        return;
    }
    if (const auto problem = SaveSources(m_path, sources)) {
        m_problem->setText(tr("The settings were not saved: %1").arg(QString::fromStdString(*problem)));
        return;
    }
    for (const SourceId source : kAllSources) {
        m_desk.SetHost(source, sources.Host(source));
    }
    QDialog::accept();
}

} // namespace yanchuan
