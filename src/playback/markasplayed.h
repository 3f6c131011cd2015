#pragma once

#include "playback/resumestep.h"

class Clock;
class RunningLog;
class Session;

// Takes a dance of an interrupted evening as played again: its record is
// marked (crossed out, played now), it is listed in Played Earlier and in the
// evening's list, and temp.txt gets its line back. This is the part of the
// sequencer's "Next" step that a silent replay needs.
class MarkAsPlayed final : public ResumeStep {
public:
    MarkAsPlayed(Session& session, const RunningLog& runningLog, const Clock& clock);
    void replayPlayed(const QString& displayName) override;

private:
    Session& m_session;
    const RunningLog& m_runningLog;
    const Clock& m_clock;
};
