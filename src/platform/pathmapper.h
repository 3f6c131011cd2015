#pragma once

#include <QChar>
#include <QMap>
#include <QString>

// Stored folders keep the backslash form written on Windows ("C:\Music\Romania").
// The mapper turns a stored folder and file name into a native path and back, so
// that a database written on either system works on the other.
//
// On Linux: a drive-letter folder maps under the root configured for its letter
// (by default "/" - "C:\Music" becomes "/Music"); a folder that starts with "\"
// is absolute; any other folder is relative to the base directory (the program
// directory), which keeps a portable install portable.
class PathMapper {
public:
    explicit PathMapper(QString baseDirectory = QString());

    void setDriveRoot(QChar driveLetter, const QString& nativeRoot);
    // The configured roots by upper-case drive letter (what a drive list offers).
    const QMap<QChar, QString>& driveRoots() const { return m_driveRoots; }

    // Native path of `Folder` & "\" & `Filename`.
    QString toNative(const QString& storedFolder, const QString& fileName) const;
    QString folderToNative(const QString& storedFolder) const;

    // Stored (backslash) form of a native directory: relative to the base
    // directory when below it, under a drive letter when below a configured
    // drive root, else absolute with backslashes.
    QString folderToStored(const QString& nativeFolder) const;

    // When the native path does not exist, looks for a file whose path differs
    // only in letter case (folders copied from Windows); returns the path found,
    // or `nativePath` unchanged.
    static QString resolveCaseInsensitive(const QString& nativePath);

private:
    QString m_base;
    QMap<QChar, QString> m_driveRoots; // upper-case letter -> native root
};
