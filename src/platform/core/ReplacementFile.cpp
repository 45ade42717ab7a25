/*
 * Replaces files through a temporary file beside the target that a rename commits, finishes
 * QSaveFile writes only when all data reached the file, and turns errno values into Chinese causes
 * for the user.
 */
#include "platform/core/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

namespace qv::platform {

ReplacementFile::ReplacementFile(const QString& target) : m_target(target) {
    const QFileInfo info(target);
    // The leading dot hides the temporary file, the X's become a unique suffix, and keeping it in
    // the target's folder keeps the later rename on one file system.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // Only the name is kept once temp goes out of scope; the destructor or commit deals with the
    // file.
    temp.setAutoRemove(false);
    if (temp.open())
        m_temp = temp.fileName();
}

ReplacementFile::~ReplacementFile() {
    if (!m_committed && !m_temp.isEmpty())
        QFile::remove(m_temp);
}

bool ReplacementFile::commit() {
    if (m_temp.isEmpty() || m_committed)
        return false;
    const QFileInfo old(m_target);
    // A target that does not exist yet gets rw-r--r--.
    if (old.exists())
        QFile::setPermissions(m_temp, old.permissions());
    else
        QFile::setPermissions(m_temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther);
    // rename(2) replaces the target in one step; QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        return false;
    m_committed = true;
    return true;
}

bool CommitWhole(QSaveFile& file, int* error) {
    // errno is read right after the call that failed: removing the temporary file may
    // set it again.
    const auto failed = [error](int cause) {
        if (error)
            *error = cause;
        return false;
    };
    if (!file.isOpen())
        return failed(0);
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const int cause = errno;
        file.cancelWriting();
        // After cancelWriting this commit discards the temporary file and returns false, so the
        // target stays untouched.
        file.commit(); // ends the writing; the temporary file goes away
        return failed(cause);
    }
    errno = 0;
    if (!file.commit())
        return failed(errno);
    return true;
}

QString WriteFailureCause(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘为只读");
    case EFBIG:
        return QStringLiteral("文件超出系统允许的大小");
    default:
        return {};
    }
}

} // namespace qv::platform
