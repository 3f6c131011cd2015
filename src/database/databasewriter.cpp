#include "database/databasewriter.h"

#include "database/dancetable.h"
#include "database/databaseline.h"
#include "platform/cp1252.h"
#include "platform/prompts.h"
#include "platform/textfile.h"

namespace {
const char* const LockedText =
    "Cannot save. Dance db file locked, read-only, or another program is accessing this file";
}

DatabaseWriter::DatabaseWriter(DatabaseContext& context)
    : m_context(context)
{
}

QByteArray DatabaseWriter::serialize(const DanceTable& table)
{
    qsizetype room = 0;
    for (const DanceRecord& record : table.records())
        room += DatabaseLine::maxEncodedSize(record) + 2;
    QByteArray bytes(room, Qt::Uninitialized);
    char* p = bytes.data();
    for (const DanceRecord& record : table.records()) {
        p = DatabaseLine::writeEncoded(record, p);
        *p++ = '\r';
        *p++ = '\n';
    }
    bytes.truncate(p - bytes.constData());
    return bytes;
}

DatabaseWriter::Result DatabaseWriter::write(const DanceTable& table, bool questionMode)
{
    if (table.isEmpty())
        return Result::NothingToWrite;
    // The table is only read: double quotes become code 15 in the written
    // line, and the records in memory keep their quotes.
    return writeContent(serialize(table), questionMode);
}

DatabaseWriter::Result DatabaseWriter::writeContent(const QByteArray& content, bool questionMode)
{
    if (TextFile::writeBytesAtomic(m_context.databasePath(), content))
        return Result::Written;

    // The old file is untouched and the table stays as it is in memory. The
    // file is never held open between operations, so the "already open in this
    // program" case cannot arise here.
    if (m_context.database == DatabaseId::International && questionMode) {
        const bool discard = m_context.prompts.askOkCancel(
            QLatin1String(LockedText) +
            QLatin1String(". \n\n Pressing OK will discard all changes. Cancel remains on this screen"));
        return discard ? Result::FailedDiscard : Result::FailedCancel;
    }
    m_context.prompts.message(QLatin1String(LockedText));
    return Result::Failed;
}
