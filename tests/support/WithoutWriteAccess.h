#pragma once
// Files and folders without their write permission, as a user meets them (a read-only data
// folder, a read-only settings file). Root writes wherever it likes, so under root the tree
// that holds them is given to an unprivileged user, and the file-system user of this thread
// is that user while the object lives: the code under test must run on this thread.
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::test {

class WithoutWriteAccess {
public:
    // `tree`: the folder that holds whatever the code under test reaches; `paths`: what
    // loses its write permission.
    WithoutWriteAccess(const QString& tree, const QStringList& paths) : m_tree(tree), m_paths(paths) {
        m_root = ::geteuid() == 0;
        if (m_root)
            owner(kNobody);
        for (const QString& p : m_paths)
            mode(p, false);
        if (m_root) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
        }
    }
    ~WithoutWriteAccess() {
        if (m_root) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
        for (const QString& p : m_paths)
            mode(p, true);
        if (m_root)
            owner(0);
    }
    WithoutWriteAccess(const WithoutWriteAccess&) = delete;
    WithoutWriteAccess& operator=(const WithoutWriteAccess&) = delete;

private:
    static constexpr uid_t kNobody = 65534;

    void owner(uid_t id) const {
        const auto give = [id](const QString& p) {
            if (::lchown(QFile::encodeName(p).constData(), id, id) != 0)
                std::perror("lchown");
        };
        give(m_tree);
        for (QDirIterator it(m_tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            give(it.next());
    }
    static void mode(const QString& path, bool writable) {
        const QByteArray p = QFile::encodeName(path);
        struct stat st {};
        if (::stat(p.constData(), &st) != 0)
            return;
        const mode_t m = st.st_mode & 07777;
        ::chmod(p.constData(), writable ? (m | S_IWUSR) : (m & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)));
    }

    QString m_tree;
    QStringList m_paths;
    bool m_root = false;
};

} // namespace qv::test
