// The user's settings database made from the shipped one and kept up to date with later
// shipped ones: what the user changed stays, what a later build adds comes in once.
#include "common/ShippedSettings.h"
#include "platform/core/ProgramFolder.h"
#include "support/ShippedDatabase.h"
#include "support/SqliteFile.h"
#include "support/WithoutWriteAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The names of the user tables of a database, in order.
QStringList tablesOf(const QString& path) {
    return rowsOf(path, QStringLiteral("select name from sqlite_master where type = 'table' and "
                                       "name not like 'sqlite\\_%' escape '\\' order by name"))
        .split(QStringLiteral("; "), Qt::SkipEmptyParts);
}

// Expects every table of `shipped` in `user` with the same rows (their row numbers too) and
// the same statements.
void expectSameTables(const QString& shipped, const QString& user) {
    const QStringList tables = tablesOf(shipped);
    ASSERT_FALSE(tables.isEmpty());
    for (const QString& table : tables) {
        const QString all = QStringLiteral("select rowid, * from \"%1\" order by rowid").arg(table);
        EXPECT_EQ(rowsOf(user, all), rowsOf(shipped, all)) << table.toStdString();
        const QString schema =
            QStringLiteral("select type, name, sql from sqlite_master where tbl_name = '%1' order by name")
                .arg(table);
        EXPECT_EQ(rowsOf(user, schema), rowsOf(shipped, schema)) << table.toStdString();
    }
}

// A file's or folder's permission bits.
unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFFu;
}

// The names in a folder, hidden ones too.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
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
    {"select rowid, PlanInfo from Plan where PlanInfo like 'p%'", "2|p2"},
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

// What a database kept beside the program before the user's data folder held the user's
// copy: the user's rows in it, among them rows that share a first value.
const char* kOldUsersRows = R"(
insert into FavoritesClass (Class, DesCription) values ('设计', '设计网站');
insert into Favorites (Class, Url, DesCription, Frequency) values ('设计', 'https://a.example', '甲', 3);
insert into Favorites (Class, Url, DesCription, Frequency) values ('设计', 'https://b.example', '乙', 0);
insert into Favorites (Class, Url, DesCription, Frequency) values ('设计', 'https://c.example', '丙', 1);
insert into Plan (PlanInfo, RemindTime, Status) values ('交付名片', '2024-01-01 08:00:00', '已下单');
insert into Plan (PlanInfo, RemindTime, Status) values ('交付名片', '2024-01-02 08:00:00', '已下单');
update Config set ConfigValue = '165|450|9990|1575' where Description = 'MainFormSizePosition';
delete from HotKey where HotKeyID = 22;
)";

