/*
 * Tests the spreadsheet helpers in two layers. Plain tests cover column letter and number
 * conversion, splitting of range addresses and building the workbook list. The WorkbookLists suite
 * runs once per office backend with a scripted UI. It lists open workbooks, opens the listed one
 * to fill its sheet combo, and reads a file's open state ("NEXIST", "E&OPEN", "E&CLOSE"). A last
 * test forks a child that holds a POSIX lock, checking that another process's lock counts as in
 * use.
 */
#include "common/B_Excel.h"
#include "host/OfficeAttach.h"
#include "support/OfficeBackends.h"
#include "support/ScriptedUi.h"

#include "automation/office/OfficeError.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

// The numbering is bijective base 26: 27 = 1·26+1 gives "AA", and 703 = 26²+26+1 gives "AAA". 0
// gives "@", the character just before 'A'.
TEST(ColumnLetters, NumbersToLettersAcrossTheLetterCounts) {
    const struct {
        qint32 n;
        const char* letters;
    } cases[] = {{1, "A"},     {26, "Z"},      {27, "AA"},     {52, "AZ"},     {53, "BA"},
                 {676, "YZ"},  {677, "ZA"},    {702, "ZZ"},    {703, "AAA"},   {16384, "XFD"},
                 {17602, "YZZ"}, {17603, "ZAA"}, {18278, "ZZZ"}, {0, "@"}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnNumToLetter(c.n), QString::fromLatin1(c.letters)) << c.n;
    // Three letters name no column past ZZZ; nothing reads past "Z" either.
    for (qint32 n : {-1, -702, 18279, 1000000})
        EXPECT_EQ(ColumnNumToLetter(n), QString()) << n;
    // 700 to 710 crosses the step from two letters to three at 703.
    QStringList run;
    for (qint32 n = 700; n <= 710; ++n)
        run << ColumnNumToLetter(n);
    EXPECT_EQ(run.join(u' '), QStringLiteral("ZX ZY ZZ AAA AAB AAC AAD AAE AAF AAG AAH"));
}

