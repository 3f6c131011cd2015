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
    const std::string* name; // as the file system spells it (in the directory's listing)
    QString text;            // decoded, for the walk order
};

} // namespace

bool MusicIndex::read(const std::string& path, bool followLink, Listing& out, int& error)
{
    out = Listing();
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat self {};
    DIR* dir = ::fstat(fd, &self) == 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        error = errno;
        ::close(fd);
        return false;
    }
    out.device = self.st_dev;
    out.inode = self.st_ino;
    if (isPseudoFileSystem(fd)) {
        out.pseudo = true;
        ::closedir(dir);
        return true;
    }
    auto entryError = [&out, &path](const char* name) {
        out.errors.emplace_back(errno, path == "/" ? "/" + std::string(name) : path + '/' + name);
    };
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                out.errors.emplace_back(errno, path);
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        unsigned char type = entry->d_type;
        struct stat st {};
        if (type == DT_UNKNOWN) {
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                entryError(name);
                continue;
            }
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : 0;
        }
        if (type == DT_DIR) {
            out.subdirs.emplace_back(name);
        } else if (type == DT_LNK) {
            // A link counts as the file it names; a link to a directory is not walked.
            if (::fstatat(fd, name, &st, 0) != 0)
                entryError(name);
            else if (S_ISREG(st.st_mode))
                type = DT_REG;
        }
        if (type == DT_REG) {
            out.fileKeys.emplace_back();
            keyOfFileSystemName(name, out.fileKeys.back());
        }
    }
    ::closedir(dir);
    std::sort(out.fileKeys.begin(), out.fileKeys.end());
    return true;
}

class MusicIndex::Walker {
public:
    Walker(MusicIndex& index, const std::unordered_set<std::string>& wanted, const Hooks& hooks, const Listings* known)
        : m_index(index)
        , m_wanted(wanted)
        , m_hooks(hooks)
        , m_known(known)
    {
    }

    void walk(const std::string& root)
    {
        // The starting directory was chosen by the user: a link to it is followed.
        if (!enter(root, true))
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
                const std::string& name = *frame.subdirs[frame.next++].name;
                enter(frame.path == "/" ? "/" + name : frame.path + '/' + name, false);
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
    // Frames move when the stack grows: nothing points into a frame, only
    // into the buffers its vectors own, which stay where they are.
    struct Frame {
        int dir = 0;
        std::string path;
        Listing own;                    // the listing when the walk read it itself
        const Listing* known = nullptr; // else the one found in `known`
        std::vector<Subdir> subdirs;    // in walk order
        std::size_t next = 0;
        const Listing& listing() const { return known ? *known : own; }
    };

    bool cancelled() const { return m_hooks.cancel && m_hooks.cancel->load(std::memory_order_relaxed); }

    void report(int error, const std::string& path)
    {
        if (isMissing(error) || endsWithSys(path) || !m_hooks.onError)
            return;
        m_hooks.onError(ReadError{error, qt_error_string(error), QFile::decodeName(path.c_str())});
    }

    // One directory: it gets the next walk position, its wanted files go into
    // the index and its subdirectories onto the stack. False when it could not
    // be read (it then holds nothing for the walk).
    bool enter(std::string path, bool followLink)
    {
        Frame frame;
        if (m_known) {
            const auto found = m_known->find(path);
            if (found != m_known->end())
                frame.known = &found->second;
        }
        if (!frame.known) {
            int error = 0;
            if (!read(path, followLink, frame.own, error)) {
                report(error, path);
                return false;
            }
        }
        const Listing& listing = frame.listing();
        for (const Frame& ancestor : m_stack) {
            if (ancestor.listing().device == listing.device && ancestor.listing().inode == listing.inode)
                return false;
        }
        if (listing.pseudo)
            return false;
        for (const auto& [error, entry] : listing.errors)
            report(error, entry);

        frame.dir = static_cast<int>(m_index.m_dirs.size());
        m_index.m_dirs.push_back(Dir{path, 0});
        for (std::size_t i = 0; i < listing.fileKeys.size(); ++i) {
            const std::string& key = listing.fileKeys[i];
            // Names equal but for case are one name here: count the directory once.
            if ((i > 0 && listing.fileKeys[i - 1] == key) || (!m_wanted.empty() && m_wanted.count(key) == 0))
                continue;
            m_index.m_byName[key].push_back(frame.dir);
        }
        frame.subdirs.reserve(listing.subdirs.size());
        for (const std::string& name : listing.subdirs)
            frame.subdirs.push_back(Subdir{&name, QFile::decodeName(name.c_str())});
        std::sort(frame.subdirs.begin(), frame.subdirs.end(),
                  [](const Subdir& a, const Subdir& b) { return subdirectoryBefore(a.text, b.text); });
        frame.path = std::move(path);
        m_stack.push_back(std::move(frame));
        return true;
    }

    MusicIndex& m_index;
    const std::unordered_set<std::string>& m_wanted;
    const Hooks& m_hooks;
    const Listings* m_known;
    std::vector<Frame> m_stack;
};

MusicIndex MusicIndex::build(const QString& root, const std::unordered_set<std::string>& wanted, const Hooks& hooks,
                             const Listings* known)
{
    MusicIndex index;
    if (root.isEmpty())
        return index;
    Walker(index, wanted, hooks, known).walk(QFile::encodeName(QDir::cleanPath(root)).toStdString());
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
    const auto size = static_cast<std::size_t>(fileName.size());
    out.resize(size);
    const QChar* in = fileName.constData();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = in[i].unicode();
        if (c >= 0x80) {
            out = fileName.toCaseFolded().toStdString();
            return;
        }
        // Case folding leaves ASCII in ASCII: lower-casing is the whole fold.
        out[i] = static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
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
