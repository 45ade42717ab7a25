/*
 * Tests ReadIniValue and WriteIniValue against real files in a throwaway program folder supplied
 * by ProgramFolderFixture. The IniFiles fixture builds paths under an Order subfolder. It writes
 * raw bytes for a read to parse and reads back the raw bytes a write leaves, so each test checks
 * both the parsed answer and the exact file layout. Reads always open Quorvilla.ini in the folder,
 * while writes take a file name, so the helpers default to that name. Both functions take the
 * folder by reference and fill it in when it is empty.
 */
#include "common/B_INI.h"

#include "platform/core/ProgramFolder.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace qv;

namespace {

class IniFiles : public test::ProgramFolderFixture {
protected:
    // Ends with a slash, the form ReadIniValue leaves a folder in, so the helpers can append a
    // file name directly.
    QString folder() const { return pathOf("Order") + u'/'; }
    QString iniPath(const QString& name = QStringLiteral("Quorvilla.ini")) const { return folder() + name; }
    // The fixture starts without the Order folder, so it is made first. ASSERT_TRUE inside a void
    // helper returns only from the helper, so a failed open leaves the test running without the
    // file.
    void writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("Quorvilla.ini")) {
        QDir().mkpath(folder());
        QFile f(iniPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file answers empty bytes, the same as an empty file.
    QByteArray fileBytes(const QString& name = QStringLiteral("Quorvilla.ini")) const {
        QFile f(iniPath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The folder is copied into a local because ReadIniValue can rewrite its folder argument. The
    // default "d" shows when a key is not found.
    QString read(const QString& section, const QString& key, const QString& def = QStringLiteral("d")) {
        QString f = folder();
        return ReadIniValue(section, key, def, f);
    }
    // Answers nonzero on success and zero on failure, as the refused-write test checks.
    qint32 write(const QString& section, const QString& key, const QString& value,
                 const QString& name = QStringLiteral("Quorvilla.ini")) {
        QString f = folder();
        return WriteIniValue(section, key, value, f, name);
    }
};

// An empty folder argument is replaced by the program folder's Order path, and that folder is
// created even though no file is read or written.
TEST_F(IniFiles, FirstReadMakesTheOrderFolderAndAnswersTheDefault) {
    QString f;
    EXPECT_EQ(ReadIniValue("S", "K", "d", f), "d");
    EXPECT_EQ(f, platform::ProgramFolder() + "/Order/");
    EXPECT_TRUE(QFileInfo(pathOf("Order")).isDir());
    EXPECT_FALSE(QFileInfo::exists(iniPath())) << "a read writes nothing";

    // A folder the caller names is made too, and given its separator.
    QString nested = pathOf("a/b");
    // The default is trimmed before it is returned, so "d  " comes back as "d".
    EXPECT_EQ(ReadIniValue("S", "K", "d  ", nested), "d") << "trailing blanks of the default go";
    EXPECT_EQ(nested, pathOf("a/b/"));
    EXPECT_TRUE(QFileInfo(pathOf("a/b")).isDir());
}

// Covers these rules: keys before any section belong to none; section and key names match without
// regard to case; blanks around keys, values and section names are trimmed; a matching pair of
// quotes is stripped but a lone opening quote stays; only the first '=' splits; the first of
// duplicate keys wins; only the first section of a given name is searched, so the later [server]
// is never read.
TEST_F(IniFiles, ReadsByTheProfileRules) {
    writeFile("; settings\r\n"
              "Loose=before any section\r\n"
              "[Server]\r\n"
              "  Host =  db.local  \r\n"
              "Quoted=\"  spaced  \"\r\n"
              "Single='x'\r\n"
              "Half=\"open\r\n"
              "Empty=\r\n"
              "Eq=a=b\r\n"
              "no equals sign\r\n"
              "Host=second\r\n"
              "\r\n"
              "[ other ]\r\n"
              "Host=other\r\n"
              "[server]\r\n"
              "Late=ignored\r\n"
              "名称=值\r\n");
    // For example, "  Host =  db.local  " gives key Host and value db.local, while "Host=second"
    // further down is never reached.
    struct { const char* section; const char* key; const char* expected; } cases[] = {
        {"Server", "Host", "db.local"},   {"SERVER", "host", "db.local"}, {"Server", "Quoted", "  spaced  "},
        {"Server", "Single", "x"},        {"Server", "Half", "\"open"},   {"Server", "Empty", ""},
        {"Server", "Eq", "a=b"},          {"other", "Host", "other"},     {"Server", "Loose", "d"},
        {"Server", "Late", "d"},          {"Missing", "Host", "d"},       {"Server", "Missing", "d"},
        {"Server", "no equals sign", "d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
}

// Writing into a missing file creates it with bare \n line ends. A rewritten key takes the
// spelling of the latest write, so User becomes USER, and keys keep the order they were first
// written in.
TEST_F(IniFiles, WritesRoundTripThroughSectionsAndKeepEverythingElse) {
    EXPECT_NE(write("Login", "User", "张三"), 0);
    EXPECT_NE(write("Login", "Server", "db"), 0);
    EXPECT_NE(write("Paths", "Out", "/tmp/x y"), 0);
    EXPECT_NE(write("login", "USER", "李四"), 0) << "an existing key is found without regard to case";
    EXPECT_EQ(read("Login", "User"), "李四");
    EXPECT_EQ(read("Login", "Server"), "db");
    EXPECT_EQ(read("Paths", "Out"), "/tmp/x y");
    EXPECT_EQ(QString::fromUtf8(fileBytes()), "[Login]\nUSER=李四\nServer=db\n[Paths]\nOut=/tmp/x y\n");

    // Comments, blank lines and the file's own line ends stay; a new key joins its
    // section before the blank line that closes it.
    writeFile("; kept\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    // z joins section A before the blank line that ends it and takes the file's \r\n ending.
    EXPECT_NE(write("A", "z", "3"), 0);
    EXPECT_EQ(fileBytes(), "; kept\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");

    // The write takes the caller's file name; the read always reads Quorvilla.ini.
    EXPECT_NE(write("A", "x", "9", "a.ini"), 0);
    EXPECT_EQ(read("A", "x"), "1");
    EXPECT_EQ(fileBytes("a.ini"), "[A]\nx=9\n");
}

// An empty value removes one key. An empty key removes the whole section whatever the value,
// matching the section name without regard to case. Removing something that is absent still
// answers nonzero and leaves the bytes as they were.
TEST_F(IniFiles, EmptyValueRemovesTheKeyAndEmptyKeyTheSection) {
    writeFile("[S]\nK=1\nL=2\n[T]\nM=3\n", "a.ini");
    EXPECT_NE(write("S", "K", "", "a.ini"), 0);
    EXPECT_EQ(fileBytes("a.ini"), "[S]\nL=2\n[T]\nM=3\n");
    EXPECT_NE(write("s", "", "", "a.ini"), 0);
    EXPECT_EQ(fileBytes("a.ini"), "[T]\nM=3\n");
    EXPECT_NE(write("S", "", "ignored", "a.ini"), 0) << "an empty key removes even with a value";
    EXPECT_NE(write("T", "Missing", "", "a.ini"), 0);
    EXPECT_EQ(fileBytes("a.ini"), "[T]\nM=3\n");
    // Removing from a file that does not exist creates none.
    EXPECT_NE(write("S", "K", "", "none.ini"), 0);
    EXPECT_FALSE(QFileInfo::exists(iniPath("none.ini")));
}

// An empty file name answers zero. The folder it fills in has no trailing slash, unlike the one a
// read fills in.
TEST_F(IniFiles, FailedAndRefusedWritesAnswerZero) {
    QString f;
    EXPECT_EQ(WriteIniValue("S", "K", "V", f, ""), 0);
    EXPECT_EQ(f, platform::ProgramFolder() + "/Order") << "the folder is filled in before the name is checked";

    writeFile("[S]\nK=old\n");
    // A read-only file makes the write answer zero and keeps the old value.
    QFile::setPermissions(iniPath(), QFile::ReadOwner);
    EXPECT_EQ(write("S", "K", "new"), 0);
    EXPECT_EQ(read("S", "K"), "old");
}

// The whole 3000-character value is written, but a read returns only the first 2047 characters.
TEST_F(IniFiles, LongValuesAreCutAtTheReadBuffer) {
    const QString value(3000, u'v');
    EXPECT_NE(write("S", "K", value), 0);
    EXPECT_EQ(read("S", "K"), value.left(2047));
}

// A UTF-8 byte order mark before the first line does not change the first section's name.
TEST_F(IniFiles, AByteOrderMarkIsNotPartOfTheFirstSection) {
    writeFile("\xEF\xBB\xBF[S]\nK=v\n");
    EXPECT_EQ(read("S", "K"), "v");
}

} // namespace
