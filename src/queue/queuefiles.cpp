/*
 * Keeps the two lists' texts on disk and reads them back. Both signals of each list lead to
 * SaveQueueFiles, saveDue directly and changed through a comparison with the lines last handed to
 * the writer. Loading uses the same lists and so raises the same signals, which m_loading silences
 * until both files are read.
 */
#include "queue/queuefiles.h"

#include "platform/cp1252.h"
#include "platform/textfile.h"
#include "queue/holder.h"
#include "queue/programqueue.h"

#include <QObject>

QueueFiles::QueueFiles(ProgramDirectory directory, ProgramQueue& program, Holder& holder)
    : m_directory(std::move(directory))
    , m_program(program)
    , m_holder(holder)
{
    // The context object is the list, as this class is no QObject; the lambda captures this, so
    // the destructor must cut the connection by its handle.
    m_programSaves = QObject::connect(&m_program, &ProgramQueue::saveDue, &m_program, [this] { SaveQueueFiles(); });
    m_holderSaves = QObject::connect(&m_holder, &Holder::saveDue, &m_holder, [this] { SaveQueueFiles(); });
    m_programChanges = QObject::connect(&m_program, &ProgramQueue::changed, &m_program, [this] { saveIfChanged(); });
    m_holderChanges = QObject::connect(&m_holder, &Holder::changed, &m_holder, [this] { saveIfChanged(); });
}

QueueFiles::~QueueFiles()
{
    QObject::disconnect(m_programSaves);
    QObject::disconnect(m_holderSaves);
    QObject::disconnect(m_programChanges);
    QObject::disconnect(m_holderChanges);
}

QStringList QueueFiles::queueLines(const ProgramQueue& program)
{
    QStringList lines;
    for (const auto& entry : program.rows())
        if (!entry.isBlank())
            lines.append(entry.text);
    // Restoring goes by line number, so overflow lines may follow only 29 full rows; after fewer
    // they would come back as rows.
    if (program.isOccupied(ProgramQueue::LastRow)) {
        for (const auto& entry : program.overflow()) {
            if (entry.isBlank())
                break;
            lines.append(entry.text);
        }
    }
    return lines;
}

QStringList QueueFiles::holderLines(const Holder& holder)
{
    return holder.texts();
}

bool QueueFiles::SaveQueueFiles()
{
    // A refused save leaves the remembered lines alone, so the next change after the hold still
    // sees a difference and writes.
    if (m_loading || (m_writesHeld && m_writesHeld()))
        return false;
    m_writtenQueue = queueLines(m_program);
    m_writtenHolder = holderLines(m_holder);
    m_writer.write(queuePath(), m_writtenQueue);
    m_writer.write(holderPath(), m_writtenHolder);
    if (m_displayWriter)
        m_displayWriter();
    return true;
}

void QueueFiles::flush()
{
    m_writer.flush();
}

QString QueueFiles::queuePath() const
{
    return m_directory.filePath(QString::fromLatin1(QueueFileName));
}

QString QueueFiles::holderPath() const
{
    return m_directory.filePath(QString::fromLatin1(HolderFileName));
}

QStringList QueueFiles::readEntries(const QString& path, int maxLines)
{
    QStringList entries;
    QByteArray bytes;
    if (!TextFile::readBytes(path, bytes))
        return entries;
    const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 10));
    // Rejects a file whose first 10 bytes, or all of them if shorter, are zero.
    if (!head.isEmpty() && head.count('\0') == head.size())
        return entries; // garbage
    for (QByteArrayView line : TextFile::splitLineViews(bytes)) {
        if (line.contains('\0'))
            break;
        QString text = Cp1252::decode(line);
        // Skipped lines don't count towards maxLines and leave no gap, so the caller's index fills
        // the rows in order. The text itself is kept untrimmed.
        if (text.trimmed().isEmpty())
            continue;
        entries.append(std::move(text));
        if (entries.size() >= maxLines)
            break;
    }
    return entries;
}

void QueueFiles::LoadQueueFiles()
{
    m_writer.flush(); // a write still waiting must not land over what is read back
    // Must precede clearAll: a save set off by the emptied lists would replace the files before
    // they are read.
    m_loading = true;
    m_program.clearAll();
    m_holder.clearAll();
    const QStringList queue = readEntries(queuePath(), ProgramQueue::Capacity);
    for (int i = 0; i < queue.size(); ++i) {
        if (i < ProgramQueue::RowCount)
            m_program.restoreRow(i, queue.at(i));
        else
            m_program.restoreOverflow(queue.at(i));
    }
    const QStringList holder = readEntries(holderPath(), Holder::Capacity);
    for (const QString& text : holder)
        m_holder.restoreEntry(text);
    m_loading = false;
    // Taken from the lists rather than the lines read, since the row rules may have altered
    // entries on the way in.
    m_writtenQueue = queueLines(m_program);
    m_writtenHolder = holderLines(m_holder);
}

void QueueFiles::saveIfChanged()
{
    if (m_loading)
        return;
    // A file whose last write failed is written again even when the lists read as written.
    if (queueLines(m_program) != m_writtenQueue || holderLines(m_holder) != m_writtenHolder ||
        m_writer.failed(queuePath()) || m_writer.failed(holderPath()))
        SaveQueueFiles();
}