TEST_F(ShippedSettings, TheFirstStartTakesTheShippedDatabaseWholeForItsOwnerOnly) {
    for (const bool withUsersRows : {false, true}) {
        SCOPED_TRACE(withUsersRows ? "a database from before the data folder" : "the build's own");
        QFile::remove(user);
        ASSERT_EQ(test::MakeShippedDatabase(
                      shipped, withUsersRows ? QStringList{QString::fromUtf8(kOldUsersRows)} : QStringList{})
                      .toStdString(),
                  "");
        const QString before = test::FileDigest(shipped);
        const ShippedSettingsResult r = start();
        ASSERT_TRUE(r.ok()) << r.problem.toStdString();
        EXPECT_EQ(modeOf(user), 0600u) << "the copy may hold secrets";
        EXPECT_EQ(test::FileDigest(shipped), before) << "the shipped database is only read";
        EXPECT_EQ(filesIn(QFileInfo(user).path()), QStringList{QStringLiteral("Quorvilla.db")})
            << "nothing left beside the copy";
        expectSameTables(shipped, user);
        if (withUsersRows) {
            EXPECT_EQ(rowsOf(user, QStringLiteral("select DesCription from Favorites where Class = '设计' "
                                                  "order by rowid")),
                      "甲; 乙; 丙");
            EXPECT_EQ(rowsOf(user, QStringLiteral("select RemindTime from Plan where PlanInfo = '交付名片' "
                                                  "order by rowid")),
                      "2024-01-01 08:00:00; 2024-01-02 08:00:00");
        }

        // Its rows were had: the same build again writes nothing, and one that adds a row
        // brings in that row alone, none of the others again.
        const QString digest = test::FileDigest(user);
        ASSERT_TRUE(start().ok());
        EXPECT_EQ(test::FileDigest(user), digest);
        execAll(user, QStringLiteral("delete from Favorites; delete from FavoritesClass"));
        ASSERT_EQ(test::MakeShippedDatabase(
                      shipped, (withUsersRows ? QStringList{QString::fromUtf8(kOldUsersRows)} : QStringList{})
                                   << QStringLiteral("insert into Plan (PlanInfo) values ('新计划')"))
                      .toStdString(),
                  "");
        ASSERT_TRUE(start().ok());
        EXPECT_EQ(rowsOf(user, QStringLiteral("select count(*) from Favorites")), "0");
        EXPECT_EQ(rowsOf(user, QStringLiteral("select count(*) from FavoritesClass")), "0");
        EXPECT_EQ(rowsOf(user, QStringLiteral("select count(*) from Plan where PlanInfo = '新计划'")), "1");
    }
}

TEST_F(ShippedSettings, TheShippedDatabaseIsReadableByEveryUser) {
    // It holds no secret; a user other than the one who built it makes a copy from it.
    ASSERT_EQ(test::MakeShippedDatabase(shipped).toStdString(), "");
    for (const QString& path : {shipped, QStringLiteral(QV_TEST_DB_PATH)})
        EXPECT_EQ(modeOf(path), 0644u) << path.toStdString();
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
         "insert into HotKey values (2, 86);",
         {{"select Description, ConfigValue from Config order by ID", "A|mine; B|2; C|3"},
          {"select Class, Description from Kind order by rowid", "甲|一; 丙|自己的; 丁|四"},
          {"select HotKeyID, HOTKEY from HotKey order by HotKeyID", "0|81; 2|86"}}},
        // A table without a key: every row is its own, whatever its first value; one the
        // user has already, value for value, is not added beside it.
        {"rows that share a first value",
         "insert into Kind values ('丁', '四');"
         "insert into Kind values ('丁', '五');"
         "insert into Kind values ('丁', '六');"
         "insert into Kind values ('丙', '自己的');"
         "insert into Plan values ('交付', '2024-02-01 08:00:00', '已下单');"
         "insert into Plan values ('交付', '2024-02-02 08:00:00', '已下单');",
         {{"select Class, Description from Kind order by rowid", "甲|一; 丙|自己的; 丁|四; 丁|五; 丁|六"},
          {"select PlanInfo, RemindTime from Plan where PlanInfo = '交付' order by rowid",
           "交付|2024-02-01 08:00:00; 交付|2024-02-02 08:00:00"}}},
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
        ASSERT_TRUE(start().ok());
        execAll(user, QString::fromUtf8(kUsersChanges));

        build(QString::fromUtf8(kFirstBuild) + QString::fromUtf8(c.later));
        const ShippedSettingsResult r = start();
        ASSERT_TRUE(r.ok()) << r.problem.toStdString();
        for (const auto& kept : kUsersRowsKept)
            EXPECT_EQ(rowsOf(user, QString::fromUtf8(kept.sql)), QString::fromUtf8(kept.rows)) << kept.sql;
        for (const auto& [sql, rows] : c.expected)
            EXPECT_EQ(rowsOf(user, QString::fromUtf8(sql)), QString::fromUtf8(rows)) << sql;

        // The same build again, and a start after the user deleted a row it brought in:
        // nothing comes back.
        execAll(user, QStringLiteral("delete from Config where Description = 'B'"));
        const QString digest = test::FileDigest(user);
        ASSERT_TRUE(start().ok());
        EXPECT_EQ(test::FileDigest(user), digest) << "a start with the same shipped database writes nothing";
        EXPECT_EQ(rowsOf(user, QStringLiteral("select count(*) from Config where Description = 'B'")), "0");
    }
}

