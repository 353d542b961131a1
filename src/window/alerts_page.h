#pragma once

#include "desk/alert_watch.h"

#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace yanchuan {

// 设置 → 提醒: the [alerts] settings, a page of the settings dialog.
class AlertsPage final : public QWidget {
    Q_OBJECT

public:
    AlertsPage(const AlertSettings& settings, QWidget* parent = nullptr);

    AlertSettings Settings() const;

private:
    QSpinBox* m_grace;
    QSpinBox* m_failures;
    QCheckBox* m_late;
    QCheckBox* m_missed;
    QCheckBox* m_failing;
    QCheckBox* m_sound;
};

} // namespace yanchuan
