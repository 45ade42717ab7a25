// The font window over a font set of the tests' own: a Latin face, Noto Sans CJK,
// WenQuanYi Zen Hei (whose families have Chinese names) and renamed copies of the Latin
// face, among them families the list leaves out ("System", "...Bold", "...Italic", "@...").
//
// fontconfig and Qt read the installed fonts once per process, so FontSetProcess starts
// this test program again with a configuration that lists only these fonts, and the
// FontSet tests run there; in the first process they are skipped.
#include "TestFontFiles.h"
#include "common/FlexGrid.h"
#include "platform/ShellOpen.h"
#include "support/ProgramFolderFixture.h"
#include "support/QtPrinters.h"
#include "text/FontFiles.h"
#include "text/FontManagement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

// FontSetProcess makes a temporary font set, reruns this same program filtered to FontSet.*, and
// judges the run only by the child's exit and its gtest output. inChild tests the variable whose
// name kChildMarker holds, and that splits the two runs: the parent test skips itself in the
// child, and each FontSet test skips outside it. The FontSet fixture builds a fresh FontManagement
// per test after switching to Chinese font names. It reads the name list and the index grid back
// as string lists.
const QString kChildMarker = QStringLiteral("QV_TEST_FONT_SET_CHILD");

bool inChild() {
    return qEnvironmentVariableIsSet("QV_TEST_FONT_SET_CHILD");
}