// Lower case is accepted, the empty string gives 0, and any character that is not a letter gives
// -1.
TEST(ColumnLetters, LettersToNumbers) {
    const struct {
        const char* letters;
        qint32 n;
    } cases[] = {{"a", 1}, {"AB", 28}, {"XFD", 16384}, {"zz", 702}, {"", 0}, {"A1", -1}, {"A-", -1}, {" A", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLetterToNum(QString::fromLatin1(c.letters)), c.n) << c.letters;
    // Twelve Zs exceed 32 bits, and the overflow is reported as -1 rather than wrapping.
    EXPECT_EQ(ColumnLetterToNum(QString(12, u'Z')), -1) << "too long for 32 bits";
    // Round trip on every 97th column up to ZZZ.
    for (qint32 n = 1; n <= 18278; n += 97)
        EXPECT_EQ(ColumnLetterToNum(ColumnNumToLetter(n)), n);
}

// The address is rewritten in place without '$' and ':'. Capital letters go to the column parts,
// and everything else goes to the row parts. That is why "b2" lands whole in r1.
TEST(SplitRangeAddress, SplitsIntoColumnsAndRows) {
    const struct {
        const char* address;
        const char *c1, *c2, *r1, *r2, *cleaned;
    } cases[] = {
        {"$B$2:$F$40", "B", "F", "2", "40", "B2F40"},
        {"C7", "C", "", "7", "", "C7"},
        {"A1", "A", "", "1", "", "A1"},
        {"$AA$10:$AB$200", "AA", "AB", "10", "200", "AA10AB200"},
        {"b2", "", "", "b2", "", "b2"}, // only capitals are letters
    };
    for (const auto& c : cases) {
        QString address = QString::fromLatin1(c.address), c1, c2, r1, r2;
        SplitRangeAddress(address, c1, c2, r1, r2);
        EXPECT_EQ(QStringList({c1, c2, r1, r2}), QStringList({QString::fromLatin1(c.c1), QString::fromLatin1(c.c2),
                                                             QString::fromLatin1(c.r1), QString::fromLatin1(c.r2)}))
            << c.address;
        EXPECT_EQ(address, QString::fromLatin1(c.cleaned));
    }
    // The outputs are appended to, not cleared, so callers must pass empty strings.
    QString address = QStringLiteral("D4"), c1 = QStringLiteral("X"), c2, r1, r2;
    SplitRangeAddress(address, c1, c2, r1, r2);
    EXPECT_EQ(c1, QStringLiteral("XD")) << "appends to what the caller passed";
}

// The listed paths remove duplicates, so the second identical call adds nothing. Items show only
// the file name. An empty folder shows the name unchanged, and a null list adds nothing to the
// listed paths either.
TEST(AddWorkbooksToList, ListsAnEntryOnceAndShowsItWithoutItsFolder) {
    QListWidget list;
    QStringList listed;
    AddWorkbooksToList(QStringLiteral("/data/单"), {QStringLiteral("/data/单/价格.xlsx")}, &list, listed);
    AddWorkbooksToList(QStringLiteral("/data/单"), {QStringLiteral("/data/单/价格.xlsx")}, &list, listed);
    AddWorkbooksToList(QString(), {QStringLiteral("Untitled 1")}, &list, listed);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("价格.xlsx"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(listed, QStringList({QStringLiteral("/data/单/价格.xlsx"), QStringLiteral("Untitled 1")}));
    AddWorkbooksToList(QString(), {QStringLiteral("x")}, nullptr, listed);
    EXPECT_EQ(listed.size(), 2);
}

namespace {

// The workbook lists against each backend; every message box would be a failure.
class WorkbookLists : public test::OfficeContract {
protected:
    // The UI is swapped before the backend starts and restored after it stops, so the backend's
    // whole life runs under the scripted UI.
    void SetUp() override {
        previousUi = platform::SetUi(std::make_unique<test::ScriptedUi>());
        test::OfficeContract::SetUp();
    }
    void TearDown() override {
        test::OfficeContract::TearDown();
        platform::SetUi(std::move(previousUi));
    }

    // A saved workbook whose one sheet has the given name, left open.
    office::WorkbookPtr savedBook(const QString& name, const QString& sheetName) {
        // The workbook is saved under the fixture's folder, so pathOf(name) is its full path
        // afterwards.
        const office::WorkbookPtr book = excel->AddWorkbook();
        book->Worksheets(1)->SetName(sheetName);
        book->SaveAs(pathOf(name));
        return book;
    }

    QListWidget list;
    // The listed paths parallel the list rows: row i of the list shows entry i.
    QStringList listed;
    QComboBox sheets;
    // Holds the platform UI that TearDown puts back.
    std::unique_ptr<platform::Ui> previousUi;
};

} // namespace

// A null app is filled in and made visible. A saved workbook is listed by full path and shown by
// file name; an unsaved one is listed and shown by its name.
TEST_P(WorkbookLists, ListsEveryOpenWorkbookOnce) {
    const office::WorkbookPtr saved = savedBook(QStringLiteral("销售.xlsx"), QStringLiteral("一月"));
    const office::WorkbookPtr fresh = excel->AddWorkbook();
    office::ExcelAppPtr app;
    ListOpenWorkbooks(&list, listed, app, false);
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->Visible());
    EXPECT_EQ(listed, QStringList({pathOf(QStringLiteral("销售.xlsx")), fresh->Name()}));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("销售.xlsx"));
    EXPECT_EQ(list.item(1)->text(), fresh->Name());

    // Both workbooks are already listed, so the second call adds no rows.
    ListOpenWorkbooks(&list, listed, app, true); // the WPS choice reaches the same program
    EXPECT_EQ(list.count(), 2);
}

// The selected row picks its path from the listed paths. A closed file is opened and its one sheet
// fills the combo. Calling again finds the open workbook instead of opening a second copy.
TEST_P(WorkbookLists, OpensAClosedWorkbookAndFillsItsSheets) {
    const QString path = pathOf(QStringLiteral("库存.xlsx"));
    savedBook(QStringLiteral("库存.xlsx"), QStringLiteral("仓库"))->Close();
    listed << path;
    list.addItem(QStringLiteral("库存.xlsx"));
    list.setCurrentRow(0);
    office::ExcelAppPtr app;
    GetExcelApp(app, false);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(GetFileOpenState(path), QStringLiteral("E&CLOSE"));

    OpenWorkbookListSheets(listed, &list, &sheets, app, false);
    ASSERT_EQ(sheets.count(), 1);
    EXPECT_EQ(sheets.currentText(), QStringLiteral("仓库"));
    ASSERT_EQ(app->Workbooks().size(), 1u);
    EXPECT_EQ(GetFileOpenState(path), QStringLiteral("E&OPEN"));

    // Now open: found again, not opened a second time.
    sheets.clear();
    OpenWorkbookListSheets(listed, &list, &sheets, app, false);
    EXPECT_EQ(sheets.currentText(), QStringLiteral("仓库"));
    EXPECT_EQ(app->Workbooks().size(), 1u);
}