TEST_F(ShippedSettings, ABuildTheUsersCopyCannotTakeLeavesItWholeAndIsTriedAgain) {
    build(QString::fromUtf8(kFirstBuild));
    ASSERT_TRUE(start().ok());
    execAll(user, QString::fromUtf8(kUsersChanges));
    const QString digest = test::FileDigest(user);

    // A column that no existing row could have, beside a new setting.
    QString later = QString::fromUtf8(kFirstBuild);
    later.replace(QStringLiteral("Status text)"), QStringLiteral("Status text, Owner text not null)"));
    later += QStringLiteral("insert into Config (Description, ConfigValue) values ('C', '3');");
    build(later);
    ShippedSettingsResult r = start();
    EXPECT_EQ(r.state, ShippedSettingsResult::NotUpdated);
    EXPECT_TRUE(r.problem.startsWith(QStringLiteral("无法把程序自带的新设置并入"))) << r.problem.toStdString();
    EXPECT_EQ(test::FileDigest(user), digest) << "all or nothing";
    for (const auto& kept : kUsersRowsKept)
        EXPECT_EQ(rowsOf(user, QString::fromUtf8(kept.sql)), QString::fromUtf8(kept.rows)) << kept.sql;

    // The next build mends its column: the new setting comes in then.
    later.replace(QStringLiteral("Owner text not null)"), QStringLiteral("Owner text not null default '')"));
    build(later);
    r = start();
    ASSERT_TRUE(r.ok()) << r.problem.toStdString();
    EXPECT_EQ(rowsOf(user, QStringLiteral("select ConfigValue from Config where Description = 'C'")), "3");
    EXPECT_EQ(rowsOf(user, QStringLiteral("select PlanInfo, Owner from Plan")), "p2|");
}

TEST_F(ShippedSettings, WithoutAShippedDatabaseTheUsersCopyIsNeitherMadeNorTouched) {
    ShippedSettingsResult r = start();
    EXPECT_EQ(r.state, ShippedSettingsResult::NoCopy);
    EXPECT_EQ(r.problem, QStringLiteral("找不到程序自带的设置数据库“%1”。").arg(shipped));
    EXPECT_FALSE(QFileInfo::exists(user));

    QFile junk(shipped);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database, only a line of text long enough to fill a page header");
    junk.close();
    r = start();
    EXPECT_EQ(r.state, ShippedSettingsResult::NoCopy);
    EXPECT_EQ(r.problem, QStringLiteral("程序自带的设置数据库“%1”不能使用：数据库文件已损坏。").arg(shipped));
    EXPECT_EQ(filesIn(QFileInfo(user).path()), QStringList()) << "nothing left behind";

    build(QString::fromUtf8(kFirstBuild));
    ASSERT_TRUE(start().ok());
    execAll(user, QString::fromUtf8(kUsersChanges));
    const QString digest = test::FileDigest(user);
    QFile::remove(shipped);
    r = start();
    EXPECT_EQ(r.state, ShippedSettingsResult::NotUpdated) << "the user's copy is used as it is";
    EXPECT_EQ(test::FileDigest(user), digest);
}

