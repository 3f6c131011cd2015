#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Tells whether another copy of the player already runs on the same program
// directory. The lock lives in the system's temporary directory, named after
// the program directory, so a refused second copy touches no file of the
// first; a lock left by a crashed copy is taken over (its process is gone).
class SingleInstance {
public:
    explicit SingleInstance(const QString& programDir);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this copy now holds the lock; false when another copy does.
    bool acquire();
    QString lockPath() const { return m_lockPath; }

private:
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
};
