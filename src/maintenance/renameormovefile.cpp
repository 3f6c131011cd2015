#include "maintenance/renameormovefile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool RenameOrMoveFile::isLegalFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || u == u'/' || u == u'\\' || u == u'"' || u == u'?')
            return false;
    }
    return true;
}

namespace {

RenameOrMoveFile::Outcome outcomeOf(int error)
{
    return error == EEXIST ? RenameOrMoveFile::Outcome::TargetExists : RenameOrMoveFile::Outcome::Refused;
}

// For file systems without RENAME_NOREPLACE: link() never replaces a file
// either. Without hard links (some removable media) the rename is refused.
RenameOrMoveFile::Outcome linkAndUnlink(const QByteArray& from, const QByteArray& to)
{
    if (::link(from.constData(), to.constData()) != 0)
        return outcomeOf(errno);
    if (::unlink(from.constData()) != 0) {
        // Both names now hold the file: take the new one back, so nothing changed.
        ::unlink(to.constData());
        return RenameOrMoveFile::Outcome::Refused;
    }
    return RenameOrMoveFile::Outcome::Renamed;
}

} // namespace

RenameOrMoveFile::Outcome RenameOrMoveFile::rename(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Outcome::Renamed;
    const int error = errno;
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP)
        return linkAndUnlink(source, target);
    return outcomeOf(error);
}