TEST_F(ShippedSettings, KeysAnEarlierBuildGaveByTheFirstValueKeepDeletedRowsDeletedOnce) {
    // A copy an earlier build kept up: it remembered the rows of a table without a key by
    // their first value alone.
    build(QString::fromUtf8(kFirstBuild));
    ASSERT_TRUE(start().ok());
    execAll(user, QString::fromUtf8(kUsersChanges));
    execAll(user, QStringLiteral("delete from ShippedRow where TableName = 'Kind';"
                                 "insert into ShippedRow values ('Kind', 'T甲');"
                                 "insert into ShippedRow values ('Kind', 'T乙')"));

    build(QString::fromUtf8(kFirstBuild) + QStringLiteral("insert into Kind values ('戊', '五');"));
    ASSERT_TRUE(start().ok());
    EXPECT_EQ(rowsOf(user, QStringLiteral("select Class, Description from Kind order by rowid")),
              "甲|一; 丙|自己的; 戊|五")
        << "the row the user deleted stays deleted";
    EXPECT_EQ(rowsOf(user, QStringLiteral("select count(*) from ShippedRow where TableName = 'Kind' "
                                          "and RowKey not like '#%' and RowKey not like '@%'")),
              "0")
        << "the earlier keys are put in the whole row's form";

    // From then on a later row with a first value had before comes in.
    build(QString::fromUtf8(kFirstBuild) +
          QStringLiteral("insert into Kind values ('戊', '五'); insert into Kind values ('乙', '新');"));
    ASSERT_TRUE(start().ok());
    EXPECT_EQ(rowsOf(user, QStringLiteral("select Class, Description from Kind order by rowid")),
              "甲|一; 丙|自己的; 戊|五; 乙|新");
}