// Rows 0 to 2 cover an unsaved open workbook, an unsaved one that no longer exists, and a saved
// path whose file is missing.
TEST_P(WorkbookLists, UnsavedWorkbookByNameAndVanishedOnes) {
    const office::WorkbookPtr fresh = excel->AddWorkbook();
    fresh->Worksheets(1)->SetName(QStringLiteral("草稿"));
    listed << fresh->Name() << QStringLiteral("Gone 7") << pathOf(QStringLiteral("missing.xlsx"));
    list.addItems({fresh->Name(), QStringLiteral("Gone 7"), QStringLiteral("missing.xlsx")});
    office::ExcelAppPtr app;
    GetExcelApp(app, false);

    list.setCurrentRow(0);
    OpenWorkbookListSheets(listed, &list, &sheets, app, false);
    EXPECT_EQ(sheets.currentText(), QStringLiteral("草稿"));

    // A file that is gone empties the sheet list and opens nothing.
    list.setCurrentRow(2);
    OpenWorkbookListSheets(listed, &list, &sheets, app, false);
    EXPECT_EQ(sheets.count(), 0);
    EXPECT_EQ(app->Workbooks().size(), 1u);

    // An unsaved workbook that is no longer open: the open ones are listed instead.
    sheets.addItem(QStringLiteral("old"));
    list.setCurrentRow(1);
    OpenWorkbookListSheets(listed, &list, &sheets, app, false);
    EXPECT_EQ(sheets.count(), 0);
    EXPECT_EQ(listed.size(), 3) << "the open workbook was listed already";
}

// Open state comes from two sources: this program's own workbooks and another LibreOffice's lock
// file, named ".~lock.<name>#" beside the file.
TEST_P(WorkbookLists, FileStateSeesTheLockFileAndTheProgramsOwnWorkbooks) {
    const QString path = pathOf(QStringLiteral("a.xlsx"));
    EXPECT_EQ(GetFileOpenState(path), QStringLiteral("NEXIST"));
    EXPECT_EQ(GetFileOpenState(dir.path()), QStringLiteral("NEXIST")) << "a folder is no file";
    savedBook(QStringLiteral("a.xlsx"), QStringLiteral("S"));
    EXPECT_EQ(GetFileOpenState(path), QStringLiteral("E&OPEN"));
    excel->Workbooks()[0]->Close();
    EXPECT_EQ(GetFileOpenState(path), QStringLiteral("E&CLOSE"));

    // Another LibreOffice (another user, another machine) marks it with its lock file.
    QFile lock(pathOf(QStringLiteral(".~lock.a.xlsx#")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    EXPECT_EQ(GetFileOpenState(path), QStringLiteral("E&OPEN"));
}

// One suite instance per backend, named by OfficeBackendName.
INSTANTIATE_TEST_SUITE_P(Backends, WorkbookLists, ::testing::ValuesIn(test::OfficeBackends()),
                         test::OfficeBackendName);

// POSIX record locks never conflict within one process, so the lock must be held by a forked child
// for this process to see the file as in use.
TEST(GetFileOpenState, AFileLockedByAnotherProcessIsInUse) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();
    EXPECT_EQ(GetFileOpenState(path), QStringLiteral("E&CLOSE"));

    // The pipe lets the parent wait until the child reports whether it holds the lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const QByteArray native = QFile::encodeName(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe calls in the child: lock, report, wait to be ended.
        const int fd = ::open(native.constData(), O_RDWR);
        // The zeroed struct leaves start and length at 0, which locks the whole file. F_SETLK
        // fails at once instead of waiting.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0) ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = '0';
    // The read blocks until the child writes, so the check below runs only while the lock is held.
    EXPECT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    EXPECT_EQ(GetFileOpenState(path), QStringLiteral("E&OPEN"));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The child has been killed and reaped, and its lock ends with it, so the file reads closed
    // again.
    EXPECT_EQ(GetFileOpenState(path), QStringLiteral("E&CLOSE"));
}
