/*
 * Keeps the log's text and the position of its last period mark, scanning only text not yet looked
 * at. A replace restarts the scan from the start, while an append continues from where the last
 * scan stopped. Observers are told after the scan, so LastPeriodMark is already current when they
 * run.
 */
#include "model/kill_log.h"

#include "base/gbk_texts.h"

#include <algorithm>

namespace yanchuan {

void KillLog::SetKillLogText(std::string_view text) { Replace(text, false); }

void KillLog::EditByUser(std::string_view text) { Replace(text, true); }

void KillLog::Replace(std::string_view text, bool byUser)
{
    m_text.assign(text);
    m_lastPeriodMark = -1;
    m_scanFrom = 0;
    ScanForPeriodMarks();
    for (KillLogObserver* observer : std::vector(m_observers)) {
        observer->TextReplaced(byUser);
    }
}

void KillLog::AppendKillLogText(std::string_view text)
{
    if (text.empty()) {
        return;
    }
    m_text.append(text);
    ScanForPeriodMarks();
    for (KillLogObserver* observer : std::vector(m_observers)) {
        observer->TextAppended(text);
    }
}

void KillLog::ScanForPeriodMarks()
{
    const std::string_view text = m_text;
    const std::string_view mark = gbk::kPeriodMark;
    std::size_t i = m_scanFrom;
    while (i < text.size()) {
        // A byte of 0x80 or above leads a two-byte GBK character. A lead with no trail yet stops
        // the scan there until the next append brings the trail.
        const bool lead = static_cast<unsigned char>(text[i]) >= 0x80;
        if (lead && i + 1 == text.size()) {
            break;
        }
        if (text.compare(i, mark.size(), mark) == 0) {
            // Stored as the byte index plus one, and -1 while there is none. Stepping by whole
            // characters keeps a trail byte followed by a lead byte from being taken as a mark.
            m_lastPeriodMark = static_cast<Int>(i) + 1;
        }
        i = NextCharIndex(text, i);
    }
    m_scanFrom = i;
}

void KillLog::AddObserver(KillLogObserver* observer) { m_observers.push_back(observer); }

void KillLog::RemoveObserver(KillLogObserver* observer) { std::erase(m_observers, observer); }

} // namespace yanchuan
