/*
 * Checks the IsLike pattern matcher and the clsFile folder and file helpers against real files
 * laid out under a fresh temporary folder for each test. The FileTree fixture owns that folder,
 * builds absolute paths from relative names, writes filler files of a chosen byte size after
 * creating their parent folders, and checks whether a path exists. Each test lays out a tree,
 * calls one group of clsFile methods and then inspects the disk. Several tests read FilesCount
 * right after a collecting or renaming call on the same object, and expect it to report that
 * call's finds.
 */
#include "common/LikePattern.h"
#include "support/FileSizeLimit.h"
#include "common/clsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Reads a UTF-8 literal into a QString; every name and pattern in these tests, the Chinese and
// accented ones included, goes through it.
QString q(const char* s) { return QString::fromUtf8(s); }

class FileTree : public ::testing::Test {
protected:
    // Removed together with its content when the fixture is destroyed, so each test starts from an
    // empty tree.
    QTemporaryDir tmp;
    QString root() const { return tmp.path(); }
    // Joins with '/' and passes the rest of rel on unchanged, so a trailing '/' or a '\\' in rel
    // reaches the code under test as written.
    QString path(const char* rel) const { return root() + u'/' + q(rel); }
    // Parent folders are made first so that nested names such as "sub/deeper/w.jpg" work; the
    // content is size copies of 'x', which is what the size checks read back.
    void file(const char* rel, qint64 size = 1) {
        const QString p = path(rel);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        // An ASSERT inside a void helper only leaves file(); the calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }
    bool exists(const char* rel) const { return QFileInfo::exists(path(rel)); }
};

} // namespace

