#pragma once

#include <QString>

// The sequencer's "Next" step as the resume of an interrupted evening uses
// it: the dance becomes the top Program row and is taken as played (marked,
// logged again in temp.txt, listed in Played Earlier), without sound.
class ResumeStep {
public:
    virtual ~ResumeStep() = default;
    virtual void replayPlayed(const QString& displayName) = 0;
};
