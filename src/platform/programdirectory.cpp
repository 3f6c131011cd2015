/*
 * Settles on one data directory by trying up to three candidates in order, then joins file names
 * onto it.
 */
#include "programdirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString absoluteClean(const QString& path)
{
    // A relative path is taken from the current working directory, so the result still holds if
    // that changes later; symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

ProgramDirectory::ProgramDirectory(QString path)
    : m_path(std::move(path))
{
}

ProgramDirectory ProgramDirectory::resolve(const QString& homeOption, const QString& executableDir)
{
    if (!homeOption.isEmpty()) {
        const QString home = absoluteClean(homeOption);
        QDir().mkpath(home);
        return ProgramDirectory(home);
    }
    if (!executableDir.isEmpty()) {
        const QFileInfo exe(executableDir);
        // A portable install keeps its data beside the program.
        if (exe.isDir() && exe.isWritable())
            return ProgramDirectory(absoluteClean(executableDir));
    }
    // GenericDataLocation honours XDG_DATA_HOME and falls back to ~/.local/share.
    const QString data =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/QuorvaPlayer");
    const QString path = QDir::cleanPath(data);
    QDir().mkpath(path);
    return ProgramDirectory(path);
}

QString ProgramDirectory::filePath(const QString& fileName) const
{
    // QDir joins with "/", but returns an absolute `fileName` unchanged, outside m_path.
    return QDir(m_path).filePath(fileName);
}
