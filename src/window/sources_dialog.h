#pragma once

#include "desk/desk.h"

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace yanchuan {

class AlertsPage;

// 设置 → 结果源… and 设置 → 提醒…: two pages, the hosts of the four results
// sources and when alerts are told. A host the settings file or the fetch
// would refuse is refused here too; what is taken is written to the settings
// file and used from the next read on.
class SourcesDialog final : public QDialog {
    Q_OBJECT

public:
    SourcesDialog(Desk& desk, std::string path, QWidget* parent = nullptr);

    void accept() override;
    // Opens on the alerts' page.
    void ShowAlertsPage();

private:
    // Says what is wrong and returns false, or returns true when every host is taken.
    bool CheckHosts(Sources& sources);

    Desk& m_desk;
    std::string m_path;
    QTabWidget* m_pages;
    AlertsPage* m_alerts;
    std::array<QLineEdit*, 4> m_hosts {};
    QLabel* m_problem;
};

} // namespace yanchuan
