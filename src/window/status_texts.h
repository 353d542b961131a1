#pragma once

#include "readers/page_fetch.h"
#include "readers/sources.h"

#include <QCoreApplication>
#include <QString>

namespace yanchuan {

// The status line's words for a results source and a fetch's outcome, in the
// user's language; the core's own descriptions are the headless front end's.
class StatusTexts final {
    Q_DECLARE_TR_FUNCTIONS(StatusTexts)

public:
    // "indo", "viet", "chongqing", "pk10" in English.
    static QString SourceName(SourceId source);
    // "ok 1875 bytes in 0 ms", "refused", "timed out after 5000 ms, 12 bytes read", ...
    static QString Outcome(const FetchOutcome& outcome);
    // Why a fetch failed, in a phrase of the user's language: one for each
    // cause the HTTP client's errors fall under, and one for an error status.
    // Empty for a fetch that succeeded.
    static QString Problem(const FetchOutcome& outcome);
};

// The text as a tooltip shows it, character for character: a text from a page,
// a server or a host that Qt would take for markup is escaped and marked as
// rich text, so that it shows as the plain text it is.
QString PlainToolTip(const QString& text);

} // namespace yanchuan
