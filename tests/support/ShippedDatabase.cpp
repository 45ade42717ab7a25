#include "support/ShippedDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace qv::test {

QString MakeShippedDatabase(const QString& path, const QStringList& additions) {
    const QDir sqlDir(QStringLiteral(QV_SOURCE_DIR_PATH "/data/db"));
    QStringList args{path};
    for (const QString& name : sqlDir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        args << sqlDir.filePath(name);
    QTemporaryDir later;
    if (!later.isValid())
        return QStringLiteral("no temporary folder");
    for (qsizetype i = 0; i < additions.size(); ++i) {
        QFile f(later.filePath(QStringLiteral("later-%1.sql").arg(i)));
        if (!f.open(QIODevice::WriteOnly) || f.write(additions[i].toUtf8()) < 0)
            return QStringLiteral("cannot write ") + f.fileName();
        args << f.fileName();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QProcess makedb;
    makedb.setProcessChannelMode(QProcess::MergedChannels);
    makedb.start(QStringLiteral(QV_MAKEDB_PATH), args);
    if (!makedb.waitForFinished(60000) || makedb.exitStatus() != QProcess::NormalExit ||
        makedb.exitCode() != 0)
        return QStringLiteral("qv_makedb failed: ") + QString::fromUtf8(makedb.readAll());
    return {};
}

QString FileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

} // namespace qv::test
