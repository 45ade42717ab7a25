#include "support/ProgramFolderFixture.h"

#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace qv::test {

void ProgramFolderFixture::SetUp() {
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    platform::SetProgramFolder(dir->path());
    const QString db = pathOf(QStringLiteral("Quorvilla.db"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_TEST_DB_PATH), db)) << "built database missing";
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    auto scripted = std::make_unique<ScriptedUi>();
    ui = scripted.get();
    platform::SetUi(std::move(scripted));
}

void ProgramFolderFixture::TearDown() {
    if (ui)
        ui->expectDrained();
    platform::SetUi(nullptr);
    ui = nullptr;
    platform::SetProgramFolder(QString());
    dir.reset();
}

QString ProgramFolderFixture::pathOf(const QString& name) const {
    return dir->path() + u'/' + name;
}

void ProgramFolderFixture::removeDatabase() {
    QFile::remove(pathOf(QStringLiteral("Quorvilla.db")));
}

namespace {
template <typename F>
void withDb(const QString& path, F f) {
    const QString name = QStringLiteral("qv_fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open())
            f(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
} // namespace

void ProgramFolderFixture::execSql(const QString& sql, const QVariantList& values) {
    bool ok = false;
    withDb(pathOf(QStringLiteral("Quorvilla.db")), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        ok = q.exec();
    });
    ASSERT_TRUE(ok) << sql.toStdString();
}

QVariant ProgramFolderFixture::queryValue(const QString& sql, const QVariantList& values) {
    QVariant v;
    withDb(pathOf(QStringLiteral("Quorvilla.db")), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (q.exec() && q.next())
            v = q.value(0);
    });
    return v;
}

} // namespace qv::test