TEST_F(ShippedSettings, AStartThatCannotReadOrWriteTheCopyKeepsWhatThereIsAndSaysWhy) {
    enum Setting { NoFolderWrite, CopyAndNoFolderWrite, CopyReadOnly, CopyDamaged };
    const struct {
        const char* name;
        Setting setting;
        ShippedSettingsResult::State state;
        QString problem; // %1: the copy
    } cases[] = {
        {"a read-only data folder at the first start", NoFolderWrite, ShippedSettingsResult::NoCopy,
         QStringLiteral("无法创建设置数据库“%1”：没有写入权限。")},
        {"a read-only data folder with a copy", CopyAndNoFolderWrite, ShippedSettingsResult::ReadOnly,
         QStringLiteral("设置数据库“%1”不能写入：所在文件夹没有写入权限。")},
        {"a read-only copy", CopyReadOnly, ShippedSettingsResult::ReadOnly,
         QStringLiteral("设置数据库“%1”不能写入：没有写入权限。")},
        {"a damaged copy", CopyDamaged, ShippedSettingsResult::NoCopy,
         QStringLiteral("无法打开设置数据库“%1”：数据库文件已损坏。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(user);
        build(QString::fromUtf8(kFirstBuild));
        if (c.setting != NoFolderWrite) {
            ASSERT_TRUE(start().ok());
            execAll(user, QString::fromUtf8(kUsersChanges));
        }
        if (c.setting == CopyDamaged) {
            QFile f(user);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.write("not a database header any more");
        }
        const QString digest = test::FileDigest(user);
        // A later build waits: none of it may reach a copy that cannot take it.
        build(QString::fromUtf8(kFirstBuild) + QStringLiteral("insert into Kind values ('戊', '五');"));
        ShippedSettingsResult r;
        {
            const QString folder = QFileInfo(user).path();
            test::WithoutWriteAccess locked(dir.path(), c.setting == CopyReadOnly      ? QStringList{user}
                                                        : c.setting == CopyDamaged ? QStringList{}
                                                                                   : QStringList{folder});
            r = start();
        }
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.problem, c.problem.arg(user));
        EXPECT_EQ(test::FileDigest(user), digest) << "the user's file is kept as it was";
        EXPECT_EQ(filesIn(QFileInfo(user).path()),
                  c.setting == NoFolderWrite ? QStringList() : QStringList{QStringLiteral("Quorvilla.db")});
    }
}

TEST_F(ShippedSettings, AnEmptyCopyIsSetAsideWithItsJournalSaidAndMadeAnewOnce) {
    enum Setting { Alone, WithJournal, NoFolderWrite, NoShippedDatabase };
    const QString empty = QStringLiteral("设置数据库“%1”是一个空文件（0 字节），其中已没有您的热键、计划、收藏和模板等数据。");
    const struct {
        const char* name;
        Setting setting;
        ShippedSettingsResult::State state;
        QString after; // what the problem says after `empty`; %1: the name it was given
    } cases[] = {
        {"an empty copy", Alone, ShippedSettingsResult::Renewed,
         QStringLiteral("这个空文件已改名为“%1”，保留在同一文件夹中。")},
        // SQLite would roll a journal left beside it back into the new copy.
        {"an empty copy with a journal beside it", WithJournal, ShippedSettingsResult::Renewed,
         QStringLiteral("这个空文件已改名为“%1”，保留在同一文件夹中。")},
        {"an empty copy in a read-only data folder", NoFolderWrite, ShippedSettingsResult::NoCopy,
         QStringLiteral("无法把它改名保留：没有写入权限。")},
        {"an empty copy and no shipped database", NoShippedDatabase, ShippedSettingsResult::NoCopy,
         QStringLiteral("找不到程序自带的设置数据库“") + shipped + QStringLiteral("”。")},
    };
    const QString folder = QFileInfo(user).path();
    const QByteArray journal("a journal of a write that was under way");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        build(QString::fromUtf8(kFirstBuild));
        ASSERT_TRUE(start().ok());
        execAll(user, QString::fromUtf8(kUsersChanges));
        // Cut to nothing by a full disk or a failed copy.
        ASSERT_TRUE(QFile::resize(user, 0));
        if (c.setting == WithJournal) {
            QFile j(user + QStringLiteral("-journal"));
            ASSERT_TRUE(j.open(QIODevice::WriteOnly));
            j.write(journal);
        }
        if (c.setting == NoShippedDatabase)
            QFile::remove(shipped);
        ShippedSettingsResult r;
        {
            test::WithoutWriteAccess locked(dir.path(),
                                            c.setting == NoFolderWrite ? QStringList{folder} : QStringList{});
            r = start();
        }
        EXPECT_EQ(r.state, c.state);
        QStringList files = filesIn(folder);
        const QStringList aside =
            files.filter(QRegularExpression(QStringLiteral("^Quorvilla\\.db\\.empty-\\d{8}-\\d{6}$")));
        if (c.state == ShippedSettingsResult::NoCopy) {
            EXPECT_EQ(r.problem, empty.arg(user) + c.after);
            EXPECT_EQ(files, QStringList{QStringLiteral("Quorvilla.db")}) << "the empty file stays where it was";
            EXPECT_EQ(QFileInfo(user).size(), 0);
            continue;
        }
        ASSERT_EQ(aside.size(), 1) << files.join(u' ').toStdString();
        const QString keptAs = folder + u'/' + aside[0];
        EXPECT_EQ(r.problem, empty.arg(user) + c.after.arg(keptAs));
        EXPECT_EQ(QFileInfo(keptAs).size(), 0) << "kept as it was";
        QStringList expected{QStringLiteral("Quorvilla.db"), aside[0]};
        if (c.setting == WithJournal) {
            expected << aside[0] + QStringLiteral("-journal");
            QFile j(keptAs + QStringLiteral("-journal"));
            ASSERT_TRUE(j.open(QIODevice::ReadOnly));
            EXPECT_EQ(j.readAll(), journal) << "the journal goes with its database";
        }
        expected.sort();
        EXPECT_EQ(files, expected);
        // The new copy is the shipped one, whole, and the next start says nothing.
        expectSameTables(shipped, user);
        EXPECT_EQ(modeOf(user), 0600u);
        const ShippedSettingsResult again = start();
        EXPECT_TRUE(again.ok()) << again.problem.toStdString();
        EXPECT_EQ(filesIn(folder), expected);
    }
}

