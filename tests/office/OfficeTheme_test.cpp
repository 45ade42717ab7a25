/*
 * Checks that the zip reader returns named entries from both stored and deflated archives and
 * returns nothing for missing, non-zip or truncated files. It also checks that reading a docx
 * theme turns each scheme colour's hex text into a number with red in the low byte, and gives
 * nothing when the scheme is incomplete or absent.
 */
#include "support/TestZip.h"

#include "automation/office/OfficeTheme.h"
#include "automation/office/ZipReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::office;

namespace {

// Twelve RRGGBB strings, written into the test theme in this order, so index 4 ("FF0000") reads
// back as 0x0000FF and index 11 ("954F72") as 0x724F95.
const std::vector<const char*> CustomScheme{"111111", "FEFEFE", "223344", "EEEEEE", "FF0000", "00FF00",
                                            "0000FF", "123456", "ABCDEF", "654321", "0563C1", "954F72"};

} // namespace

TEST(ZipReader, ReadsStoredAndDeflatedEntries) {
    QTemporaryDir dir;
    // 14 bytes repeated 500 times makes a 7000-byte entry, long and repetitive enough that
    // deflating it does real compression work.
    const QByteArray big = QByteArray("theme colours ").repeated(500);
    for (bool deflate : {false, true}) {
        const QString path = dir.filePath(deflate ? QStringLiteral("d.zip") : QStringLiteral("s.zip"));
        ASSERT_TRUE(test::WriteZip(path, {{QStringLiteral("a.txt"), "first"}, {QStringLiteral("dir/b.xml"), big}},
                                   deflate));
        EXPECT_EQ(ReadZipEntry(path, QStringLiteral("a.txt")), QByteArray("first"));
        EXPECT_EQ(ReadZipEntry(path, QStringLiteral("dir/b.xml")), big);
        EXPECT_FALSE(ReadZipEntry(path, QStringLiteral("b.xml"))) << "names match whole";
    }
}

TEST(ZipReader, RefusesWhatIsNoSoundArchive) {
    QTemporaryDir dir;
    EXPECT_FALSE(ReadZipEntry(dir.filePath(QStringLiteral("missing.zip")), QStringLiteral("a")));
    const QString text = dir.filePath(QStringLiteral("text.docx"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text, not an archive at all");
    file.close();
    EXPECT_FALSE(ReadZipEntry(text, QStringLiteral("a")));

    // Cut in the middle of the entry's data: the directory no longer fits.
    const QString cut = dir.filePath(QStringLiteral("cut.zip"));
    ASSERT_TRUE(test::WriteZip(cut, {{QStringLiteral("a.txt"), QByteArray(4000, 'x')}}, false));
    QFile whole(cut);
    ASSERT_TRUE(whole.open(QIODevice::ReadWrite));
    const QByteArray bytes = whole.readAll();
    whole.resize(0);
    whole.seek(0);
    // The file keeps its first 2000 bytes and its last 100, which hold the directory. The
    // directory still describes a 4000-byte entry that the shortened file can no longer contain.
    whole.write(bytes.left(2000) + bytes.right(100));
    whole.close();
    EXPECT_FALSE(ReadZipEntry(cut, QStringLiteral("a.txt")));
}

TEST(OfficeTheme, ReadsTheSchemeTheDocumentRefersTo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theme.docx"));
    // The theme goes under an unusual part name, so the colours can only be found by following the
    // document's own reference to it.
    ASSERT_TRUE(test::WriteDocxWithTheme(path, CustomScheme, QStringLiteral("word/theme/custom7.xml")));
    const auto theme = ReadDocxThemeColours(path);
    ASSERT_TRUE(theme);
    EXPECT_EQ((*theme)[0], 0x111111u) << "system colour: lastClr";
    EXPECT_EQ((*theme)[1], 0xFEFEFEu);
    // "223344" splits into 22, 33 and 44, and the reversed byte order gives 0x443322.
    EXPECT_EQ((*theme)[2], 0x443322u) << "RRGGBB becomes red in the low byte";
    EXPECT_EQ((*theme)[4], 0x0000FFu);
    EXPECT_EQ((*theme)[6], 0xFF0000u);
    EXPECT_EQ((*theme)[11], 0x724F95u);
}

TEST(OfficeTheme, IncompleteOrMissingThemeGivesNothing) {
    QTemporaryDir dir;
    const QString partial = dir.filePath(QStringLiteral("partial.docx"));
    // Only three of the twelve colours are written, and the reader must reject the theme rather
    // than return a partial scheme.
    ASSERT_TRUE(test::WriteDocxWithTheme(partial, {"111111", "FEFEFE", "223344"}));
    EXPECT_FALSE(ReadDocxThemeColours(partial));
    const QString noTheme = dir.filePath(QStringLiteral("none.docx"));
    ASSERT_TRUE(test::WriteZip(noTheme, {{QStringLiteral("word/document.xml"), "<w:document/>"}}, true));
    EXPECT_FALSE(ReadDocxThemeColours(noTheme));
    EXPECT_EQ(DefaultOfficeTheme()[0], 0u);
    EXPECT_EQ(DefaultOfficeTheme()[1], 0xFFFFFFu);
}
