// The user's settings database made from the shipped one and kept up to date with later
// shipped ones: what the user changed stays, what a later build adds comes in once.
#include "common/ShippedSettings.h"
#include "platform/core/ProgramFolder.h"
#include "support/ShippedDatabase.h"
#include "support/SqliteFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Runs `sql` (statements separated by ";") on the database at `path`, made when missing.
void execAll(const QString& path, const QString& sql) {
    const bool opened = test::WithSqliteFile(path, [&](QSqlDatabase& db) {
        for (const QString& statement : sql.split(u';', Qt::SkipEmptyParts)) {
            if (statement.trimmed().isEmpty())
                continue;
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
        }
    });
    ASSERT_TRUE(opened) << path.toStdString();
}

// Every row of a query, each row's values joined by "|", rows joined by "; ".
QString rowsOf(const QString& path, const QString& sql) {
    QStringList rows;
    test::WithSqliteFile(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            rows << QStringLiteral("<") + sql + QStringLiteral(" failed>");
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            rows << values.join(u'|');
        }
    });
    return rows.join(QStringLiteral("; "));
}

// A first build's settings: a table of keyed settings whose numbers the database gives,
// keyless classes, hot keys keyed by their given number, and plans shipped empty.
const char* kFirstBuild = R"(
create table Config (ID integer primary key autoincrement, Description text collate nocase not null unique,
  ConfigValue text);
insert into Config (Description, ConfigValue) values ('A', '1');
insert into Config (Description, ConfigValue) values ('B', '2');
create table Kind (Class text collate nocase, Description text);
insert into Kind values ('甲', '一');
insert into Kind values ('乙', '二');
create table HotKey (HotKeyID integer primary key, HOTKEY integer);
insert into HotKey values (0, 81);
insert into HotKey values (1, 88);
create table Plan (PlanInfo text, RemindTime datetime, Status text);
)";

// What the user does in between: changes a shipped setting, deletes a shipped class and a
// shipped hot key, makes a class of their own, adds plans and deletes the first.
const char* kUsersChanges = R"(
update Config set ConfigValue = 'mine' where Description = 'A';
delete from Kind where Class = '乙';
delete from HotKey where HotKeyID = 1;
insert into Kind values ('丙', '自己的');
insert into Plan values ('p1', '2024-01-01 08:00:00', '已下单');
insert into Plan values ('p2', '2024-01-02 08:00:00', '已下单');
delete from Plan where PlanInfo = 'p1';
)";

// What every case finds of the user's changes after the later build came in.
const struct {
    const char* sql;
    const char* rows;
} kUsersRowsKept[] = {
    {"select Description, ConfigValue from Config where Description in ('A', 'B') order by ID",
     "A|mine; B|2"},
    {"select Class, Description from Kind where Class in ('甲', '乙', '丙') order by rowid",
     "甲|一; 丙|自己的"},
    {"select HotKeyID from HotKey where HotKeyID < 2 order by HotKeyID", "0"},
    {"select rowid, PlanInfo from Plan", "2|p2"},
};

class ShippedSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        shipped = dir.filePath(QStringLiteral("bin/Quorvilla.db"));
        user = dir.filePath(QStringLiteral("data/Quorvilla.db"));
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        QDir().mkpath(dir.filePath(QStringLiteral("data")));
    }
    // A build: the shipped database made anew from these statements.
    void build(const QString& sql) {
        QFile::remove(shipped);
        execAll(shipped, sql);
    }
    ShippedSettingsResult start() { return BringInShippedSettings(shipped, user); }

    QTemporaryDir dir;
    QString shipped;
    QString user;
};