// Runs only as a child of the tests below: one start of the program's, on the data folder
// its parent gave it, when its parent says go.
TEST(ShippedSettingsChild, StartsWhenTold) {
    const QString go = qEnvironmentVariable("QV_START_WHEN");
    if (go.isEmpty())
        GTEST_SKIP() << "runs as a child of the ShippedSettings tests that start the program's starts";
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(go) && waited.elapsed() < 30000)
        QThread::usleep(200);
    const ShippedSettingsResult r = PrepareUserDataFolder(qEnvironmentVariable("QV_START_SHIPPED"));
    // Of two starts on an empty copy, one sets it aside and says so.
    EXPECT_TRUE(r.ok() || r.state == ShippedSettingsResult::Renewed) << r.problem.toStdString();
    std::printf("state %d\n", int(r.state));
}

// Starts `p` as one start of the program's (ShippedSettingsChild) on the data folder `home`,
// going when the file `go` is there.
void startChild(QProcess& p, const QString& home, const QString& go, const QString& shipped) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_TEST_OWN_DATA_HOME"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home);
    env.insert(QStringLiteral("QV_START_WHEN"), go);
    env.insert(QStringLiteral("QV_START_SHIPPED"), shipped);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ShippedSettingsChild.*")});
}

TEST_F(ShippedSettings, TwoStartsAtOnceOnAFreshFolderOrAnEmptyCopyEndWithOneWholeCopy) {
    ASSERT_EQ(test::MakeShippedDatabase(shipped, {QString::fromUtf8(kOldUsersRows)}).toStdString(), "");
    for (int pair = 0; pair < 40; ++pair) {
        // Every other pair finds the user's copy an empty file.
        const bool empty = pair % 2 == 1;
        SCOPED_TRACE(empty ? "an empty copy" : "a fresh folder");
        SCOPED_TRACE(pair);
        const QString home = dir.filePath(QStringLiteral("pair-%1").arg(pair));
        const QString go = home + QStringLiteral(".go");
        const QString folder = home + u'/' + QCoreApplication::applicationName();
        if (empty) {
            QDir().mkpath(folder);
            ASSERT_TRUE(QFile(folder + QStringLiteral("/Quorvilla.db")).open(QIODevice::WriteOnly));
        }
        std::array<QProcess, 2> starts;
        for (QProcess& p : starts)
            startChild(p, home, go, shipped);
        // Both up and waiting, then both let go at once.
        for (QProcess& p : starts) {
            ASSERT_TRUE(p.waitForStarted(10000));
            QElapsedTimer waited;
            waited.start();
            bool ready = p.readAllStandardOutput().contains("ready");
            while (!ready && waited.elapsed() < 30000) {
                p.waitForReadyRead(100);
                ready = p.readAllStandardOutput().contains("ready");
            }
            ASSERT_TRUE(ready) << "a start did not come up to the point of copying";
        }
        ASSERT_TRUE(QFile(go).open(QIODevice::WriteOnly));
        int renewed = 0;
        for (QProcess& p : starts) {
            ASSERT_TRUE(p.waitForFinished(60000));
            const QString output = QString::fromUtf8(p.readAll());
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
            renewed += output.contains(QStringLiteral("state %1\n").arg(int(ShippedSettingsResult::Renewed)));
        }
        EXPECT_EQ(renewed, empty ? 1 : 0) << "the empty copy is said by one start";
        const QString copy = folder + QStringLiteral("/Quorvilla.db");
        QStringList files = filesIn(folder);
        if (empty) {
            const QStringList aside = files.filter(QRegularExpression(QStringLiteral("^Quorvilla\\.db\\.empty-")));
            ASSERT_EQ(aside.size(), 1) << files.join(u' ').toStdString();
            EXPECT_EQ(QFileInfo(folder + u'/' + aside[0]).size(), 0);
            files.removeOne(aside[0]);
        }
        ASSERT_EQ(files, QStringList{QStringLiteral("Quorvilla.db")});
        expectSameTables(shipped, copy);
        EXPECT_EQ(rowsOf(copy, QStringLiteral("select Stamp from ShippedStamp")), test::FileDigest(shipped));
        if (HasFailure())
            break;
    }
}