// ? takes one character, # one digit, [..] a set or range with ! negating it, and * any run
// including none; case is ignored ("ABC.JPG" against "*.jpg", "ÄBC" against "ä[a-c]*"), and '.',
// '(', '+' and '\\' are plain characters. An unclosed "[" is literal, and "[]" matches only the
// empty text. In "abcabd" against "*ab?" the star must take "abc" rather than nothing, so the
// matcher has to back off from its first choice.
TEST(LikePattern, WildcardsSetsAndCase) {
    struct Case {
        const char* text;
        const char* pattern;
        bool like;
    };
    const Case cases[] = {
        {"abc", "a?c", true},        {"ac", "a?c", false},        {"a1c", "a#c", true},
        {"abc", "a#c", false},       {"abc", "a[a-c]c", true},    {"adc", "a[a-c]c", false},
        {"adc", "a[!a-c]c", true},   {"abc", "a[!a-c]c", false},  {"a-c", "a[-x]c", true},
        {"ABC.JPG", "*.jpg", true},  {"x.jpeg", "*.jpg", false},  {"a.b", "a.b", true},
        {"axb", "a.b", false},       {"a[b", "a[b", true},        {"C:\\x\\y", "*\\x\\*", true},
        {"a(b)+", "a(b)+", true},    {"line\nbreak", "*", true},  {"中文名", "中?名", true},
        {"😀x", "?x", true},         {"ÄBC", "ä[a-c]*", true},    {"abcabd", "*ab?", true},
        {"", "*", true},             {"", "[]", true},            {"x", "[]", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLike(q(c.text), q(c.pattern)), c.like) << c.text << " like " << c.pattern;
    // A lone half of a surrogate pair is one character like any other, in the pattern
    // and in the text.
    const QString lone(QChar(0xD800));
    // The lone surrogate matches itself, and both ? and * count it as a single character.
    EXPECT_TRUE(IsLike(lone, lone));
    EXPECT_TRUE(IsLike(QStringLiteral("a") + lone, QStringLiteral("a*")));
    EXPECT_TRUE(IsLike(lone + QStringLiteral("b"), QStringLiteral("?b")));
    // A pattern made of the lone surrogate still needs that very character in the text.
    EXPECT_FALSE(IsLike(QStringLiteral("a"), lone));
    EXPECT_TRUE(IsLike(QStringLiteral("x") + lone + QStringLiteral("y"), QStringLiteral("x") + lone + QStringLiteral("*")));
}

// IsFolderExists answers true for any existing absolute path, and for a wildcard such as "t*" that
// matches one; an empty or relative name answers false. IsFileExists needs an absolute folder and
// a name or pattern that matches a file, not a folder.
TEST_F(FileTree, PathCheckAndFolderTests) {
    clsFile f;
    file("t/a.txt");
    EXPECT_FALSE(f.IsFolderExists(QString()));
    EXPECT_FALSE(f.IsFolderExists(q("Folder")));
    EXPECT_TRUE(f.IsFolderExists(path("t")));
    EXPECT_TRUE(f.IsFolderExists(path("t/")));
    EXPECT_TRUE(f.IsFolderExists(path("t/a.txt"))); // a file answers True as well
    EXPECT_TRUE(f.IsFolderExists(path("t*")));
    EXPECT_FALSE(f.IsFolderExists(path("nothing")));

    EXPECT_TRUE(f.IsFileExists(path("t"), q("a.txt")));
    EXPECT_TRUE(f.IsFileExists(path("t/"), q("*.txt")));
    EXPECT_TRUE(f.IsFileExists(path("t"), q("?.txt")));
    EXPECT_FALSE(f.IsFileExists(path("t"), q("A.TXT"))); // Linux names are exact
    EXPECT_FALSE(f.IsFileExists(root(), q("t")));       // a folder is not a file
    EXPECT_FALSE(f.IsFileExists(path("t"), QString()));
    // A relative folder is refused.
    EXPECT_FALSE(f.IsFileExists(q("t"), q("a.txt")));

    // A list holding one empty string counts as empty, but two empty strings do not.
    EXPECT_TRUE(f.IsArrEmpt({}));
    EXPECT_TRUE(f.IsArrEmpt({QString()}));
    EXPECT_FALSE(f.IsArrEmpt({QString(), QString()}));
}

// CreatAFolder builds each missing level under an existing parent and answers true when the folder
// ends up existing.
TEST_F(FileTree, CreateFolderLevelByLevel) {
    clsFile f;
    QDir().mkpath(path("A"));
    EXPECT_TRUE(f.CreatAFolder(path("A/B/C/")));
    EXPECT_TRUE(QFileInfo(path("A/B")).isDir());
    EXPECT_TRUE(QFileInfo(path("A/B/C")).isDir());
    EXPECT_TRUE(f.CreatAFolder(path("A/B/C"))); // again: nothing to do
    EXPECT_TRUE(f.CreatAFolder(path("D\\E")));   // the system's separator
    EXPECT_TRUE(QFileInfo(path("D/E")).isDir());
    // A name with no separator at all is refused.
    EXPECT_FALSE(f.CreatAFolder(q("NoSeparator")));
    // A file in the way: the folder cannot exist afterwards, and the answer says so.
    file("F");
    EXPECT_FALSE(f.CreatAFolder(path("F/G")));
}

TEST_F(FileTree, CollectByTypeAndNameInNameOrder) {
    clsFile f;
    file("x.JPG");
    file("y.png");
    file("sub/z.jpg");
    file("sub/deeper/w.jpg");
    // Starts with an entry so the test shows that a successful call replaces the list rather than
    // appending to it.
    QStringList found{q("stale")};
    EXPECT_TRUE(f.GetFileTypeLike(root(), true, found, q("*.jpg"), QString()));
    // The type is matched without case, and the order is each folder's own files before those of
    // its subfolders, level by level.
    EXPECT_EQ(found, (QStringList{path("x.JPG"), path("sub/z.jpg"), path("sub/deeper/w.jpg")}));
    EXPECT_EQ(f.FilesCount(), 3);
    // A trailing '/' is accepted; without recursion only the top folder's file is collected.
    EXPECT_TRUE(f.GetFileTypeLike(root() + u'/', false, found, q("*.jpg"), QString()));
    EXPECT_EQ(found, QStringList{path("x.JPG")});
    EXPECT_EQ(f.FilesCount(), 1);
    // Nothing found: the list keeps what it held.
    EXPECT_FALSE(f.GetFileTypeLike(root(), true, found, q("*.gif"), QString()));
    EXPECT_EQ(found, QStringList{path("x.JPG")});
    // The count falls to 0 even though the list is left as it was.
    EXPECT_EQ(f.FilesCount(), 0);
    // A missing folder answers false.
    EXPECT_FALSE(f.GetFileTypeLike(path("missing"), true, found, QString(), QString()));
    // The type is found as a piece of FileType's text: ".jp" occurs in "*.jpg".
    file("odd.jp");
    EXPECT_TRUE(f.GetFileTypeLike(root(), false, found, q("*.jpg"), QString()));
    // Results come in name order, so "odd.jp" comes before "x.JPG".
    EXPECT_EQ(found, (QStringList{path("odd.jp"), path("x.JPG")}));
    // CheckDT: files modified before it are passed over.
    EXPECT_FALSE(f.GetFileTypeLike(root(), true, found, QString(), QString(),
                                   QDateTime::currentDateTime().addDays(1)));
}

// The name filter is matched against the whole path with IsLike wildcards anywhere inside it:
// "甲乙丙/1.jpg" is found through its folder's name, and "甲?丙" catches "甲X丙" and "甲乙丙丁" but not "甲乙";
// an empty type takes every extension.
TEST_F(FileTree, NameFilterSeesTheFullPath) {
    clsFile f;
    // Chinese names: the temporary folder's own name cannot hold them by chance.
    file("甲乙丙/1.jpg");
    file("x/甲乙丙丁.jpg");
    file("x/甲乙.jpg");
    file("x/甲X丙.jpg");
    QStringList found;
    ASSERT_TRUE(f.GetFileTypeLike(root(), true, found, q(".jpg"), q("甲乙丙")));
    EXPECT_EQ(found, (QStringList{path("x/甲乙丙丁.jpg"), path("甲乙丙/1.jpg")}));
    ASSERT_TRUE(f.GetFileTypeLike(path("x"), false, found, QString(), q("甲?丙")));
    EXPECT_EQ(found, (QStringList{path("x/甲X丙.jpg"), path("x/甲乙丙丁.jpg")}));
}

// DelFileTypeLike removes only files whose extension equals ".jpg", case ignored; "x.jp" stays
// here although GetFileTypeLike collects such a file against "*.jpg", and a folder named "jpg"
// neither matches nor loses its png.
TEST_F(FileTree, DeletionLimitedToWhatMatches) {
    clsFile f;
    file("jpg/keep.png"); // the folder's name holds the pattern; its files must not go
    file("jpg/a.jpg");
    file("b.JPG");
    file("x.jp");
    file("x.g");
    file("photo.jpeg");
    file("sub/c.jpg");
    f.DelFileTypeLike(root(), true, q(".jpg"), QString());
    EXPECT_FALSE(exists("jpg/a.jpg"));
    EXPECT_FALSE(exists("b.JPG"));
    EXPECT_FALSE(exists("sub/c.jpg"));
    for (const char* kept : {"jpg/keep.png", "x.jp", "x.g", "photo.jpeg"})
        EXPECT_TRUE(exists(kept)) << kept;
    EXPECT_TRUE(exists("sub")); // folders stay

    file("d1.png");
    file("dd2.png");
    file("nd/e.png");
    // A ';' separates several types; the name filter looks at the file's own name only, so "d"
    // picks d1.png and dd2.png but neither "nd/e.png" nor "keep.png".
    f.DelFileTypeLike(root(), true, q("*.png;*.gif"), q("d"));
    EXPECT_FALSE(exists("d1.png"));
    EXPECT_FALSE(exists("dd2.png"));
    EXPECT_TRUE(exists("nd/e.png"));   // "d" is in the folder's name, not the file's
    EXPECT_TRUE(exists("jpg/keep.png"));
}

TEST_F(FileTree, DeleteAllByNameAndFolders) {
    clsFile f;
    file("a.txt");
    file("sub/b.txt");
    // Without recursion, subfolders and their files are left alone; with it, the subfolders go as
    // well.
    f.DelAllFilesInFolder(root(), false);
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_TRUE(exists("sub/b.txt"));
    file("a.txt");
    f.DelAllFilesInFolder(root() + u'/', true);
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_FALSE(exists("sub"));

    file("Name.TXT");
    file("other.txt");
    // Only the file with exactly this name goes.
    f.DelFileByName(root(), q("Name.TXT"));
    EXPECT_FALSE(exists("Name.TXT"));
    EXPECT_TRUE(exists("other.txt"));

    file("s1/x");
    file("s2/y");
    // DeleteSubFolders removes every subfolder with its content and leaves the files at the top.
    EXPECT_TRUE(f.DeleteSubFolders(root()));
    EXPECT_FALSE(exists("s1"));
    EXPECT_TRUE(exists("other.txt"));
    file("gone/z");
    EXPECT_TRUE(f.DeleteAFolder(path("gone/")));
    EXPECT_FALSE(exists("gone"));
    // A folder that is not there counts as deleted.
    EXPECT_TRUE(f.DeleteAFolder(path("never")));
    EXPECT_FALSE(f.DeleteAFolder(path("other.txt"))); // a file is not deleted as a folder
    // A relative name is refused.
    EXPECT_FALSE(f.DeleteAFolder(q("x")));
}

// A symbolic link to a folder outside the tree must be removed as an entry by both deletion calls,
// never entered, so the file it points to survives.
TEST_F(FileTree, DeletionNeverFollowsALink) {
    clsFile f;
    file("outside/precious.jpg");
    file("work/a.jpg");
    ASSERT_TRUE(QFile::link(path("outside"), path("work/link")));
    f.DelFileTypeLike(path("work"), true, q(".jpg"), QString());
    f.DelAllFilesInFolder(path("work"), true);
    EXPECT_TRUE(exists("outside/precious.jpg"));
    EXPECT_FALSE(exists("work/a.jpg"));
    // Whatever stands at the link's path afterwards is no longer a link.
    EXPECT_FALSE(QFileInfo(path("work/link")).isSymLink());
}

TEST_F(FileTree, CopyByNameReportsTheOutcome) {
    clsFile f;
    file("from/Report.txt", 10);
    // The name is looked up without case, so "report.txt" finds "Report.txt"; with no target name
    // the copy keeps the source's name, and missing target folders are created.
    EXPECT_TRUE(f.CopyFileByName(path("from/"), q("report.txt"), path("to/deep"), QString()));
    EXPECT_EQ(QFileInfo(path("to/deep/Report.txt")).size(), 10);
    file("to/copy.txt", 3);
    // A named target that already exists is overwritten.
    EXPECT_TRUE(f.CopyFileByName(path("from"), q("Report.txt"), path("to"), q("copy.txt")));
    EXPECT_EQ(QFileInfo(path("to/copy.txt")).size(), 10); // replaced
    EXPECT_FALSE(f.CopyFileByName(path("from"), q("none.txt"), path("to"), QString()));
    EXPECT_FALSE(f.CopyFileByName(path("missing"), q("Report.txt"), path("to"), QString()));
    EXPECT_FALSE(f.CopyFileByName(path("from"), QString(), path("to"), QString()));
    // Copying a file onto itself keeps it.
    EXPECT_TRUE(f.CopyFileByName(path("from"), q("Report.txt"), path("from"), QString()));
    EXPECT_EQ(QFileInfo(path("from/Report.txt")).size(), 10);
}

// A copy that fails half-way (a file size limit stands in for a full disk) leaves the
// file it was to replace as it was.
TEST_F(FileTree, AFailedCopyKeepsTheOldTarget) {
    clsFile f;
    file("from/big.bin", 4096);
    file("to/big.bin", 3);
    {
        // The limit lasts only to the closing brace, so the retry below writes without it.
        test::FileSizeLimit limit(1000);
        EXPECT_FALSE(f.CopyFileByName(path("from"), q("big.bin"), path("to"), QString()));
    }
    EXPECT_EQ(QFileInfo(path("to/big.bin")).size(), 3);
    EXPECT_EQ(QDir(path("to")).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
    EXPECT_TRUE(f.CopyFileByName(path("from"), q("big.bin"), path("to"), QString()));
    EXPECT_EQ(QFileInfo(path("to/big.bin")).size(), 4096);
}

TEST_F(FileTree, RenameInSeriesAcrossTheTree) {
    clsFile f;
    file("a.jpg");
    file("b.jpg");
    file("c.png");
    // The new names are the prefix plus a four-digit counter from 0000, with the extension kept;
    // only files of the given type are renamed.
    EXPECT_TRUE(f.RenameFileTypeLike(root(), false, q("P"), false, q("*.jpg"), QString()));
    EXPECT_EQ(f.FilesCount(), 2);
    EXPECT_TRUE(exists("P0000.jpg"));
    EXPECT_TRUE(exists("P0001.jpg"));
    EXPECT_TRUE(exists("c.png"));

    QTemporaryDir other;
    const QString o = other.path();
    for (const char* n : {"a.jpg", "b.jpg", "s/c.jpg"}) {
        QDir().mkpath(QFileInfo(o + u'/' + q(n)).absolutePath());
        // The temporary QFile is opened for writing and dropped, which leaves an empty file.
        QFile(o + u'/' + q(n)).open(QIODevice::WriteOnly);
    }
    // Here the search recurses and the fourth argument keeps the old name after the number, so
    // "a.jpg" becomes "P0000a.jpg".
    EXPECT_TRUE(f.RenameFileTypeLike(o, true, q("P"), true, QString(), QString()));
    EXPECT_TRUE(QFileInfo::exists(o + q("/P0000a.jpg")));
    EXPECT_TRUE(QFileInfo::exists(o + q("/P0001b.jpg")));
    EXPECT_TRUE(QFileInfo::exists(o + q("/s/P0002c.jpg"))); // numbering goes on, folder kept
    EXPECT_EQ(f.FilesCount(), 3);
    // A prefix carrying a path part is refused.
    EXPECT_FALSE(f.RenameFileTypeLike(o, true, q("../P"), true, QString(), QString()));
    // When nothing matches, the answer is false.
    EXPECT_FALSE(f.RenameFileTypeLike(root(), false, q("Q"), false, q("*.gif"), QString()));
}

// GetFileKbSize answers 2048 for a 2048-byte file, so its value is the byte count; a missing file,
// a relative name and a folder all give 0.
TEST_F(FileTree, SizeInBytes) {
    clsFile f;
    file("k.bin", 2048);
    EXPECT_EQ(f.GetFileKbSize(path("k.bin")), 2048.0f);
    EXPECT_EQ(f.GetFileKbSize(path("none.bin")), 0.0f);
    EXPECT_EQ(f.GetFileKbSize(q("k.bin")), 0.0f);
    EXPECT_EQ(f.GetFileKbSize(root()), 0.0f);
}
