/*
 * Gives each test a fresh temporary folder set as the program folder, holding a copy of the built
 * database, and installs a scripted UI. TearDown checks that the scripted UI was used up, then
 * undoes both.
 */
#include "support/ProgramFolderFixture.h"

#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"
#include "support/SqliteFile.h"

#include <QFile>

namespace qv::test {

void ProgramFolderFixture::SetUp() {
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    platform::SetProgramFolder(dir->path());
    const QString db = pathOf(QStringLiteral("Quorvilla.db"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_TEST_DB_PATH), db)) << "built database missing";
    // The copy keeps the source file's permissions. Owner read and write lets tests change the
    // database.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    auto scripted = std::make_unique<ScriptedUi>();
    ui = scripted.get();
    platform::SetUi(std::move(scripted));
}

void ProgramFolderFixture::TearDown() {
    // ui is still null if SetUp failed before installing it.
    if (ui)
        ui->expectDrained();
    platform::SetUi(nullptr);
    ui = nullptr;
    platform::SetProgramFolder(QString());
    // The folder is deleted last, after the program folder no longer points at it.
    dir.reset();
}

QString ProgramFolderFixture::pathOf(const QString& name) const {
    return dir->path() + u'/' + name;
}

void ProgramFolderFixture::removeDatabase() {
    QFile::remove(pathOf(QStringLiteral("Quorvilla.db")));
}

void ProgramFolderFixture::execSql(const QString& sql, const QVariantList& values) {
    ASSERT_TRUE(ExecSql(pathOf(QStringLiteral("Quorvilla.db")), sql, values)) << sql.toStdString();
}

QVariant ProgramFolderFixture::queryValue(const QString& sql, const QVariantList& values) {
    return QueryValue(pathOf(QStringLiteral("Quorvilla.db")), sql, values);
}

} // namespace qv::test