// The files made in the folder an inotify descriptor watches, as they are made.
class Made {
public:
    explicit Made(const QString& folder) : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE);
    }
    ~Made() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_fd >= 0; }
    // Forgets what was made so far.
    void clear() { names(); }
    // Waits until a file whose name matches `pattern` is made while `child` runs; its name,
    // or "" when the child ended first.
    QString waitFor(const QRegularExpression& pattern, QProcess& child) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                for (const QString& name : names())
                    if (pattern.match(name).hasMatch())
                        return name;
            } else if (child.waitForFinished(0) || child.state() == QProcess::NotRunning) {
                return {};
            }
        }
        return {};
    }

private:
    QStringList names() {
        QStringList out;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0)
                    out << QFile::decodeName(e->name);
                at += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
        return out;
    }
    int m_fd;
};

// Starts killed during their first copy leave their temporary files and journals; the next
// start removes them, but not the file of a start that is still copying.
TEST_F(ShippedSettings, WhatStartsKilledDuringTheFirstCopyLeftGoesAtTheNextStartButACopyOnItsWayStays) {
    // Enough rows that a copy is well on its way when the kill comes.
    build(QString::fromUtf8(kFirstBuild) +
          QStringLiteral("create table Bulk (Data blob);"
                         "insert into Bulk (Data) select randomblob(2000) from (with recursive n(i) as "
                         "(select 1 union all select i + 1 from n where i < 4000) select i from n);"));
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString go = dir.filePath(QStringLiteral("go"));
    ASSERT_TRUE(QFile(go).open(QIODevice::WriteOnly));
    const QString folder = home + u'/' + QCoreApplication::applicationName();
    const QString copy = folder + QStringLiteral("/Quorvilla.db");
    QDir().mkpath(folder);
    Made made(folder);
    ASSERT_TRUE(made.watching());
    const QRegularExpression temp(QStringLiteral("^\\.Quorvilla\\.db\\.new-[A-Za-z0-9]{6}$"));
    const QRegularExpression journal(QStringLiteral("^\\.Quorvilla\\.db\\.new-[A-Za-z0-9]{6}-journal$"));

    // A start stopped with its copy on its way: it holds its file's lock.
    QProcess copying;
    startChild(copying, home, go, shipped);
    const QString itsJournal = made.waitFor(journal, copying);
    ASSERT_FALSE(itsJournal.isEmpty());
    ::kill(pid_t(copying.processId()), SIGSTOP);
    const QString itsFile = itsJournal.chopped(int(qstrlen("-journal")));

    // Ten starts killed beside it, each as soon as its temporary file (or, every other one,
    // that file's journal) is made: each leaves them. A start that finished first is not
    // counted, and its copy goes.
    int killed = 0, journals = 0;
    for (int attempt = 0; killed < 10 && attempt < 40; ++attempt) {
        made.clear();
        QProcess start;
        startChild(start, home, go, shipped);
        const QString caught = made.waitFor(killed % 2 ? journal : temp, start);
        ::kill(pid_t(start.processId()), SIGKILL);
        start.waitForFinished(10000);
        if (QFile::exists(copy)) {
            QFile::remove(copy);
            continue;
        }
        const QString left = folder + u'/' + (caught.endsWith(QStringLiteral("-journal"))
                                                  ? caught.chopped(int(qstrlen("-journal")))
                                                  : caught);
        if (!caught.isEmpty() && QFile::exists(left)) {
            ++killed;
            journals += QFile::exists(left + QStringLiteral("-journal"));
        }
        ASSERT_TRUE(QFile::exists(folder + u'/' + itsFile) && QFile::exists(folder + u'/' + itsJournal))
            << "a start removed the file of one still copying";
    }
    ASSERT_EQ(killed, 10);
    ASSERT_GT(journals, 0) << "no kill came during a copy's writing";

    // The next start.
    QProcess next;
    startChild(next, home, go, shipped);
    ASSERT_TRUE(next.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(next.readAll()).contains(QStringLiteral("[  PASSED  ] 1 test")));
    QStringList expected{QStringLiteral("Quorvilla.db"), itsFile, itsJournal};
    expected.sort();
    EXPECT_EQ(filesIn(folder).join(u' ').toStdString(), expected.join(u' ').toStdString())
        << "the killed starts' files stay, or the copying start's file went";

    // The stopped start goes on: it finds the copy made and removes its own file.
    ::kill(pid_t(copying.processId()), SIGCONT);
    ASSERT_TRUE(copying.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(copying.readAll()).contains(QStringLiteral("[  PASSED  ] 1 test")));
    EXPECT_EQ(filesIn(folder).join(u' ').toStdString(), "Quorvilla.db");
    expectSameTables(shipped, copy);
}

