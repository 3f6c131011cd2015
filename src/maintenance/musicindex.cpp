#include "maintenance/musicindex.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

bool isAscii(const char* name)
{
    for (const char* c = name; *c; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80)
            return false;
    }
    return true;
}

// Errors that mean "not there" rather than "could not read": the walk passes
// them by silently. ELOOP comes from a chain of links that never ends.
bool isMissing(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

bool endsWithSys(const std::string& path)
{
    if (path.size() < 4)
        return false;
    const std::string tail = path.substr(path.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 's' && (tail[2] | 0x20) == 'y' && (tail[3] | 0x20) == 's';
}

// The kernel's views of itself (processes, devices, control groups) hold no
// music, change while they are read and deny much to a normal user: a walk
// that reaches one (a search started at "/") passes it by.
bool isPseudoFileSystem(int fd)
{
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
        return true;
    default:
        return false;
    }
}

struct Subdir {
    std::string name; // as the file system spells it
    QString text;     // decoded, for the walk order
};

} // namespace

class MusicIndex::Walker {
public:
    Walker(MusicIndex& index, const std::unordered_set<std::string>& wanted, const Hooks& hooks)
        : m_index(index)
        , m_wanted(wanted)
        , m_hooks(hooks)
    {
    }

    void walk(const std::string& root)
    {
        // The starting directory was chosen by the user: a link to it is followed.
        if (!enter(root, false))
            return;
        const std::size_t topLevel = m_stack.front().subdirs.size();
        std::size_t topDone = 0;
        while (!m_stack.empty()) {
            if (cancelled()) {
                m_index.m_cancelled = true;
                return;
            }
            Frame& frame = m_stack.back();
            if (frame.next < frame.subdirs.size()) {
                const Subdir& sub = frame.subdirs[frame.next++];
                std::string path = frame.path == "/" ? "/" + sub.name : frame.path + '/' + sub.name;
                enter(std::move(path), true);
                continue;
            }
            m_index.m_dirs[static_cast<std::size_t>(frame.dir)].end = static_cast<int>(m_index.m_dirs.size());
            m_stack.pop_back();
            if (m_stack.size() == 1 && m_hooks.onProgress && topLevel > 0)
                m_hooks.onProgress(static_cast<double>(++topDone) / static_cast<double>(topLevel));
        }
        if (m_hooks.onProgress)
            m_hooks.onProgress(1.0);
    }

private:
    struct Frame {
        int dir = 0;
        std::string path;
        std::vector<Subdir> subdirs;
        std::size_t next = 0;
        dev_t device = 0;
        ino_t inode = 0;
    };

    bool cancelled() const { return m_hooks.cancel && m_hooks.cancel->load(std::memory_order_relaxed); }

    void report(int error, const std::string& path)
    {
        if (isMissing(error) || endsWithSys(path) || !m_hooks.onError)
            return;
        m_hooks.onError(ReadError{error, qt_error_string(error), QFile::decodeName(path.c_str())});
    }

    // Reads one directory: it gets the next walk position, its wanted files go
    // into the index and its subdirectories onto the stack. False when it
    // could not be read (it then holds nothing for the walk).
    bool enter(std::string path, bool noFollow)
    {
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
        const int fd = ::open(path.c_str(), flags);
        if (fd < 0) {
            report(errno, path);
            return false;
        }
        struct stat self {};
        if (::fstat(fd, &self) != 0) {
            report(errno, path);
            ::close(fd);
            return false;
        }
        for (const Frame& ancestor : m_stack) {
            if (ancestor.device == self.st_dev && ancestor.inode == self.st_ino) {
                ::close(fd);
                return false;
            }
        }
        // A file system is looked at where the walk enters it.
        if ((m_stack.empty() || m_stack.back().device != self.st_dev) && isPseudoFileSystem(fd)) {
            ::close(fd);
            return false;
        }
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            report(errno, path);
            ::close(fd);
            return false;
        }

