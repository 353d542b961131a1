/*
 * Shows the [alerts] settings as a form of two spin boxes and four check boxes, filled from the
 * AlertSettings given to the constructor. Settings reads the widgets back into a new
 * AlertSettings, so the page keeps no copy of its own. The widgets are children of the page, which
 * owns and deletes them.
 */
#include "window/alerts_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>

namespace yanchuan {

AlertsPage::AlertsPage(const AlertSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_grace(new QSpinBox(this))
    , m_failures(new QSpinBox(this))
    , m_late(new QCheckBox(tr("A draw is late"), this))
    , m_missed(new QCheckBox(tr("A draw was never read"), this))
    , m_failing(new QCheckBox(tr("A results service keeps failing"), this))
    , m_sound(new QCheckBox(tr("Sound with each alert"), this))
{
    setObjectName(QStringLiteral("alerts_page"));
    // The ranges the settings file takes.
    m_grace->setObjectName(QStringLiteral("alerts_grace"));
    // The range is set before the value because setValue clamps to the range in force, so Settings
    // can only return a value the settings file accepts.
    m_grace->setRange(AlertSettings::kGraceRange.least, AlertSettings::kGraceRange.most);
    m_grace->setSuffix(tr(" s"));
    m_grace->setValue(settings.graceSeconds);
    m_failures->setObjectName(QStringLiteral("alerts_failures"));
    m_failures->setRange(AlertSettings::kFailuresRange.least, AlertSettings::kFailuresRange.most);
    m_failures->setValue(settings.failuresInARow);
    m_late->setObjectName(QStringLiteral("alerts_late"));
    m_late->setChecked(settings.late);
    m_missed->setObjectName(QStringLiteral("alerts_missed"));
    m_missed->setChecked(settings.missed);
    m_failing->setObjectName(QStringLiteral("alerts_failing"));
    m_failing->setChecked(settings.failing);
    m_sound->setObjectName(QStringLiteral("alerts_sound"));
    m_sound->setChecked(settings.sound);

    auto* form = new QFormLayout(this);
    form->addRow(m_late);
    form->addRow(tr("A draw is late when unread this long after its draw time:"), m_grace);
    form->addRow(m_missed);
    form->addRow(m_failing);
    form->addRow(tr("Failed fetches in a row before a service is failing:"), m_failures);
    form->addRow(m_sound);
}

AlertSettings AlertsPage::Settings() const
{
    // The values must follow the order in which AlertSettings takes them; swapping two of the
    // bools would still compile and mix them up.
    return {m_grace->value(), m_failures->value(), m_late->isChecked(), m_missed->isChecked(), m_failing->isChecked(),
        m_sound->isChecked()};
}

} // namespace yanchuan
