/*
 * Tests the file helpers: extension and base name splitting, existence and folder checks,
 * reserving a free file name, and the file-type list. That list turns into a NUL-separated system
 * filter and then into a Qt filter string. The dialog tests swap in a RecordingUi that answers
 * from a script and also keeps the folder the open dialog was started in. TearDown checks that
 * every scripted answer was used.
 */
#include "common/B_FileFunctions.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Reads the literal as UTF-8 so the CJK names survive.
QString q(const char* s) { return QString::fromUtf8(s); }
// Separates the name and pattern fields in system-style filters, which also end with one.
const QChar Nul(u'\0');

// Also keeps the folder the open dialog was asked to start in.
class RecordingUi : public test::ScriptedUi {
public:
    QString initialDir;
    QStringList GetOpenFileNames(const QString& title, const QString& filter, const QString& dir,
                                 bool multiSelect) override {
        // Records the folder before handing over to the scripted answer.
        initialDir = dir;
        return ScriptedUi::GetOpenFileNames(title, filter, dir, multiSelect);
    }
};

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is kept for inspection, while SetUi takes ownership; the previous UI
        // comes back in TearDown.
        ui = new RecordingUi;
        previous = platform::SetUi(std::unique_ptr<platform::Ui>(ui));
    }
    void TearDown() override {
        ui->expectDrained();
        platform::SetUi(std::move(previous));
    }
    void touch(const QString& p) {
        // Creates the parent folders first, then an empty file.
        QDir().mkpath(p.left(p.lastIndexOf(u'/')));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RecordingUi* ui = nullptr;
    std::unique_ptr<platform::Ui> previous;
    QTemporaryDir tmp;
};

} // namespace

TEST(FileHelpers, ExtensionAndBaseName) {
    // The extension runs from the last '.' to the end, even across separators ("/dir.x/file" gives
    // ".x/file"). A name with no dot comes back whole.
    const char* ext[][2] = {{"photo.JPG", ".JPG"}, {"a.b.jpg", ".jpg"}, {"noext", "noext"},
                            {"/dir.x/file", ".x/file"}, {"C:\\dir.x\\file", ".x\\file"}, {"", ""}};
    for (const auto& c : ext)
        EXPECT_EQ(GetFileExtName(q(c[0])), q(c[1])) << c[0];
    EXPECT_EQ(GetFileBaseName(q("/a/report.xlsx")), q("report"));
    // The base name drops the folder and only the last extension, so "report.v2" keeps its inner
    // dot.
    EXPECT_EQ(GetFileBaseName(q("C:\\a\\report.v2.xlsx")), q("report.v2"));
    EXPECT_EQ(GetFileBaseName(q("/a.b/README")), q("README"));
}

TEST(FileHelpers, PathsAndExistence) {
    QTemporaryDir tmp;
    const QString file = tmp.path() + q("/a.txt");
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(IsFilePathExists(file));
    // A wildcard counts when it matches a file. Folders, relative names, empty paths and names in
    // the wrong case do not count.
    EXPECT_TRUE(IsFilePathExists(tmp.path() + q("/*.txt")));
    EXPECT_FALSE(IsFilePathExists(tmp.path())); // a folder
    EXPECT_FALSE(IsFilePathExists(q("a.txt"))); // no folder part, even where it exists
    EXPECT_FALSE(IsFilePathExists(QString()));
    EXPECT_FALSE(IsFilePathExists(tmp.path() + q("/A.TXT")));

    EXPECT_TRUE(PassesPathCheck(q("C:\\x")));
    EXPECT_TRUE(PassesPathCheck(q("/x")));
    EXPECT_FALSE(PassesPathCheck(q("x")));
    // Backslashes become '/', and a closing separator is dropped unless the path is only the root.
    EXPECT_EQ(FolderPathArgument(q("/a/b/")), q("/a/b"));
    EXPECT_EQ(FolderPathArgument(q("\\a\\b\\")), q("/a/b"));
    EXPECT_EQ(FolderPathArgument(q("/")), q("/"));

    EXPECT_TRUE(IsDirectoryPath(tmp.path()));
    EXPECT_FALSE(IsDirectoryPath(file));
    EXPECT_FALSE(IsDirectoryPath(tmp.path() + q("/none")));
    QDir().mkdir(tmp.path() + q("/.hidden"));
    // A hidden folder is not counted as a folder.
    EXPECT_FALSE(IsDirectoryPath(tmp.path() + q("/.hidden")));

    EXPECT_TRUE(TryOpenFileExclusive(file));
    EXPECT_FALSE(TryOpenFileExclusive(tmp.path() + q("/none")));

    // Each entry must end with ';', so with ".jpg;.png" the last entry never matches. An empty
    // list accepts a picture but not a shortcut or a folder.
    EXPECT_TRUE(IsExtensionInList(q(".jpg;.png;"), q("C:\\a.png")));
    EXPECT_FALSE(IsExtensionInList(q(".jpg;.png"), q("C:\\a.png")));
    EXPECT_TRUE(IsExtensionInList(QString(), q("C:\\a.png")));
    EXPECT_FALSE(IsExtensionInList(QString(), q("C:\\x.lnk")));
    EXPECT_FALSE(IsExtensionInList(QString(), tmp.path()));
}

