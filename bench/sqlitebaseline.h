#pragma once

#include "database/dancerecord.h"

#include <QString>

#include <vector>

class DanceTable;

// The yardstick for the loader: the same records kept in an SQLite table (one
// column per stored field; texts as TEXT, dates as TEXT 'yyyy-mm-dd' or
// 'yyyy-mm-dd hh:mm:ss', numbers as REAL or INTEGER) and read back into the
// same records as the loader fills.
namespace SqliteBaseline {

// Creates the database file at `path` holding `records` in their order.
bool create(const QString& path, const std::vector<DanceRecord>& records, QString* error);

// Reads every row, ordered by rowid, into `table`.
bool read(const QString& path, DanceTable& table, QString* error);

} // namespace SqliteBaseline
