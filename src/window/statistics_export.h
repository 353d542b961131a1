#pragma once

#include "history/statistics_report.h"

#include <QString>

class QWidget;

// What the statistics window writes to files, apart from its dialogs, so that
// a test can call it with a path.
namespace yanchuan {

// The report's shown draws as CSV (history/csv.h), their GBK cells as UTF-8.
// False, with the reason in `error`, when the file cannot be written.
bool WriteShownCsv(const StatisticsReport& report, const QString& path, QString* error = nullptr);

// The widget as it is drawn, as a PNG file.
bool WriteWidgetPng(QWidget& widget, const QString& path);

} // namespace yanchuan