TEST(FontSetProcess, FontSetTestsPassInTheirOwnFontSet) {
    if (inChild())
        GTEST_SKIP() << "this is the font set's own process";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::FontSetEnvironment fonts;
    // The three source files are a Latin face and two system collections; the second list names
    // the families that renamed copies of the Latin face get. A non-empty result fails the test
    // before any child is started.
    const QString missing = fonts.Prepare(
        dir.path(),
        {test::LatinSourceFont(), QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"),
         QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc")},
        {QStringLiteral("System"), QStringLiteral("QvSampleBold"), QStringLiteral("QvSample Italic"),
         QStringLiteral("@QvVertical"), QStringLiteral("Heiti Latin")});
    ASSERT_EQ(missing, QString());

    QProcess child;
    child.setProcessEnvironment(fonts.ChildEnvironment(kChildMarker));
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter runs only the FontSet tests in the child, so this parent test does not run there
    // again.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FontSet.*")});
    ASSERT_TRUE(child.waitForStarted());
    // The wait is up to ten minutes; a child that runs longer fails here.
    ASSERT_TRUE(child.waitForFinished(600000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A SKIPPED line would mean a FontSet test ran without the marker, so it did not run in the
    // font set, and a pass by skipping must not count.
    EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ]"))) << output.toStdString();
}

class FontSet : public test::ProgramFolderFixture {
protected:
    // Outside the child the test skips before the base SetUp, which is why TearDown calls the base
    // only inside it. Chinese names are switched on before the window is made, because its list is
    // already filled when the constructor returns. FontInitialList is global and is appended to by
    // the window, so it is emptied first.
    void SetUp() override {
        if (!inChild())
            GTEST_SKIP() << "runs in its own font set (FontSetProcess)";
        // What the program does before its first window.
        UseChineseFontNames();
        ProgramFolderFixture::SetUp();
        FontInitialList.clear();
        window = std::make_unique<FontManagement>();
    }
    void TearDown() override {
        window.reset();
        // The shell-open hook is reset so a recording hook from one test does not reach the next.
        platform::SetShellOpenHook({});
        if (inChild())
            ProgramFolderFixture::TearDown();
    }

    QStringList names() const {
        QStringList out;
        // Starts at 1 to skip the header row.
        for (int r = 1; r < window->Grid1->Rows(); ++r)
            out << window->Grid1->CellText(r, FontManagement::ColName);
        return out;
    }
    QStringList indexCells() const {
        QStringList out;
        // Row 0 and column 0 are skipped; column 0 has width 0, so the cells returned are the ten
        // index cells seen in each row.
        for (int r = 1; r < window->Grid2->Rows(); ++r)
            for (int c = 1; c < window->Grid2->Cols(); ++c)
                out << window->Grid2->CellText(r, c);
        return out;
    }

    std::unique_ptr<FontManagement> window;
};

const QChar N(0);

TEST_F(FontSet, ListsEveryInstalledFamilyButTheLeftOutOnesInQtsOrder) {
    const QStringList installed = InstalledFontFamilies();
    for (const char* left : {"System", "QvSampleBold", "QvSample Italic", "@QvVertical"})
        EXPECT_TRUE(installed.contains(QString::fromUtf8(left))) << left << " is installed but not listed";
    EXPECT_EQ(names(), QStringList({"DejaVu Sans Mono", "Heiti Latin", "Monospace", "Noto Sans CJK HK",
                                    "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans CJK TC",
                                    "Noto Sans Mono CJK HK", "Noto Sans Mono CJK JP", "Noto Sans Mono CJK KR",
                                    "Noto Sans Mono CJK SC", "Noto Sans Mono CJK TC", "Sans Serif", "Serif",
                                    "文泉驿正黑", "文泉驿点阵正黑", "文泉驿等宽正黑"}))
        << "WenQuanYi Zen Hei is listed by its Chinese name";
    // One initial per first character, in list order: the five Latin initials, then the one shared
    // by all three WenQuanYi names.
    EXPECT_EQ(FontInitialList, QString(N) + "D" + N + "H" + N + "M" + N + "N" + N + "S" + N + "文");

    // Each name cell is drawn in its own face at the list's size.
    const QFont face = window->Grid1->model()->index(16, FontManagement::ColName).data(Qt::FontRole).value<QFont>();
    EXPECT_EQ(face.family(), "文泉驿正黑");
    EXPECT_EQ(face.pointSize(), 16);
    EXPECT_FALSE(window->FontListBusy);
}

TEST_F(FontSet, IndexPerOption) {
    const QStringList blank9(9, QString());
    struct {
        int option;
        QStringList cells;
    } cases[] = {
        {0, QStringList({"文"}) + blank9},
        {1, QStringList({"", "D", "H", "M", "N", "S", "", "", "", ""})},
        {2, QStringList({"", "D", "H", "M", "N", "S", "文", "", "", ""})},
        {0, QStringList({"文"}) + blank9}, // back again: one copy
    };
    for (const auto& c : cases) {
        window->OptionCNEN_Click(c.option);
        EXPECT_EQ(indexCells(), c.cells) << "option " << c.option;
    }
    EXPECT_EQ(window->Grid2->ColWidth(0), 0);
    // The grid's width less 20 is shared among the ten index columns.
    EXPECT_EQ(window->Grid2->ColWidth(1), (window->Grid2->width() - 20) / 10);
}

TEST_F(FontSet, SearchMarksColoursAndMovesMatchesToTheTop) {
    struct {
        int option;
        const char* text;
        QStringList found; // in list order
    } cases[] = {
        {0, "hei", {"文泉驿正黑", "文泉驿点阵正黑", "文泉驿等宽正黑"}}, // by full pinyin
        {0, "HEI", {"文泉驿正黑", "文泉驿点阵正黑", "文泉驿等宽正黑"}},
        {0, "wqy", {"文泉驿正黑", "文泉驿点阵正黑", "文泉驿等宽正黑"}}, // by initials
        {0, "dianzhen", {"文泉驿点阵正黑"}},
        {0, "sans", {}}, // Latin names are not taken with "中"
        {1, "hei", {"Heiti Latin"}},
        {1, "cjk sc", {"Noto Sans CJK SC", "Noto Sans Mono CJK SC"}},
        {1, "文", {}},
        {2, "hei", {"Heiti Latin", "文泉驿正黑", "文泉驿点阵正黑", "文泉驿等宽正黑"}},
    };
    const QColor marked(220, 255, 220);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " " + c.text);
        window->OptionCNEN[c.option]->setChecked(true);
        window->SearchFonts->setText(QString::fromUtf8(c.text));
        window->SearchFonts_KeyUp(13);
        const FlexGrid* list = window->Grid1;
        QStringList found;
        for (int r = 1; r < list->Rows(); ++r) {
            // The hidden mark column holds "1" for a match, and only a matched name cell is
            // coloured.
            const bool mark = list->CellText(r, FontManagement::ColMark) == u"1";
            if (mark)
                found << list->CellText(r, FontManagement::ColName);
            EXPECT_EQ(list->CellBackColor(r, FontManagement::ColName), mark ? marked : QColor(Qt::white)) << r;
            // The first found.size() rows must all be matches, since matches are moved to the top.
            if (r <= c.found.size()) {
                EXPECT_TRUE(mark) << "matches come first, row " << r;
            }
        }
        // Matches keep their order among themselves, whatever order the list had.
        QStringList expected = c.found;
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        EXPECT_EQ(list->ActiveRow(), 1);
        EXPECT_EQ(list->ActiveCol(), FontManagement::ColName);
        // The search only reorders: the 18 rows are neither added to nor lost.
        EXPECT_EQ(names().size(), 18);
    }
}

