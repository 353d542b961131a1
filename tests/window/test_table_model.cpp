#include "codec/gbk_codec.h"
#include "desk/desk.h"
#include "window/draw_table_model.h"
#include "window/fonts.h"
#include "window/window_rig.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <functional>
#include <vector>

namespace yanchuan {
namespace {

constexpr std::array<int, 4> kRoles = {Qt::DisplayRole, Qt::BackgroundRole, Qt::FontRole, Qt::TextAlignmentRole};

// What the model gives of every cell in each role that the table decides.
std::vector<QVariant> Snapshot(const DrawTableModel& model)
{
    std::vector<QVariant> values;
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount(); ++c) {
            for (const int role : kRoles) {
                values.push_back(model.index(r, c).data(role));
            }
        }
    }
    return values;
}

bool Announced(const QSignalSpy& changes, const QModelIndex& cell, int role)
{
    for (const QList<QVariant>& change : changes) {
        const auto topLeft = change[0].value<QModelIndex>();
        const auto bottomRight = change[1].value<QModelIndex>();
        const auto roles = change[2].value<QList<int>>();
        if (topLeft.row() <= cell.row() && cell.row() <= bottomRight.row() && topLeft.column() <= cell.column()
            && cell.column() <= bottomRight.column() && (roles.isEmpty() || roles.contains(role))) {
            return true;
        }
    }
    return false;
}

// Runs a step of the desk and checks that the model followed its table through
// it: every cell shows the table's text, only the cursor cell of the data area
// is highlighted, and a view heard of every value that changed.
void Follow(DrawTableModel& model, const std::function<void()>& step)
{
    const std::vector<QVariant> before = Snapshot(model);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    step();
    const std::vector<QVariant> after = Snapshot(model);
    const DrawTable& table = model.Table();
    std::size_t at = 0;
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex cell = model.index(r, c);
            QCOMPARE(cell.data().toString(), QString::fromStdString(GbkToUtf8(table.CellText(r, c))));
            if (r > 0 && c > 0) {
                QCOMPARE(cell.data(Qt::BackgroundRole).isValid(), cell == model.CursorIndex());
            }
            for (const int role : kRoles) {
                if (before[at] != after[at]) {
                    QVERIFY2(Announced(changes, cell, role),
                        qPrintable(QStringLiteral("(%1, %2) role %3 changed unannounced").arg(r).arg(c).arg(role)));
                }
                ++at;
            }
        }
    }
}

// The model of each lottery's table under the model tester, while the desk sets
// the table up, reads draws into it, moves its cursor on a click and reads
// other draws over the first.
class TableModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fonts::SetUpFonts(); }

    void followsTheTableThroughSetUpReadsAndClicks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("rewrite"); // the fixture of the second read; none: a page without draws
        const Sources sources = DefaultSources();
        const auto url = [&](SourceId source, const char* path) {
            return QString::fromStdString("http://" + sources.Host(source) + path);
        };
        // clang-format off
        QTest::newRow("Pk10")      << int(LotteryKind::Pk10)      << url(SourceId::Pk10, "/bulletin/trax.html")            << "";
        QTest::newRow("Chongqing") << int(LotteryKind::Chongqing) << url(SourceId::Chongqing, "/Game/GetNum.aspx?iType=3") << "";
        QTest::newRow("VietFive")  << int(LotteryKind::VietFive)  << url(SourceId::Viet, "/others/draw.php")     << "offshore_draw_ffc.json";
        QTest::newRow("IndoFive")  << int(LotteryKind::IndoFive)  << url(SourceId::Indo, "/others/draw.php")     << "offshore_draw_ffc.json";
        QTest::newRow("VietOne")   << int(LotteryKind::VietOne)   << url(SourceId::Viet, "/others/draw_ffc.php") << "offshore_draw.json";
        QTest::newRow("IndoOne")   << int(LotteryKind::IndoOne)   << url(SourceId::Indo, "/others/draw_ffc.php") << "offshore_draw.json";
        // clang-format on
    }

    void followsTheTableThroughSetUpReadsAndClicks()
    {
        QFETCH(int, kind);
        QFETCH(QString, url);
        QFETCH(QString, rewrite);
        const auto lottery = static_cast<LotteryKind>(kind);
        testing::FakeFetch fetch = testing::FixtureFetch();
        FixedClock clock;
        NoEvents events;
        Desk desk(fetch, clock, events);
        DrawTableModel model(desk.Table(lottery));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        Follow(model, [&] { desk.OnMainWindowCreated(); });
        if (QTest::currentTestFailed()) {
            return;
        }

        Follow(model, [&] { desk.Read(lottery); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(model.CursorIndex(), model.index(1, 1));
        QVERIFY(!model.index(1, 1).data().toString().isEmpty());

        Follow(model, [&] { desk.ClickCell(lottery, 3, 0); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(model.CursorIndex(), model.index(3, 1));

        const QString newest = model.index(1, 1).data().toString();
        fetch.Serve(url.toStdString(), {rewrite.isEmpty() ? "" : testing::FixturePage(rewrite.toStdString())});
        Follow(model, [&] { desk.Read(lottery); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(model.index(1, 1).data().toString() != newest);
    }
};

} // namespace
} // namespace yanchuan

QTEST_MAIN(yanchuan::TableModelTest)
#include "test_table_model.moc"
