#pragma once

#include "desk/desk.h"

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QLineEdit;

namespace yanchuan {

// 设置 → 结果源…: the hosts of the four results sources. A host the settings
// file would refuse is refused here too; the hosts taken are written to the
// settings file and used from the next read on.
class SourcesDialog final : public QDialog {
    Q_OBJECT

public:
    SourcesDialog(Desk& desk, std::string path, QWidget* parent = nullptr);

    void accept() override;

private:
    // Says what is wrong and returns false, or returns true when every host is taken.
    bool CheckHosts(Sources& sources);

    Desk& m_desk;
    std::string m_path;
    std::array<QLineEdit*, 4> m_hosts {};
    QLabel* m_problem;
};

} // namespace yanchuan
