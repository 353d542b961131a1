#pragma once

#include "desk/desk.h"

#include <QDialog>

class QTableWidget;
class QTimer;

namespace yanchuan {

// 查看 → 结果源状态: each results service with its host, its state, the time
// of its last success, its failures in a row, its last error in the user's
// words (the client's own text in a tooltip) and the time of its last
// fetches. It shows what the desk's alert watch knows, once a second.
class SourcePanel final : public QDialog {
    Q_OBJECT

public:
    explicit SourcePanel(const Desk& desk, QWidget* parent = nullptr);

    // Brings the rows up to date.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const Desk& m_desk;
    QTableWidget* m_table;
    QTimer* m_timer;
};

} // namespace yanchuan
