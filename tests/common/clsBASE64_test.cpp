// Base64 of bytes, and picture files to Base64 and back.
#include "common/B_Picture_Base64.h"
#include "common/B_StrFunctions.h"
#include "common/Rnd.h"
#include "common/clsBASE64.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;

namespace {
// Builds every QString in these tests from UTF-8 literals, so expected and actual text compare as
// QString values.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
}

// Covers each input length modulo 3: one leftover byte gives two "=", two leftover bytes give one,
// and a full group of three gives none, as "M", "Ma" and "Man" show.
TEST(clsBASE64, EncodingFollowsRfc4648) {
    const clsBASE64 b64;
    const struct {
        QByteArray in;
        const char* out;
    } cases[] = {
        {QByteArray(""), ""},        {QByteArray("M"), "TQ=="},       {QByteArray("Ma"), "TWE="},
        {QByteArray("Man"), "TWFu"}, {QByteArray("foobar"), "Zm9vYmFy"}, {QByteArray("fooba"), "Zm9vYmE="},
        {QByteArray("\xfb\xff"), "+/8="},
    };
    for (const auto& c : cases) {
        // Seeding the output with "old" checks that Encoding replaces the string rather than
        // appending to it.
        QString out = S("old");
        EXPECT_TRUE(b64.Encoding(std::optional<QByteArray>(c.in), out));
        EXPECT_EQ(out, S(c.out));
    }
    QString kept = S("kept");
    // An absent input must return false and leave the output string as it was.
    EXPECT_FALSE(b64.Encoding(std::nullopt, kept));
    EXPECT_EQ(kept, S("kept"));
}

// Accepted text uses the standard alphabet, skips CR and LF, allows a missing final padding and
// stops at the first "="; any other character fails the whole call.
TEST(clsBASE64, DecodingIsStrict) {
    const clsBASE64 b64;
    const struct {
        const char* in;
        bool ok;
        QByteArray out;
    } cases[] = {
        {"TWE=", true, QByteArray("Ma")},
        {"TWFu", true, QByteArray("Man")},
        {"TQ", true, QByteArray("M")},           // unpadded last group
        {"Zm9v\r\nYmFy", true, QByteArray("foobar")},
        {"Zm9vYm\nE=", true, QByteArray("fooba")},
        {"TW=E", true, QByteArray("M")},         // "=" ends the reading
        {"", true, QByteArray()},
        {"=abc", true, QByteArray()},
        {"+/8=", true, QByteArray("\xfb\xff")},
        {"TW E=", false, QByteArray()},
        {"TWE*", false, QByteArray()},
        {"TWE\t=", false, QByteArray()},
        {"TWE-", false, QByteArray()},          // the URL-safe alphabet is not this one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Failing cases must leave the array holding "untouched", so Decoding writes its result
        // only once the whole text is accepted.
        QByteArray out("untouched");
        EXPECT_EQ(b64.Decoding(out, S(c.in)), c.ok);
        EXPECT_EQ(out, c.ok ? c.out : QByteArray("untouched"));
    }
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // Cutting 0 to 3 trailing bytes from the 256 byte values leaves a last group of 1, 3, 2 and 1
    // bytes (256, 255, 254 and 253 modulo 3), and every byte value must round-trip.
    for (int cut = 0; cut < 4; ++cut) {
        QString text;
        ASSERT_TRUE(b64.Encoding(all.left(256 - cut), text));
        QByteArray back;
        ASSERT_TRUE(b64.Decoding(back, text));
        EXPECT_EQ(back, all.left(256 - cut));
    }
}

// The fixture supplies pathOf and dir, which the tests use to build paths and to compare with the
// folder an empty folder argument becomes.
class PictureBase64 : public test::ProgramFolderFixture {};