TEST_F(FontSet, MatchesMoveUpStablyAndAnEmptySearchClearsWithoutReordering) {
    window->SearchFonts->setText("cjk");
    window->OptionCNEN[1]->setChecked(true);
    window->SearchFonts_KeyUp(13);
    QStringList sorted = names();
    // With "cjk" under the Latin option the ten Noto names move up in their earlier order. The
    // rest keep theirs, so "DejaVu Sans Mono" comes next.
    EXPECT_EQ(sorted.mid(0, 11), QStringList({"Noto Sans CJK HK", "Noto Sans CJK JP", "Noto Sans CJK KR",
                                              "Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans Mono CJK HK",
                                              "Noto Sans Mono CJK JP", "Noto Sans Mono CJK KR",
                                              "Noto Sans Mono CJK SC", "Noto Sans Mono CJK TC", "DejaVu Sans Mono"}));

    // Only key code 13 runs a search; 65 leaves the list and marks as they are.
    window->SearchFonts_KeyUp(65); // another key: nothing
    window->SearchFonts->clear();
    // An empty search sets every mark back to "0" and every name cell to white, but keeps the
    // order the last search left.
    window->SearchFonts_KeyUp(13);
    EXPECT_EQ(names(), sorted);
    for (int r = 1; r < window->Grid1->Rows(); ++r) {
        EXPECT_EQ(window->Grid1->CellText(r, FontManagement::ColMark), "0");
        EXPECT_EQ(window->Grid1->CellBackColor(r, FontManagement::ColName), QColor(Qt::white));
    }
}

TEST_F(FontSet, EnterInTheSearchBoxAndAClickOnTheIndexRunTheSearch) {
    window->resize(window->size());
    window->show();
    window->SearchFonts->setText("heiti");
    window->OptionCNEN[2]->click();
    // Return in the search box runs the same search as SearchFonts_KeyUp(13).
    QTest::keyClick(window->SearchFonts, Qt::Key_Return);
    EXPECT_EQ(window->Grid1->CellText(1, FontManagement::ColName), "Heiti Latin");
    EXPECT_EQ(window->Grid1->CellText(1, FontManagement::ColMark), "1");

    // "全": the index's 7th cell is "文".
    const int col = 7;
    const QPoint at(window->Grid2->columnViewportPosition(col) + 2, window->Grid2->rowViewportPosition(1) + 2);
    QTest::mouseClick(window->Grid2->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(window->SearchFonts->text(), "文");
    EXPECT_EQ(names().mid(0, 3), QStringList({"文泉驿正黑", "文泉驿点阵正黑", "文泉驿等宽正黑"}));
    EXPECT_EQ(window->Grid1->CellText(4, FontManagement::ColMark), "0");

    // The header row or column of the index leaves the search text as it is.
    window->SearchFonts->setText("hei");
    // A click on the index's header row sets no text, yet it still runs the search on "hei". The
    // three WenQuanYi rows, which were already on top, stay ahead of "Heiti Latin".
    window->Grid2_Click(QPoint(window->Grid2->columnViewportPosition(3) + 2, 2));
    EXPECT_EQ(window->SearchFonts->text(), "hei");
    EXPECT_EQ(names().mid(0, 4), QStringList({"文泉驿正黑", "文泉驿点阵正黑", "文泉驿等宽正黑", "Heiti Latin"}))
        << "the search ran; matches keep the order they had";
    window->hide();
}

TEST_F(FontSet, RefreshListsAFontCopiedIntoTheUsersFolderOnce) {
    EXPECT_FALSE(names().contains("QvFresh Sample"));
    const QString folder = UserFontFolder();
    EXPECT_EQ(folder, QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("fonts"));
    ASSERT_TRUE(test::WriteRenamedFont(test::LatinSourceFont(), folder + "/QvFresh.ttf", "QvFresh Sample"));

    window->OptionCNEN_Click(1);
    // Pressing refresh twice must still list the new family once and build the index once, so each
    // refresh replaces what the last one made.
    for (int press = 0; press < 2; ++press) {
        window->RefreshFonts->click();
        EXPECT_EQ(names().count("QvFresh Sample"), 1) << "press " << press;
        EXPECT_EQ(window->Grid2->Rows(), 2) << "one copy of the index";
        EXPECT_EQ(indexCells(), QStringList({"", "D", "H", "M", "N", "Q", "S", "", "", ""}));
    }
    // The 18 names of the set plus the one copied in.
    EXPECT_EQ(names().size(), 19);
    EXPECT_EQ(QFontDatabase::families().count("QvFresh Sample"), 1);
    EXPECT_FALSE(window->FontListBusy);

    // Each row's key is made again: the new name is found.
    window->SearchFonts->setText("fresh");
    window->SearchFonts_KeyUp(13);
    EXPECT_EQ(window->Grid1->CellText(1, FontManagement::ColName), "QvFresh Sample");
}

TEST_F(FontSet, InstallFontOpensTheUsersFontFolderMadeWhenMissing) {
    const QString folder = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("fonts");
    // The folder is removed first, so the checks below show that the click creates it.
    QDir(folder).removeRecursively();
    QList<QUrl> opened;
    platform::SetShellOpenHook([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // The recording hook returns true, so the opening counts as done: one URL, the folder made,
    // and no message.
    window->CommandInstallFont->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(ui->messages().isEmpty());

    // No program to open folders: the user is told where fonts go.
    platform::SetShellOpenHook([](const QUrl&) { return false; });
    window->CommandInstallFont->click();
    EXPECT_EQ(ui->messages(), QStringList({"无法打开字体文件夹，请把字体文件复制到：" + folder}));
}

} // namespace
