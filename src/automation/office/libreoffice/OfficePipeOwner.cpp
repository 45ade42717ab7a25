/*
 * Works out the paths of the current user's LibreOffice pipes in /tmp or /var/tmp and reports who
 * holds them. When another account's file occupies a pipe path, it throws an error that names the
 * path and that account. Each path is built by pipePath from a folder, the process's uid and the
 * pipe name. OfficePipePath picks a single folder, while the single-instance checks look in both
 * folders.
 */
#include "automation/office/libreoffice/OfficePipeOwner.h"

#include "automation/office/OfficeError.h"
#include "automation/office/libreoffice/SingleInstancePipe.h"
#include "platform/core/UsersSocket.h"

#include <QFile>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::office {

namespace {

// "nobody（uid 65534）", or the id alone for an account without a name.
QString accountName(uid_t account) {
    // uid_t(-1) stands for no known account and gets a fixed message rather than a lookup.
    if (account == uid_t(-1))
        return QStringLiteral("未知账户");
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    // If the lookup fails, finds no entry, or the 1024-byte buffer is too small, the name falls
    // back to the bare uid.
    if (::getpwuid_r(account, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QStringLiteral("%1（uid %2）").arg(QString::fromLocal8Bit(found->pw_name)).arg(account);
    return QStringLiteral("uid %1").arg(account);
}

QByteArray pipePath(const char* folder, const QString& pipeName) {
    // With uid 1000, folder "/tmp" and name "abc", this gives "/tmp/OSL_PIPE_1000_abc".
    return QByteArray(folder) + "/OSL_PIPE_" + QByteArray::number(::getuid()) + '_' + pipeName.toUtf8();
}

PipeOfAnotherAccount singleInstanceTaken(const QByteArray& path, uid_t account) {
    return PipeOfAnotherAccount(
        QStringLiteral("LibreOffice 的单实例管道 %1 被另一个账户 %2 占用：LibreOffice 每次启动都先连接它，"
                       "并把启动参数交给它，所以程序不启动 LibreOffice。请该账户或系统管理员删除这个文件后再试。")
            .arg(QFile::decodeName(path), accountName(account)));
}

} // namespace

QByteArray OfficePipePath(const QString& pipeName) {
    // Uses /tmp when the process can write there, else /var/tmp.
    return pipePath(::access("/tmp", W_OK) == 0 ? "/tmp" : "/var/tmp", pipeName);
}

bool UsersOfficeListens(const QString& pipeName) {
    const QByteArray path = OfficePipePath(pipeName);
    const platform::SocketHolder holder = platform::WhoHoldsSocket(path);
    // Another account's socket throws rather than returning false. NotASocket breaks out to the
    // OfficeError thrown below the switch.
    switch (holder.kind) {
    case platform::SocketHolder::User:
        return true;
    case platform::SocketHolder::Nobody:
        return false;
    case platform::SocketHolder::OtherAccount:
        throw PipeOfAnotherAccount(
            QStringLiteral("LibreOffice 的管道 %1 被另一个账户 %2 占用：程序不连接它，也不在它上面启动 "
                           "LibreOffice。请该账户或系统管理员删除这个文件后再试。")
                .arg(QFile::decodeName(path), accountName(holder.account)));
    case platform::SocketHolder::NotASocket:
        break;
    }
    throw OfficeError(QStringLiteral("LibreOffice 的管道 %1 不是套接字文件：LibreOffice 无法在它上面监听。"
                                     "请删除这个文件后再试。")
                          .arg(QFile::decodeName(path)));
}

QList<QByteArray> SingleInstancePaths(const QString& profileUrl) {
    const QString name = SingleInstancePipeName(profileUrl);
    return {pipePath("/tmp", name), pipePath("/var/tmp", name)};
}

bool UsersOfficeRunsOn(const QString& profileUrl) {
    // Only the user's socket in the chosen folder counts as running, but another account's socket
    // in either folder throws.
    const QByteArray looked = OfficePipePath(SingleInstancePipeName(profileUrl));
    bool runs = false;
    for (const QByteArray& path : SingleInstancePaths(profileUrl)) {
        const platform::SocketHolder holder = platform::WhoHoldsSocket(path);
        if (holder.kind == platform::SocketHolder::OtherAccount)
            throw singleInstanceTaken(path, holder.account);
        if (holder.kind == platform::SocketHolder::User && path == looked)
            runs = true;
    }
    return runs;
}

void NoSingleInstanceOfAnotherAccount(const QString& profileUrl) {
    for (const QByteArray& path : SingleInstancePaths(profileUrl)) {
        // lstat judges a link by its own owner. A file of any type counts, and a missing path
        // passes.
        struct stat file {};
        if (::lstat(path.constData(), &file) == 0 && file.st_uid != ::getuid())
            throw singleInstanceTaken(path, file.st_uid);
    }
}

} // namespace qv::office
