#pragma once

#include <QString>

// The directory that holds every data file of the player.
class ProgramDirectory {
public:
    explicit ProgramDirectory(QString path);

    // `homeOption` (from --home) wins; else the executable's directory when it is
    // writable (a portable install); else $XDG_DATA_HOME/QuorvaPlayer, created if needed.
    static ProgramDirectory resolve(const QString& homeOption, const QString& executableDir);

    const QString& path() const { return m_path; }
    // Absolute path of a data file in the program directory.
    QString filePath(const QString& fileName) const;

private:
    QString m_path;
};
