/*
 * Tests the settings database in the fixture's program folder: its shipped rows, the connect and
 * close pair, config reads and writes, recordset editing, and SaveBytesToFile. Config values are
 * written only to existing rows, through bound parameters, and keys match without regard to case.
 * The fixture's queryValue, execSql, pathOf and removeDatabase work on the same file directly, so
 * the tests can check what the code under test left there.
 */
#include "common/B_ADODB.h"
#include "support/ProgramFolderFixture.h"

#include <QFile>
#include <QFileInfo>

using namespace qv;

class SettingsDatabase : public test::ProgramFolderFixture {};

TEST_F(SettingsDatabase, ShippedRowsAreThere) {
    EXPECT_EQ(GetPresetVersion(), QStringLiteral("CorelDRAW 2021"));
    EXPECT_EQ(queryValue(QStringLiteral("select count(*) from HotKey")).toInt(), 25);
    // The modifiers weigh 1, 2 and 4, so 7 means row 3 has all three set.
    EXPECT_EQ(queryValue(QStringLiteral("select CTRL+ALT*2+SHIFT*4 from HotKey where HotKeyID=3")).toInt(), 7);
    EXPECT_EQ(queryValue(QStringLiteral("select HOTKEY from HotKey where HotKeyID=3")).toInt(), 87);
    for (const char* key : {"PresetVersion", "MainFormSizePosition", "EasycopyModlFolder", "OutputFilePath",
                            "OutputMaterials"})
        EXPECT_EQ(queryValue(QStringLiteral("select count(*) from Config where Description=?"),
                             {QString::fromLatin1(key)}).toInt(), 1) << key;
}

// Connecting an already open pair makes a new connection, with a new name, and closes the old
// recordset. Closing a null or already closed pair does nothing.
TEST_F(SettingsDatabase, ConnectReopensAnOpenPairAndCloseIsSafeOnNull) {
    Connection conn;
    Recordset rs;
    CloseDataBase(conn, rs); // null pair: nothing happens
    ASSERT_TRUE(ConnectDataBase(conn, rs));
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from Config")));
    EXPECT_EQ(rs.State(), adStateOpen);
    const QString first = conn.connectionName();
    ASSERT_TRUE(ConnectDataBase(conn, rs));
    EXPECT_NE(conn.connectionName(), first);
    EXPECT_EQ(rs.State(), adStateClosed);
    CloseDataBase(conn, rs);
    EXPECT_TRUE(conn.IsNull());
    EXPECT_TRUE(rs.IsNull());
    CloseDataBase(conn, rs);
}

// A missing file must answer false without creating the file. A file of plain text in its place
// must also be refused.
TEST_F(SettingsDatabase, MissingOrBrokenFileAnswersFalse) {
    Connection conn;
    Recordset rs;
    removeDatabase();
    EXPECT_FALSE(ConnectDataBase(conn, rs));
    EXPECT_TRUE(conn.IsNull());
    EXPECT_FALSE(QFileInfo::exists(pathOf(QStringLiteral("Quorvilla.db")))) << "must not create the file";
    EXPECT_EQ(GetPresetVersion(), QString());
    QFile junk(pathOf(QStringLiteral("Quorvilla.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a database at all, just text that fills a page. ");
    junk.close();
    EXPECT_FALSE(ConnectDataBase(conn, rs));
}

// SetConfigValue only updates an existing row. With the row gone it answers false and inserts
// nothing.
TEST_F(SettingsDatabase, MissingRowIsSkippedSilently) {
    execSql(QStringLiteral("delete from Config where Description='PresetVersion'"));
    EXPECT_EQ(GetPresetVersion(), QString());
    EXPECT_FALSE(SetConfigValue(QStringLiteral("PresetVersion"), QStringLiteral("X")));
    EXPECT_EQ(queryValue(QStringLiteral("select count(*) from Config where Description='PresetVersion'")).toInt(), 0);
}

// If the value were pasted into the SQL, the quote would end the string and the rest would run as
// statements. The HotKey count of 25 shows nothing ran.
TEST_F(SettingsDatabase, ValuesAreBoundNotPasted) {
    // A value that would break or change a pasted statement is stored as it is.
    const QString nasty = QStringLiteral("a' or '1'='1; drop table HotKey; --");
    ASSERT_TRUE(SetConfigValue(QStringLiteral("OutputFilePath"), nasty));
    EXPECT_EQ(GetConfigValue(QStringLiteral("OutputFilePath")), nasty);
    EXPECT_EQ(GetConfigValue(nasty), QString());
    EXPECT_EQ(queryValue(QStringLiteral("select count(*) from HotKey")).toInt(), 25);
    // Keys match without regard to case, as the old store did.
    EXPECT_EQ(GetConfigValue(QStringLiteral("presetversion")), QStringLiteral("CorelDRAW 2021"));
}

// A keyset recordset with optimistic locking can edit, add and delete, and field names match
// without regard to case. The default open is read-only, so SetField fails there.
TEST_F(SettingsDatabase, KeysetRecordsetEditsAddsAndDeletes) {
    Connection conn;
    Recordset rs;
    ASSERT_TRUE(ConnectDataBase(conn, rs));
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from HotKey where HotKeyID = ?"), {5}, adOpenKeyset, adLockOptimistic));
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_TRUE(rs.SetField(QStringLiteral("hotkey"), 113));
    EXPECT_TRUE(rs.Update());
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from Config where Description = ?"), {QStringLiteral("none")},
                        adOpenKeyset, adLockOptimistic));
    EXPECT_TRUE(rs.IsEOF());
    rs.AddNew();
    EXPECT_TRUE(rs.SetField(QStringLiteral("Description"), QStringLiteral("none")));
    EXPECT_TRUE(rs.Update());
    EXPECT_TRUE(rs.Delete());
    // A read-only recordset refuses edits.
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from HotKey")));
    EXPECT_FALSE(rs.SetField(QStringLiteral("HOTKEY"), 1));
    CloseDataBase(conn, rs);
    // Read through a separate query after closing, to show the edit reached the file and the added
    // row was removed again.
    EXPECT_EQ(queryValue(QStringLiteral("select HOTKEY from HotKey where HotKeyID=5")).toInt(), 113);
    EXPECT_EQ(queryValue(QStringLiteral("select count(*) from Config where Description='none'")).toInt(), 0);
}

// The old contents are replaced. A read-only target answers false and keeps its contents, and a
// missing folder answers false.
TEST_F(SettingsDatabase, SaveBytesToFileReplacesAtomically) {
    const QString path = pathOf(QStringLiteral(".hidden.bin"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    EXPECT_TRUE(SaveBytesToFile("new bytes", path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new bytes"));
    f.close();

    const QString ro = pathOf(QStringLiteral("readonly.bin"));
    QFile r(ro);
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write("keep");
    r.close();
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ReadUser);
    EXPECT_FALSE(SaveBytesToFile("lost", ro));
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), QByteArray("keep"));

    EXPECT_FALSE(SaveBytesToFile("x", pathOf(QStringLiteral("no/such/folder/file.bin"))));
}
