// Builds the settings database from the SQL texts in data/db, in file-name order.
// Usage: qv_makedb OUTPUT.db FILE.sql...
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {
// Splits a script at ";" outside quotes and "--" comments.
QStringList statements(const QString& text) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quoted && c == u'-' && i + 1 < text.size() && text[i + 1] == u'-') {
            while (i < text.size() && text[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u';') {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: qv_makedb OUTPUT.db FILE.sql...\n");
        return 2;
    }
    const QString tmp = args[1] + QStringLiteral(".tmp");
    QFile::remove(tmp);
    int rc = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(tmp);
        if (!db.open()) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(tmp));
            return 1;
        }
        db.transaction();
        for (int i = 2; i < args.size() && rc == 0; ++i) {
            QFile f(args[i]);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(args[i]));
                rc = 1;
                break;
            }
            for (const QString& s : statements(QString::fromUtf8(f.readAll()))) {
                QSqlQuery q(db);
                if (!q.exec(s)) {
                    std::fprintf(stderr, "%s: %s\n  in: %s\n", qPrintable(args[i]),
                                 qPrintable(q.lastError().text()), qPrintable(s));
                    rc = 1;
                    break;
                }
            }
        }
        if (rc == 0)
            db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    if (rc != 0) {
        QFile::remove(tmp);
        return rc;
    }
    // It holds no secret (the user's copy does, and is its owner's alone): every user of an
    // installed program makes a copy from it.
    if (!QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                        QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther)) {
        std::fprintf(stderr, "cannot make %s readable by every user\n", qPrintable(tmp));
        QFile::remove(tmp);
        return 1;
    }
    QFile::remove(args[1]);
    return QFile::rename(tmp, args[1]) ? 0 : 1;
}
