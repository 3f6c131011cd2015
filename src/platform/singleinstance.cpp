/*
 * Turns the program directory into a lock file name and holds that lock until the object is
 * destroyed.
 */
#include "platform/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

SingleInstance::SingleInstance(const QString& programDir)
{
    // Resolves symbolic links, so two routes to one directory share a lock; empty when the path
    // does not exist.
    QString canonical = QFileInfo(programDir).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QFileInfo(programDir).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_lockPath =
        QDir(QDir::tempPath()).filePath(QStringLiteral("quorva-player-%1.lock").arg(QString::fromLatin1(hash)));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    // Replacing a held m_lock would release it for a moment.
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A lock whose process is gone counts as stale at once, not after a delay.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}