TEST_F(ShippedSettings, TheFirstStartCopiesEveryShippedTableRowAndIndexForItsOwnerOnly) {
    ASSERT_EQ(test::MakeShippedDatabase(shipped).toStdString(), "");
    const QString before = test::FileDigest(shipped);
    const ShippedSettingsResult r = start();
    ASSERT_TRUE(r.ok) << r.problem.toStdString();
    EXPECT_EQ(QFileInfo(user).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup), 0)
        << "the copy may hold secrets";
    EXPECT_EQ(test::FileDigest(shipped), before) << "the shipped database is only read";

    const QString tables =
        rowsOf(shipped, QStringLiteral("select name from sqlite_master where type = 'table' and "
                                       "name <> 'sqlite_sequence' order by name"));
    ASSERT_FALSE(tables.isEmpty());
    for (const QString& table : tables.split(QStringLiteral("; "))) {
        const QString all = QStringLiteral("select * from \"%1\" order by rowid").arg(table);
        EXPECT_EQ(rowsOf(user, all), rowsOf(shipped, all)) << table.toStdString();
        const QString schema =
            QStringLiteral("select type, name, sql from sqlite_master where tbl_name = '%1' "
                           "order by name")
                .arg(table);
        EXPECT_EQ(rowsOf(user, schema), rowsOf(shipped, schema)) << table.toStdString();
    }
}

