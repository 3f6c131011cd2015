#pragma once

#include <QString>

// The view of the Program that a database restore needs: rows that name a
// dance no longer in the table are removed (rows below move up and the
// Program refills from its overflow).
class ProgramRows {
public:
    virtual ~ProgramRows() = default;
    virtual int rowCount() const = 0;
    virtual QString rowText(int row) const = 0;
    virtual void removeRow(int row) = 0;
};
