#pragma once

#include "selector/queuetarget.h"

class ProgramQueue;

// Enter and Shift+Enter in the search box, sent to the Program: a dance as a
// press on its Selector row box queues it (row 28, falling up), a "=" message
// as a new SHOW: entry in the type-2 colour. The queue must outlive this.
class ProgramQueueTarget final : public QueueTarget {
public:
    explicit ProgramQueueTarget(ProgramQueue& program);

    void appendDance(const DanceRecord& dance) override;
    void insertDanceAtTop(const DanceRecord& dance) override;
    void appendMessage(const QString& entryText) override;
    void insertMessageAtTop(const QString& entryText) override;

private:
    ProgramQueue& m_program;
};