TEST_F(ShippedSettings, ALaterBuildBringsInWhatItAddsAndLeavesTheUsersRowsAlone) {
    const struct {
        const char* name;
        const char* later; // statements run after the first build's
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        {"a new table with its rows and index",
         "create table Extra (Name text collate nocase, Size integer default 3);"
         "create index ExtraByName on Extra (Name);"
         "insert into Extra (Name) values ('x');",
         {{"select Name, Size from Extra", "x|3"},
          {"select count(*) from sqlite_master where name = 'ExtraByName'", "1"}}},
        {"new rows in tables keyed each way",
         "insert into Config (Description, ConfigValue) values ('C', '3');"
         "insert into Kind values ('丁', '四');"
         "insert into Kind values ('丙', '随程序');"
         "insert into HotKey values (2, 86);",
         {{"select Description, ConfigValue from Config order by ID", "A|mine; B|2; C|3"},
          {"select Class, Description from Kind order by rowid", "甲|一; 丙|自己的; 丁|四"},
          {"select HotKeyID, HOTKEY from HotKey order by HotKeyID", "0|81; 2|86"}}},
        {"shipped values changed later",
         "update Config set ConfigValue = 'new';"
         "update HotKey set HOTKEY = 90 where HotKeyID = 0;",
         {{"select HOTKEY from HotKey where HotKeyID = 0", "81"}}},
        {"new columns, a collation and a default kept",
         "alter table Plan add column Priority integer not null default 0;"
         "alter table Kind add column Note text collate nocase default 'n';"
         "create index PlanByTime on Plan (RemindTime);",
         {{"select rowid, PlanInfo, Priority from Plan", "2|p2|0"},
          {"select count(*) from Kind where Note = 'N'", "2"},
          {"select count(*) from Kind", "2"},
          {"select count(*) from sqlite_master where name = 'PlanByTime'", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(user);
        build(QString::fromUtf8(kFirstBuild));
        ASSERT_TRUE(start().ok);
        execAll(user, QString::fromUtf8(kUsersChanges));

        build(QString::fromUtf8(kFirstBuild) + QString::fromUtf8(c.later));
        const ShippedSettingsResult r = start();
        ASSERT_TRUE(r.ok) << r.problem.toStdString();
        for (const auto& kept : kUsersRowsKept)
            EXPECT_EQ(rowsOf(user, QString::fromUtf8(kept.sql)), QString::fromUtf8(kept.rows)) << kept.sql;
        for (const auto& [sql, rows] : c.expected)
            EXPECT_EQ(rowsOf(user, QString::fromUtf8(sql)), QString::fromUtf8(rows)) << sql;

        // The same build again, and a start after the user deleted a row it brought in:
        // nothing comes back.
        execAll(user, QStringLiteral("delete from Config where Description = 'B'"));
        const QString digest = test::FileDigest(user);
        ASSERT_TRUE(start().ok);
        EXPECT_EQ(test::FileDigest(user), digest) << "a start with the same shipped database writes nothing";
        EXPECT_EQ(rowsOf(user, QStringLiteral("select count(*) from Config where Description = 'B'")), "0");
    }
}

TEST_F(ShippedSettings, ABuildTheUsersCopyCannotTakeLeavesItWholeAndIsTriedAgain) {
    build(QString::fromUtf8(kFirstBuild));
    ASSERT_TRUE(start().ok);
    execAll(user, QString::fromUtf8(kUsersChanges));
    const QString digest = test::FileDigest(user);

    // A column that no existing row could have, beside a new setting.
    QString later = QString::fromUtf8(kFirstBuild);
    later.replace(QStringLiteral("Status text)"), QStringLiteral("Status text, Owner text not null)"));
    later += QStringLiteral("insert into Config (Description, ConfigValue) values ('C', '3');");
    build(later);
    ShippedSettingsResult r = start();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.problem.startsWith(QStringLiteral("无法把程序自带的设置并入"))) << r.problem.toStdString();
    EXPECT_EQ(test::FileDigest(user), digest) << "all or nothing";
    for (const auto& kept : kUsersRowsKept)
        EXPECT_EQ(rowsOf(user, QString::fromUtf8(kept.sql)), QString::fromUtf8(kept.rows)) << kept.sql;

    // The next build mends its column: the new setting comes in then.
    later.replace(QStringLiteral("Owner text not null)"), QStringLiteral("Owner text not null default '')"));
    build(later);
    r = start();
    ASSERT_TRUE(r.ok) << r.problem.toStdString();
    EXPECT_EQ(rowsOf(user, QStringLiteral("select ConfigValue from Config where Description = 'C'")), "3");
    EXPECT_EQ(rowsOf(user, QStringLiteral("select PlanInfo, Owner from Plan")), "p2|");
}

TEST_F(ShippedSettings, WithoutAShippedDatabaseTheUsersCopyIsNeitherMadeNorTouched) {
    ShippedSettingsResult r = start();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.problem.startsWith(QStringLiteral("找不到程序自带的设置数据库")))
        << r.problem.toStdString();
    EXPECT_FALSE(QFileInfo::exists(user));

    QFile junk(shipped);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database, only a line of text long enough to fill a page header");
    junk.close();
    r = start();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFileInfo::exists(user)) << "no empty copy left behind";

    build(QString::fromUtf8(kFirstBuild));
    ASSERT_TRUE(start().ok);
    execAll(user, QString::fromUtf8(kUsersChanges));
    const QString digest = test::FileDigest(user);
    QFile::remove(shipped);
    EXPECT_FALSE(start().ok);
    EXPECT_EQ(test::FileDigest(user), digest);
}

TEST_F(ShippedSettings, TheProgramFolderIsTheUsersDataFolderMadeAtTheStart) {
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("home-data")).toLocal8Bit());
    platform::SetProgramFolder(QString());
    build(QString::fromUtf8(kFirstBuild));

    const QString folder = dir.filePath(QStringLiteral("home-data/")) + QCoreApplication::applicationName();
    EXPECT_EQ(platform::ProgramFolder(), folder);
    EXPECT_EQ(platform::SettingsFilePath(), folder + QStringLiteral("/Quorvilla.db"));
    const ShippedSettingsResult r = PrepareUserDataFolder(shipped);
    EXPECT_TRUE(r.ok) << r.problem.toStdString();
    EXPECT_EQ(
        rowsOf(platform::SettingsFilePath(), QStringLiteral("select HotKeyID from HotKey order by HotKeyID")),
        "0; 1");
    EXPECT_EQ(platform::ShippedSettingsFilePath(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/Quorvilla.db"));
    qputenv("XDG_DATA_HOME", oldData);
}

} // namespace
