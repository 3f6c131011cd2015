/*
 * Keeps three hashes beside copies of the records, all filled by add() alone so they stay in step.
 * Both path and file name queries fold case through the same key functions that add() used.
 */
#include "maintenance/danceindex.h"

namespace {

// A missing key yields a shared empty vector, so the returned reference stays valid and the hash
// gains no entry.
const std::vector<int>& lookUp(const QHash<QString, std::vector<int>>& hash, const QString& key)
{
    static const std::vector<int> none;
    const auto it = hash.constFind(key);
    return it == hash.constEnd() ? none : it.value();
}

} // namespace

DanceIndex::DanceIndex(std::span<const DanceRecord> table)
{
    m_records.reserve(table.size());
    m_pathKeys.reserve(table.size());
    m_byPath.reserve(static_cast<qsizetype>(table.size()));
    m_byFileName.reserve(static_cast<qsizetype>(table.size()));
    m_names.reserve(static_cast<qsizetype>(table.size()));
    for (const DanceRecord& record : table)
        add(record);
}

void DanceIndex::add(const DanceRecord& record)
{
    // Taken before the push, so it equals the new record's index: with two records held, the next
    // is number 2.
    const int number = count();
    m_records.push_back(record);
    m_pathKeys.push_back(pathKey(record.Folder, record.Filename));
    m_byPath[m_pathKeys.back()].push_back(number);
    m_byFileName[caseKey(record.Filename)].push_back(number);
    ++m_names[record.DisplayName];
}

const std::vector<int>& DanceIndex::withFileName(const QString& fileName) const
{
    return lookUp(m_byFileName, caseKey(fileName));
}

const std::vector<int>& DanceIndex::withPath(const QString& folder, const QString& fileName) const
{
    return lookUp(m_byPath, pathKey(folder, fileName));
}

QString DanceIndex::pathKey(const QString& folder, const QString& fileName)
{
    QStringView dir(folder);
    // Folder "C:\Music\" or "C:\Music" with "A.mp3" gives "c:\music\a.mp3".
    if (dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    QString path;
    path.reserve(dir.size() + 1 + fileName.size());
    path.append(dir).append(QLatin1Char('\\')).append(fileName);
    return caseKey(path);
}