        const int number = static_cast<int>(m_index.m_dirs.size());
        m_index.m_dirs.push_back(Dir{path, 0});
        Frame frame;
        frame.dir = number;
        frame.device = self.st_dev;
        frame.inode = self.st_ino;

        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0)
                    report(errno, path);
                break;
            }
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            unsigned char type = entry->d_type;
            struct stat st {};
            if (type == DT_UNKNOWN) {
                if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                    report(errno, path + '/' + name);
                    continue;
                }
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : 0;
            }
            if (type == DT_DIR) {
                frame.subdirs.push_back(Subdir{name, QFile::decodeName(name)});
            } else if (type == DT_REG) {
                noteFile(name, number);
            } else if (type == DT_LNK) {
                // A link counts as the file it names; a link to a directory is not walked.
                if (::fstatat(fd, name, &st, 0) != 0)
                    report(errno, path + '/' + name);
                else if (S_ISREG(st.st_mode))
                    noteFile(name, number);
            }
        }
        ::closedir(dir);

        std::sort(frame.subdirs.begin(), frame.subdirs.end(),
                  [](const Subdir& a, const Subdir& b) { return subdirectoryBefore(a.text, b.text); });
        frame.path = std::move(path);
        m_stack.push_back(std::move(frame));
        return true;
    }

    void noteFile(const char* name, int dir)
    {
        keyOfFileSystemName(name, m_key);
        if (!m_wanted.empty() && m_wanted.find(m_key) == m_wanted.end())
            return;
        std::vector<int>& dirs = m_index.m_byName[m_key];
        // A directory holds one file per spelling; names equal but for case count once.
        if (dirs.empty() || dirs.back() != dir)
            dirs.push_back(dir);
    }

    MusicIndex& m_index;
    const std::unordered_set<std::string>& m_wanted;
    const Hooks& m_hooks;
    std::vector<Frame> m_stack;
    std::string m_key; // reused for every file name
};

MusicIndex MusicIndex::build(const QString& root, const std::unordered_set<std::string>& wanted, const Hooks& hooks)
{
    MusicIndex index;
    if (root.isEmpty())
        return index;
    Walker(index, wanted, hooks).walk(QFile::encodeName(QDir::cleanPath(root)).toStdString());
    return index;
}

MusicIndex MusicIndex::build(const QString& root, const std::unordered_set<std::string>& wanted)
{
    return build(root, wanted, Hooks());
}

std::string MusicIndex::key(const QString& fileName)
{
    std::string out;
    keyInto(fileName, out);
    return out;
}

void MusicIndex::keyInto(const QString& fileName, std::string& out)
{
    out.clear();
    for (const QChar c : fileName) {
        if (c.unicode() >= 0x80) {
            out = fileName.toCaseFolded().toStdString();
            return;
        }
        // Case folding leaves ASCII in ASCII: lower-casing is the whole fold.
        const char ascii = static_cast<char>(c.unicode());
        out.push_back(ascii >= 'A' && ascii <= 'Z' ? static_cast<char>(ascii - 'A' + 'a') : ascii);
    }
}

void MusicIndex::keyOfFileSystemName(const char* name, std::string& out)
{
    if (!isAscii(name)) {
        out = key(QFile::decodeName(name));
        return;
    }
    out.assign(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

QString MusicIndex::find(const QString& fileName) const
{
    return findKey(key(fileName));
}

QString MusicIndex::findKey(const std::string& key) const
{
    const auto found = m_byName.find(key);
    if (found == m_byName.end())
        return {};
    // Walk order puts a directory's descendants right behind it: a holder
    // inside the last accepted find is below a find, where the walk per file
    // does not go.
    int best = -1;
    int bestEnd = 0;
    for (const int dir : found->second) {
        if (best < 0 || dir >= bestEnd) {
            best = dir;
            bestEnd = m_dirs[static_cast<std::size_t>(dir)].end;
        }
    }
    return QFile::decodeName(m_dirs[static_cast<std::size_t>(best)].path.c_str());
}

QStringList MusicIndex::holders(const QString& fileName) const
{
    QStringList paths;
    const auto found = m_byName.find(key(fileName));
    if (found == m_byName.end())
        return paths;
    for (const int dir : found->second)
        paths.append(QFile::decodeName(m_dirs[static_cast<std::size_t>(dir)].path.c_str()));
    return paths;
}

bool MusicIndex::subdirectoryBefore(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return a.compare(b, Qt::CaseSensitive) < 0;
}
