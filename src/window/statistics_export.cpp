/*
 * Writes the statistics window's exports to files: the report's shown draws as CSV, with GBK cells
 * turned into UTF-8, and a widget's rendered picture as PNG.
 */
#include "window/statistics_export.h"

#include "codec/gbk_codec.h"
#include "history/csv.h"

#include <QFile>
#include <QPixmap>
#include <QWidget>

namespace yanchuan {

bool WriteShownCsv(const StatisticsReport& report, const QString& path, QString* error)
{
    const std::string text = ExportCsv(report.kind, report.shown, [](std::string_view gbk) { return GbkToUtf8(gbk); });
    QFile file(path);
    // A short write fails the same way as a failed open, and the QFile's error string explains
    // both.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

bool WriteWidgetPng(QWidget& widget, const QString& path) { return widget.grab().save(path, "PNG"); }

} // namespace yanchuan
