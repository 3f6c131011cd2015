#pragma once

#include <QString>

struct SequencerContext;

// The now-playing line: whoever puts an entry on it goes through set(). A
// SHOW: entry shows as its message followed by "     ." and takes almost no
// pause (the pause box runs ".1", its own text kept aside until the next
// entry); STOP, TEASER and a message set the special-entry flag. UI thread only.
class NowPlayingLine {
public:
    explicit NowPlayingLine(SequencerContext& context);

    void set(const QString& entry);

private:
    SequencerContext& m_c;
    bool m_pauseBoxKept = false;
    QString m_keptPauseBoxText;
};
