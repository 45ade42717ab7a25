#include "platform/core/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>

namespace qv::platform {

ReplacementFile::ReplacementFile(const QString& target) : m_target(target) {
    const QFileInfo info(target);
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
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

bool CommitWhole(QSaveFile& file) {
    if (!file.isOpen())
        return false;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit(); // ends the writing; the temporary file goes away
        return false;
    }
    return file.commit();
}

} // namespace qv::platform
