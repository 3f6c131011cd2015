#pragma once

#include "database/programcheck.h"
#include "queue/programqueue.h"

// The Program as a database restore checks it: rows naming a dance that is
// gone are taken out (the rows below move up).
class ProgramQueueRows final : public ProgramRows {
public:
    explicit ProgramQueueRows(ProgramQueue& program)
        : m_program(program)
    {
    }
    int rowCount() const override { return m_program.occupiedRows(); }
    QString rowText(int row) const override { return m_program.row(row).text; }
    void removeRow(int row) override { m_program.move_up_queue(row); }

private:
    ProgramQueue& m_program;
};
