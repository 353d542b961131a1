#pragma once

#include <QDialog>

namespace yanchuan {

// 帮助 → 说明: what the two forecasts do, what the marks and the record mean,
// and what the chance figures say about them.
class HelpDialog final : public QDialog {
    Q_OBJECT

public:
    explicit HelpDialog(QWidget* parent = nullptr);
};

} // namespace yanchuan
