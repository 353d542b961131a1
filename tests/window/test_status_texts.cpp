#include "window/status_texts.h"

#include <QTest>
#include <QTextDocument>

namespace yanchuan {
namespace {

using namespace std::chrono_literals;

// The status line's texts in the source language, and tooltips that show a
// server's words as they are.
class StatusTextsTest : public QObject {
    Q_OBJECT

private slots:
    void outcomesReadAsTheHeadlessFrontEndTellsThem()
    {
        using Status = FetchOutcome::Status;
        const struct {
            FetchOutcome outcome;
            const char* shown;
        } cases[] = {
            {{"", Status::Ok, 200, 1875, 0ms, ""}, "ok 1875 bytes in 0 ms"},
            {{"", Status::Ok, 404, 120, 3ms, ""}, "HTTP 404, 120 bytes"},
            {{"", Status::Refused, 0, 0, 1ms, ""}, "refused"},
            {{"", Status::TimedOut, 0, 0, 5000ms, ""}, "timed out after 5000 ms"},
            {{"", Status::TimedOut, 0, 12, 5000ms, ""}, "timed out after 5000 ms, 12 bytes read"},
            {{"", Status::Cut, 200, 4 * 1024 * 1024, 9ms, ""}, "cut at 4 MiB"},
            {{"", Status::Failed, 0, 0, 0ms, "Could not resolve host: %1"}, "failed: Could not resolve host: %1"},
            {{"", Status::Failed, 0, 7, 0ms, "reset"}, "failed: reset, 7 bytes read"},
        };
        for (const auto& c : cases) {
            QCOMPARE(StatusTexts::Outcome(c.outcome), QString::fromUtf8(c.shown));
            QCOMPARE(StatusTexts::Outcome(c.outcome).toStdString(), DescribeOutcome(c.outcome));
        }
        QCOMPARE(StatusTexts::SourceName(SourceId::Chongqing), QStringLiteral("chongqing"));

        // A failure whose cause is known reads as the cause, in the user's
        // words rather than the client's.
        FetchOutcome unknownHost {"", Status::Failed, 0, 0, 0ms, "Could not resolve host: x.test"};
        unknownHost.cause = FetchOutcome::Cause::HostNotFound;
        QCOMPARE(StatusTexts::Outcome(unknownHost), QStringLiteral("failed: ") + StatusTexts::Problem(unknownHost));
        QVERIFY(!StatusTexts::Outcome(unknownHost).contains(QStringLiteral("resolve")));
    }

    // What a tooltip shows of a text is what a rich-text document makes of it
    // when Qt takes it for markup, and the text itself otherwise.
    void tooltipsShowMarkupFromOutsideAsText()
    {
        const QString texts[] = {
            QStringLiteral("pk10: failed: <b>bold</b> & <img src=x>"),
            QStringLiteral("<html><body><a href=\"http://x\">link</a></body></html>"),
            QStringLiteral("indo: ok 1875 bytes in 0 ms"),
            QStringLiteral("a &amp; b <i>"),
        };
        for (const QString& text : texts) {
            const QString tip = PlainToolTip(text);
            if (!Qt::mightBeRichText(tip)) {
                QCOMPARE(tip, text);
                continue;
            }
            QTextDocument shown;
            shown.setHtml(tip);
            QCOMPARE(shown.toPlainText(), text);
        }
    }
};

} // namespace
} // namespace yanchuan

QTEST_MAIN(yanchuan::StatusTextsTest)
#include "test_status_texts.moc"