TEST_F(ShippedSettings, TheProgramFolderIsTheUsersDataFolderMadeAtTheStartForItsOwnerOnly) {
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    platform::SetProgramFolder(QString());
    build(QString::fromUtf8(kFirstBuild));
    const QString app = QCoreApplication::applicationName();
    const QString home = dir.filePath(QStringLiteral("home"));
    qputenv("HOME", home.toLocal8Bit());

    const struct {
        const char* name;
        QByteArray dataHome;
        QString folder;
        QStringList made; // the folders the start makes, each its owner's only
    } cases[] = {
        {"XDG_DATA_HOME", dir.filePath(QStringLiteral("home-data")).toLocal8Bit(),
         dir.filePath(QStringLiteral("home-data/")) + app,
         {dir.filePath(QStringLiteral("home-data")), dir.filePath(QStringLiteral("home-data/")) + app}},
        // The XDG base-directory rules: a relative path is no path, and is ignored.
        {"a relative XDG_DATA_HOME", "relative/data", home + QStringLiteral("/.local/share/") + app,
         {home + QStringLiteral("/.local"), home + QStringLiteral("/.local/share/") + app}},
        {"none", QByteArray(), home + QStringLiteral("/.local/share/") + app,
         {home + QStringLiteral("/.local/share/") + app}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        if (c.dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(platform::ProgramFolder(), c.folder);
        EXPECT_EQ(platform::SettingsFilePath(), c.folder + QStringLiteral("/Quorvilla.db"));
        const ShippedSettingsResult r = PrepareUserDataFolder(shipped);
        EXPECT_TRUE(r.ok()) << r.problem.toStdString();
        EXPECT_EQ(rowsOf(platform::SettingsFilePath(),
                         QStringLiteral("select HotKeyID from HotKey order by HotKeyID")),
                  "0; 1");
        for (const QString& folder : c.made)
            EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("relative"))));

    // A data folder an earlier build made with the umask's permissions becomes its owner's;
    // a file in its place is said.
    ::chmod(QFile::encodeName(platform::ProgramFolder()).constData(), 0755);
    EXPECT_TRUE(PrepareUserDataFolder(shipped).ok());
    EXPECT_EQ(modeOf(platform::ProgramFolder()), 0700u);
    QDir(platform::ProgramFolder()).removeRecursively();
    QFile blocker(platform::ProgramFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ShippedSettingsResult r = PrepareUserDataFolder(shipped);
    EXPECT_EQ(r.state, ShippedSettingsResult::NoCopy);
    EXPECT_EQ(r.problem, QStringLiteral("无法创建用户数据文件夹“%1”：该位置已有同名的文件。").arg(platform::ProgramFolder()));

    EXPECT_EQ(platform::ShippedSettingsFilePath(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/Quorvilla.db"));
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("HOME", oldHome);
}

} // namespace