// A free name is taken at once as an empty file: the next caller gets "_2", "_3", ...,
// and no existing file is replaced.
TEST(FileHelpers, ReserveFreeFileName) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    QFile older(folder + q("/20240506070809.jpg"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    // "_2" is the first suffix tried. Creating the file reserves it, so the next call moves on to
    // "_3".
    EXPECT_EQ(ReserveFreeFileName(folder, q("20240506070809"), q("jpg")), folder + q("/20240506070809_2.jpg"));
    EXPECT_EQ(ReserveFreeFileName(folder, q("20240506070809"), q("jpg")), folder + q("/20240506070809_3.jpg"));
    EXPECT_EQ(QFileInfo(folder + q("/20240506070809_2.jpg")).size(), 0);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
    EXPECT_EQ(ReserveFreeFileName(folder, q("a"), q("png")), folder + q("/a.png"));
    // A folder that does not exist gives no name.
    EXPECT_EQ(ReserveFreeFileName(folder + q("/missing"), q("a"), q("png")), QString());
}

TEST(FileHelpers, FileTypeListAndFilter) {
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    // An empty selection falls back to the all-files pair.
    EXPECT_EQ(BuildFilterFromList(&list), q("All Files (*.*)") + Nul + q("*.*") + Nul);
    FillFileTypeList(&list);
    // Fifteen types are added, and eleven of them start selected.
    ASSERT_EQ(list.count(), 15);
    QStringList selected;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->isSelected())
            selected << list.item(i)->text();
    EXPECT_EQ(selected.join(u';'), q("*.cdr;*.bmp;*.jpg;*.gif;*.png;*.tif;*.eps;*.pdf;*.emf;*.psd;*.plt"));
    list.clearSelection();
    list.item(0)->setSelected(true);
    list.item(3)->setSelected(true);
    // Items 0 and 3 give "*.cdr;*.jpg" under one fixed name.
    EXPECT_EQ(BuildFilterFromList(&list), q("Selectable Files") + Nul + q("*.cdr;*.jpg") + Nul);
    EXPECT_EQ(QtFilterFromSystemFilter(BuildFilterFromList(&list)), q("Selectable Files (*.cdr *.jpg)"));
    // For Qt, ';' becomes a space, each pair becomes "name (patterns)", pairs are joined by ";;",
    // and "*.*" becomes "*".
    EXPECT_EQ(QtFilterFromSystemFilter(q("Excel") + Nul + q("*.xls;*.xlsx") + Nul + q("All Files (*.*)") + Nul +
                                       q("*.*") + Nul),
              q("Excel (*.xls *.xlsx);;All Files (*)"));
}

// Cancelling returns false but still writes the default filter back. The scripted call's title
// field records the converted Qt filter. Folder and files are left as they were.
TEST_F(FileDialogs, OpenDialogDefaultsAndAnswers) {
    QString folder = q("kept"), filter, initial;
    QStringList files{q("kept")};
    ui->answer(QStringList{});
    EXPECT_FALSE(ShowOpenFileDialog(folder, files, filter, q("Pick"), initial, false));
    EXPECT_EQ(filter, q("All Files (*.*)") + Nul + q("*.*") + Nul); // written back
    EXPECT_EQ(ui->calls.back().title, q("All Files (*)"));
    EXPECT_EQ(folder, q("kept"));
    EXPECT_EQ(files, QStringList{q("kept")});

    // A pick sets the folder to the picked file's folder.
    ui->answer(QStringList{q("/d/x.xls")});
    EXPECT_TRUE(ShowOpenFileDialog(folder, files, filter, q("Pick"), initial, false));
    EXPECT_EQ(folder, q("/d"));
    EXPECT_EQ(files, QStringList{q("/d/x.xls")});

    ui->answer(QStringList{q("/d/x.xls"), q("/d/y.xls")});
    EXPECT_TRUE(ShowOpenFileDialog(folder, files, filter, q("Pick"), initial, true));
    EXPECT_EQ(folder, q("/d"));
    EXPECT_EQ(files, (QStringList{q("/d/x.xls"), q("/d/y.xls")}));
    // Style 1 marks a multi-selection dialog.
    EXPECT_EQ(ui->calls.back().style, 1); // multiple selection asked for
}

// The start folder reaches the dialog only when it directly holds a file, so a file in a subfolder
// leaves it empty. The argument gets a closing '/' either way.
TEST_F(FileDialogs, InitialFolderOnlyWhenItHoldsFiles) {
    QString folder, filter;
    QStringList files;
    QString empty = tmp.path() + q("/empty");
    QDir().mkdir(empty);
    touch(empty + q("/sub/deeper.txt")); // a subfolder's file does not count
    ui->answer(QStringList{});
    ShowOpenFileDialog(folder, files, filter, q("Pick"), empty, false);
    EXPECT_EQ(empty, tmp.path() + q("/empty/")); // closing separator written back
    EXPECT_EQ(ui->initialDir, QString());
    QString full = tmp.path() + q("/full");
    touch(full + q("/a.txt"));
    ui->answer(QStringList{});
    ShowOpenFileDialog(folder, files, filter, q("Pick"), full, false);
    EXPECT_EQ(ui->initialDir, tmp.path() + q("/full"));
}

TEST_F(FileDialogs, FolderPicker) {
    // A drive root opens at the home folder. Otherwise the start folder is shown without its
    // closing separator, and the picked path is returned.
    ui->answer(QString());
    EXPECT_EQ(BrowseForFolderPath(nullptr, q("设置输出路径"), q("C:\\")), QString());
    ASSERT_EQ(ui->calls.back().kind, q("Folder"));
    EXPECT_EQ(ui->calls.back().text, q("设置输出路径"));
    EXPECT_EQ(ui->calls.back().title, QDir::homePath()); // a drive root opens the home folder
    ui->answer(tmp.path());
    EXPECT_EQ(BrowseForFolderPath(nullptr, q("打开图片文件"), tmp.path() + u'/'), tmp.path());
    EXPECT_EQ(ui->calls.back().title, tmp.path());
}
