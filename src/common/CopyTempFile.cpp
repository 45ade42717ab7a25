#include "common/CopyTempFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::shipped {

namespace {

// The kinds of temporary file a start makes, and what SQLite keeps beside a database.
constexpr const char* kKinds[] = {"new", "probe"};
constexpr const char* kJournals[] = {"-journal", "-wal", "-shm"};
// mkostemp's six characters.
constexpr int kUnique = 6;

QString prefixOf(const QString& target) {
    return QStringLiteral(".") + QFileInfo(target).fileName() + u'.';
}

// Whether `name` is one of the temporary files of `target`: ".<name>.<kind>-XXXXXX".
bool isTempName(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix))
        return false;
    for (const char* kind : kKinds) {
        const QString head = prefix + QLatin1String(kind) + u'-';
        if (name.size() == head.size() + kUnique && name.startsWith(head))
            return true;
    }
    return false;
}

void unlinkJournals(const QByteArray& path) {
    for (const char* journal : kJournals)
        ::unlink((path + journal).constData());
}

} // namespace

TempFile::TempFile(const QString& target, const char* kind) {
    const QFileInfo info(target);
    const QByteArray pattern =
        QFile::encodeName(info.absolutePath() + u'/' + prefixOf(target)) + kind + "-XXXXXX";
    // A start beside this one may sweep the file between its making and its lock, taking
    // it for a killed start's: then another one is made.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = pattern;
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            m_error = errno;
            return;
        }
        // A file system without such locks (some network ones) leaves the file unlocked; a
        // sweep then takes it only in that narrow window, and the write below finds it gone.
        if (::flock(fd, LOCK_EX) == 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
                ::close(fd);
                continue;
            }
        }
        m_fd = fd;
        m_path = name;
        return;
    }
    m_error = EEXIST;
}

TempFile::~TempFile() {
    // Removed while still locked, so that no sweep meets it half gone.
    if (!m_path.isEmpty() && !m_kept) {
        ::unlink(m_path.constData());
        unlinkJournals(m_path);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

QString TempFile::path() const {
    return QFile::decodeName(m_path);
}

int TempFile::write(const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

void SweepLeftTempFiles(const QString& target) {
    const QString folder = QFileInfo(target).absolutePath();
    const QString prefix = prefixOf(target);
    const QStringList names =
        QDir(folder).entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        if (!isTempName(name, prefix)) {
            // A journal whose database is gone: nobody writes it any more.
            for (const char* journal : kJournals) {
                const QString suffix = QLatin1String(journal);
                if (name.endsWith(suffix) && isTempName(name.chopped(suffix.size()), prefix) &&
                    !QFileInfo::exists(folder + u'/' + name.chopped(suffix.size())))
                    ::unlink(path.constData());
            }
            continue;
        }
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        // Locked: a start still writes it. Any other failure: nothing tells, so it stays.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Still the file that was opened: its start may have given it another name
            // meanwhile, and a new file may have taken this one.
            struct stat opened {}, named {};
            if (::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
                opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
                unlinkJournals(path);
                ::unlink(path.constData());
            }
        }
        ::close(fd);
    }
}

} // namespace qv::shipped
