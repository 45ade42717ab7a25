/*
 * Exercises the font-file helpers: reading a font file's face name without installing it, adding
 * it to the application's font database once per file and removing it, deleting only existing
 * plain files, the temporary folder path, and setting FC_LANG to zh-cn unless it is already set or
 * the system language is Chinese.
 */
#include "TestFontFiles.h"
#include "support/QtPrinters.h"
#include "text/FontFiles.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(FontFiles, FaceNameAddAndRemove) {
    QTemporaryDir dir;
    const QString font = dir.filePath("face.ttf");
    // The copy gets a family name no system font has, so checks against the installed families see
    // only this file.
    ASSERT_TRUE(test::WriteRenamedFont(test::LatinSourceFont(), font, "QvFace Sample"));

    // Reading the name leaves nothing installed.
    EXPECT_EQ(GetFontFileFaceName(font), "QvFace Sample");
    EXPECT_FALSE(QFontDatabase::families().contains("QvFace Sample"));

    EXPECT_EQ(AddFontFileResource(font), "QvFace Sample");
    // "/./" names the same file, which is added only once: the family is listed a single time.
    EXPECT_EQ(AddFontFileResource(dir.path() + "/./face.ttf"), "QvFace Sample") << "the same file once";
    EXPECT_EQ(QFontDatabase::families().count("QvFace Sample"), 1);
    EXPECT_EQ(GetFontFileFaceName(font), "QvFace Sample");
    EXPECT_TRUE(QFontDatabase::families().contains("QvFace Sample")) << "still added";

    // Removal takes the family out; a second removal has nothing left to remove and returns false.
    EXPECT_TRUE(RemoveFontFileResource(font));
    EXPECT_FALSE(QFontDatabase::families().contains("QvFace Sample"));
    EXPECT_FALSE(RemoveFontFileResource(font));

    // No font.
    QFile text(dir.filePath("notes.ttf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a font");
    text.close();
    EXPECT_EQ(GetFontFileFaceName(text.fileName()), "");
    EXPECT_EQ(AddFontFileResource(text.fileName()), "");
    EXPECT_EQ(AddFontFileResource(dir.filePath("missing.ttf")), "");
}

TEST(FontFiles, DeleteOnlyAFileThatExists) {
    QTemporaryDir dir;
    QFile file(dir.filePath("a.tmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // Only an existing plain file is deleted: a file already gone, a folder and the empty path all
    // give false.
    struct {
        QString path;
        bool deleted;
    } cases[] = {
        {dir.filePath("a.tmp"), true}, {dir.filePath("a.tmp"), false}, // gone by now
        {dir.filePath("folder"), false}, {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeleteFileIfExists(c.path), c.deleted) << c.path.toStdString();
    EXPECT_TRUE(QDir(dir.filePath("folder")).exists());
    EXPECT_EQ(GetTempFolderPath(), QDir::tempPath());
    EXPECT_FALSE(GetTempFolderPath().endsWith(u'/'));
}

TEST(FontFiles, ChineseNamesUnlessTheUserChoseALanguage) {
    // FC_LANG is saved and put back at the end, unset if it was unset, so the process's other
    // tests see it as before.
    const QByteArray saved = qgetenv("FC_LANG");
    const bool had = qEnvironmentVariableIsSet("FC_LANG");
    qunsetenv("FC_LANG");
    UseChineseFontNames();
    if (QLocale::system().language() == QLocale::Chinese)
        EXPECT_FALSE(qEnvironmentVariableIsSet("FC_LANG")) << "the system's own Chinese serves";
    else
        EXPECT_EQ(qgetenv("FC_LANG"), "zh-cn");
    qputenv("FC_LANG", "ja");
    UseChineseFontNames();
    EXPECT_EQ(qgetenv("FC_LANG"), "ja");
    if (had)
        qputenv("FC_LANG", saved);
    else
        qunsetenv("FC_LANG");
}

} // namespace
