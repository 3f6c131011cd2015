#pragma once

#include "selector/queuetarget.h"

// A Program and Holder that take nothing: for Selectors whose Enter and
// double clicks a test does not look at.
class NoQueueTarget final : public QueueTarget {
public:
    void appendDance(const DanceRecord&) override {}
    void insertDanceAtTop(const DanceRecord&) override {}
    void appendMessage(const QString&) override {}
    void insertMessageAtTop(const QString&) override {}
};
