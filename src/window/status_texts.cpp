/*
 * Turns a results source and a fetch's outcome into the status line's words in the user's
 * language. Outcome picks its phrase by the fetch's status. For a failure it uses the client's own
 * detail when the cause is None or Other, and otherwise the phrase Problem gives for the cause.
 * PlainToolTip keeps text that Qt could read as markup showing as plain characters.
 */
#include "window/status_texts.h"

#include <QTextDocument>

#include <array>

namespace yanchuan {

namespace {

// Sizes read are shown in MiB only when they are whole mebibytes: 2097152 bytes gives "2 MiB",
// 1048577 gives "1048577 bytes".
constexpr std::size_t kMiB = 1024 * 1024;

// clang-format off
constexpr std::array<const char*, 4> kSourceNames = {
    QT_TRANSLATE_NOOP("StatusTexts", "indo"),
    QT_TRANSLATE_NOOP("StatusTexts", "viet"),
    QT_TRANSLATE_NOOP("StatusTexts", "chongqing"),
    QT_TRANSLATE_NOOP("StatusTexts", "pk10"),
};
// clang-format on

QString Number(std::size_t n) { return QString::number(static_cast<qulonglong>(n)); }

} // namespace

// Indexes the names by the id's numeric value, so the array's order must follow SourceId's; the
// names were marked under the StatusTexts context, which is where tr looks them up.
QString StatusTexts::SourceName(SourceId source) { return tr(kSourceNames[static_cast<std::size_t>(source)]); }

QString StatusTexts::Outcome(const FetchOutcome& outcome)
{
    const QString ms = QString::number(outcome.elapsed.count());
    const QString size = outcome.bytes >= kMiB && outcome.bytes % kMiB == 0
        ? tr("%1 MiB").arg(Number(outcome.bytes / kMiB))
        : tr("%1 bytes").arg(Number(outcome.bytes));
    switch (outcome.status) {
    case FetchOutcome::Status::Ok:
        if (outcome.httpStatus >= 200 && outcome.httpStatus < 300) {
            // The Ok case always counts plain bytes; only the timeout, cut and failure phrases use
            // the MiB form above.
            return tr("ok %1 bytes in %2 ms").arg(Number(outcome.bytes), ms);
        }
        // An answer outside 2xx, say 503 with 25 bytes, gives "HTTP 503, 25 bytes".
        return tr("HTTP %1, %2 bytes").arg(QString::number(outcome.httpStatus), Number(outcome.bytes));
    case FetchOutcome::Status::Refused:
        return tr("refused");
    case FetchOutcome::Status::TimedOut:
        return outcome.bytes > 0 ? tr("timed out after %1 ms, %2 read").arg(ms, size)
                                 : tr("timed out after %1 ms").arg(ms);
    case FetchOutcome::Status::Cut:
        return tr("cut at %1").arg(size);
    case FetchOutcome::Status::Failed:
        // Failed leaves the switch for the code below, as does any status not listed.
        break;
    }
    // The client's own words are English and technical: the user reads the
    // cause in their language, and the words stay in the tooltip and the
    // source panel.
    const QString detail = outcome.cause == FetchOutcome::Cause::None || outcome.cause == FetchOutcome::Cause::Other
        ? QString::fromStdString(outcome.detail)
        : Problem(outcome);
    return outcome.bytes > 0 ? tr("failed: %1, %2 read").arg(detail, size) : tr("failed: %1").arg(detail);
}

QString StatusTexts::Problem(const FetchOutcome& outcome)
{
    using Cause = FetchOutcome::Cause;
    if (outcome.Succeeded()) {
        return {};
    }
    // An outcome that did not succeed yet has status Ok is described by its HTTP code, not by its
    // cause.
    if (outcome.status == FetchOutcome::Status::Ok) {
        return tr("the service answered with an error (HTTP %1)").arg(QString::number(outcome.httpStatus));
    }
    switch (outcome.cause) {
    case Cause::BadAddress:
        return tr("the address cannot be fetched from; check the host in the settings");
    case Cause::HostNotFound:
        return tr("the host name was not found; check the name or the network");
    case Cause::Refused:
        return tr("the service refused the connection; it may not be running");
    case Cause::Unreachable:
        return tr("the service cannot be reached; check the network");
    case Cause::TimedOut:
        return tr("the service did not answer in time");
    case Cause::Broken:
        return tr("the connection broke off before the page came");
    case Cause::BadReply:
        return tr("the service's answer was not a web page");
    case Cause::Redirects:
        return tr("the service sent the request on too often");
    case Cause::Cut:
        return tr("the page was larger than any results page");
    case Cause::Abandoned:
        return tr("the fetch was stopped as the program ended");
    case Cause::Other:
    case Cause::None:
        break;
    }
    // Other, None and any cause not listed get this general phrase.
    return tr("the fetch failed");
}

QString PlainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    // Wrapping the escaped text in a paragraph makes the tooltip take it as rich text, and
    // pre-wrap keeps its spaces and line breaks.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace yanchuan