TEST_F(PictureBase64, LoadReadsWholeFilesAndLeavesTheArrayForMissingOnes) {
    const clsBASE64 b64;
    std::optional<QByteArray> bytes = QByteArray("before");
    // A missing file counts as success and leaves the array as it was, while an existing empty
    // file returns false.
    EXPECT_TRUE(b64.Load(pathOf(S("missing.jpg")), bytes));
    EXPECT_EQ(*bytes, QByteArray("before"));

    QFile empty(pathOf(S("empty.jpg")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(b64.Load(empty.fileName(), bytes));

    QFile hidden(pathOf(S(".hidden.jpg")));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.write("\x01\x02\x03", 3);
    hidden.close();
    // A leading dot in the name and read-only permission must not stop Load from reading all three
    // bytes.
    hidden.setPermissions(QFileDevice::ReadOwner);
    EXPECT_TRUE(b64.Load(hidden.fileName(), bytes));
    EXPECT_EQ(*bytes, QByteArray("\x01\x02\x03", 3));
}

TEST_F(PictureBase64, PictureFileToBase64) {
    QFile f(pathOf(S("p.jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray bytes = QByteArray::fromHex("ffd8ffe000104a464946fbff");
    f.write(bytes);
    f.close();
    // The expected text comes from Qt's toBase64, so the result must be standard padded Base64 of
    // the whole file; missing and empty files both give an empty string.
    EXPECT_EQ(PictureFileToBase64(f.fileName()), QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(PictureFileToBase64(pathOf(S("none.jpg"))), QString());
    QFile empty(pathOf(S("empty.jpg")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(PictureFileToBase64(empty.fileName()), QString());
}

TEST_F(PictureBase64, WritesExactlyTheEncodedBytesUnderTheGivenName) {
    QString folder = pathOf(S("F"));
    // The returned path is the folder, then the given name, then "Base64.jpg", so "Temp" gives
    // "TempBase64.jpg".
    const QString path = Base64ToPictureFile(S("TWE="), folder, S("Temp"));
    EXPECT_EQ(path, pathOf(S("F/TempBase64.jpg")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Ma"));
    f.close();

    // The same name again replaces the file; a folder given with a trailing separator
    // or in the system's "\" form names the same folder.
    QString sameFolder = pathOf(S("F\\"));
    // Writing "TWFu" under the same name returns the same path and the file then reads "Man", so
    // an existing file is overwritten.
    EXPECT_EQ(Base64ToPictureFile(S("TWFu"), sameFolder, S("Temp")), path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Man"));
}

TEST_F(PictureBase64, EmptyFolderIsTheProgramFolder) {
    QString folder;
    // folder is passed by non-const reference; when empty it is set to the program folder, which
    // the next check reads back.
    const QString path = Base64ToPictureFile(S("TQ=="), folder, S("x"));
    EXPECT_EQ(folder, dir->path());
    EXPECT_EQ(path, pathOf(S("xBase64.jpg")));
    EXPECT_EQ(QFileInfo(path).size(), 1);
}

TEST_F(PictureBase64, RefusesNamesThatLeaveTheFolderAndBadText) {
    QString folder = pathOf(S("F"));
    // Each name holds a separator or a parent step, and each must be refused with an empty path.
    for (const char* name : {"../evil", "a/b", "..", "a\\b"}) {
        EXPECT_EQ(Base64ToPictureFile(S("TWE="), folder, S(name)), QString()) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(pathOf(S("evilBase64.jpg"))));
    // Text that Decoding itself accepts, such as a trailing newline or "=" before the last
    // character, is still refused here, and no file is left behind.
    for (const char* text : {"TW E=", "TWE=\n", "TW=E", "TWE*"})
        EXPECT_EQ(Base64ToPictureFile(S(text), folder, S("bad")), QString()) << text;
    EXPECT_FALSE(QFileInfo::exists(pathOf(S("F/badBase64.jpg"))));
    // A file where the folder should be.
    QFile blocker(pathOf(S("G")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString blocked = blocker.fileName();
    // A plain file where the folder should be makes the call give an empty path.
    EXPECT_EQ(Base64ToPictureFile(S("TWE="), blocked, S("x")), QString());
}

TEST_F(PictureBase64, GeneratedNamesNeverReplaceAFile) {
    // The fixed clock puts both calls in the same second and equal seeds give equal draws, so the
    // function itself must avoid the name clash.
    SetClock([] { return QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9)); });
    QString folder = pathOf(S("Gen"));
    // The same draws twice, in the same second: the second must still get a file of its own.
    Randomize(7);
    const QString first = Base64ToPictureFile(S("TQ=="), folder, QString());
    Randomize(7);
    const QString second = Base64ToPictureFile(S("TWE="), folder, QString());
    SetClock(nullptr);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(S("20260105070809")));
    EXPECT_TRUE(first.endsWith(S("Base64.jpg")));
    // Sizes 1 and 2 match the decoded "M" and "Ma", showing the second call did not overwrite the
    // first file.
    EXPECT_EQ(QFileInfo(first).size(), 1);
    EXPECT_EQ(QFileInfo(second).size(), 2);
    // Exactly two entries show the calls left no extra files in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}
