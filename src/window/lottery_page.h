#pragma once

#include "desk/desk.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <string_view>

class QLabel;
class QPushButton;

namespace yanchuan {

class DrawGrid;
class DrawTableModel;
class KillLogView;

// What sets one lottery's page apart beyond its description: its buttons'
// captions (GBK), the object names of its controls, and the font and colour of
// its kill log.
struct PageSpec {
    LotteryKind kind;
    const char* gridName;
    const char* logName;
    const char* readName;
    std::string_view readCaption;
    const char* analyseName;
    std::string_view analyseCaption;
    const char* logFace;
    int logPixelSize;
    int logRed;
    int logGreen;
    int logBlue;
};

const PageSpec& PageSpecOf(LotteryKind kind);

// One tab page: the lottery's grid, its kill log, the read and analyse
// buttons, and the record of its forecasts, all following the desk.
class LotteryPage final : public QWidget {
    Q_OBJECT

public:
    LotteryPage(Desk& desk, LotteryKind kind, QWidget* parent = nullptr);
    ~LotteryPage() override;

    LotteryKind Kind() const { return m_kind; }
    // Hands the user's waiting edit of the log to the desk.
    void SendLogEdit();
    // While a read runs its button is busy and takes no clicks; after it, the
    // page says whether the table is up to date.
    void ShowReading(bool reading);
    // When the schedule reads the lottery next, counted down from now.
    void ShowNextRead(const DateTime& now);
    // Places the controls with `room` beyond the form's size: the grid takes
    // its width and most of its height, the log the rest, and the buttons and
    // labels keep beside them.
    void SetRoom(QSize room);
    // The forecast ledger's record of the lottery, this session's and the
    // whole history's, shown again.
    void ShowRecord();

private:
    void BuildGridAndLog(const PageSpec& spec);
    void BuildButtons(const PageSpec& spec);
    void BuildLabels();
    // A plain-text label at its place, named `name` and the lottery's name.
    QLabel* NewLabel(std::string_view name, const QRect& place, Qt::Alignment alignment);

    Desk& m_desk;
    LotteryKind m_kind;
    DrawTableModel* m_model;
    DrawGrid* m_grid;
    KillLogView* m_log;
    QPushButton* m_read;
    QPushButton* m_analyse;
    QLabel* m_record;
    QLabel* m_stale;
    QLabel* m_nextRead;
};

} // namespace yanchuan
