// The template library against the tests' SQLite database and a temporary library folder:
// the folder rule, the save and its dialog, the library window, the load into a document.
#include "WindowFixture.h"

#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "common/B_StrFunctions.h"
#include "common/DoubleText.h"
#include "host/A_CheckAppRun.h"
#include "common/FlexGrid.h"
#include "common/Rnd.h"
#include "platform/core/ProgramFolder.h"
#include "vardata/C_EasyCopy.h"
#include "vardata/EasyCopyModlDataBase.h"
#include "vardata/EasycopyModlSaveDialog.h"
#include "vardata/ModalDialogs.h"
#include "vardata/ModlInfoStr.h"
#include "vardata/ModlLibrary.h"

#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidgetSelectionRange>

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {

using Col = EasyCopyModlDataBase::Col;

// Each test gets a fresh "lib" folder, stored as the library folder setting, so saves write their
// files there.
class LibraryFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The trailing slash lets tests append a class folder directly, as in library + "名片".
        library = pathOf("lib") + u'/';
        QDir().mkpath(library);
        SaveModlFolder(library);
    }

    // Answers the save dialog with a class and a description, pressing OK.
    void answerSave(const QString& cls, const QString& description) {
        // Runs when a modal dialog opens. The reference dynamic_cast throws std::bad_cast if that
        // dialog is not the save dialog.
        ModalHook = [cls, description](QDialog& d) {
            auto& dialog = dynamic_cast<EasycopyModlSaveDialog&>(d);
            dialog.ComboClass->setEditText(cls);
            dialog.Description->setText(description);
            dialog.CommandOK->click();
        };
    }
    // The rows of Modles as (ModlSN, Url, Frequency, DesCription), in insert order.
    QList<QStringList> rows() {
        QList<QStringList> out;
        const int n = queryValue("select count(*) from Modles").toInt();
        for (int i = 0; i < n; ++i) {
            QStringList r;
            for (const char* col : {"ModlSN", "Url", "Frequency", "DesCription"})
                r << queryValue(QStringLiteral("select %1 from Modles order by rowid limit 1 offset ?").arg(col), {i})
                         .toString();
            out << r;
        }
        return out;
    }
    QString fileOf(const QString& url) const { return LibraryFilePath(library, url); }

    QString library;
};

} // namespace

// "easycopy" in any case maps to the "Easycopy模板/" folder under the program folder. Other folders
// gain a trailing slash, and an empty one stays empty. The root folder is never a library folder.
TEST(ModlFolderRule, FolderAndUrlRules) {
    platform::SetProgramFolder(QStringLiteral("/opt/qv"));
    EXPECT_EQ(UsableModlFolder("easycopy"), "/opt/qv/Easycopy模板/");
    EXPECT_EQ(UsableModlFolder("EASYCOPY"), "/opt/qv/Easycopy模板/");
    EXPECT_EQ(UsableModlFolder("/srv/lib"), "/srv/lib/");
    EXPECT_EQ(UsableModlFolder("/srv/lib/"), "/srv/lib/");
    EXPECT_EQ(UsableModlFolder(""), "");
    EXPECT_FALSE(IsLibraryFolder(""));
    EXPECT_FALSE(IsLibraryFolder("/"));
    EXPECT_FALSE(IsLibraryFolder("\\"));
    EXPECT_TRUE(IsLibraryFolder("/srv/lib/"));
    struct Case {
        QString url, path;
    };
    // Only a backslash Url that stays inside the library maps to a path. A ".." climb, an absolute
    // Url or an empty Url gives "".
    for (const Case& c : {Case{"名片\\20260101120000.qvd", "/srv/lib/名片/20260101120000.qvd"},
                          Case{"..\\secret.qvd", ""}, Case{"名片\\..\\..\\x.qvd", ""}, Case{"/etc/passwd", ""},
                          Case{"\\etc\\passwd", ""}, Case{"", ""}})
        EXPECT_EQ(LibraryFilePath("/srv/lib/", c.url), c.path) << c.url.toStdString();
    EXPECT_EQ(LibraryFilePath("/", "名片\\a.qvd"), "");
    // Empty names, slashes, any "..", and a lone space are all rejected as class names.
    for (const QString& bad : {QString(), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(".."),
                               QStringLiteral("x..y"), QStringLiteral(" ")})
        EXPECT_FALSE(IsModlClassName(bad)) << bad.toStdString();
    EXPECT_TRUE(IsModlClassName("名片"));
}

// With the shipped setting "Easycopy", the folder resolves under the fixture's program folder. The
// four shipped classes come back in this order.
TEST_F(LibraryFixture, ShippedSettingAndClasses) {
    execSql("update Config set ConfigValue = 'Easycopy' where Description = 'EasycopyModlFolder'");
    EXPECT_EQ(UsableModlFolder(GetModlFolder()), pathOf("Easycopy模板") + u'/');
    QList<QPair<QString, QString>> classes;
    ASSERT_TRUE(ReadModlClasses(classes));
    QStringList names;
    for (const auto& c : classes)
        names << c.first;
    EXPECT_EQ(names, QStringList({"名片", "证书", "标签", "其他"}));
    // A missing row is not made.
    execSql("delete from Config where Description = 'EasycopyModlFolder'");
    // SaveModlFolder only updates an existing row, so the setting stays empty.
    SaveModlFolder("/srv");
    EXPECT_EQ(GetModlFolder(), "");
    EXPECT_EQ(queryValue("select count(*) from Config where Description = 'EasycopyModlFolder'").toInt(), 0);
}

// The NULs, the TAB and the quotes in ModlStr come back unchanged from the database.
TEST_F(LibraryFixture, TemplateStringWithItsNulsTravelsWhole) {
    const QString info = QStringLiteral("SN") + kNulNul + " " + kNulNul + "a\tb" + kNul + "c\t'd'" + kNulNul + "x";
    execSql("insert into Modles (ModlSN, ModlStr) values (?, ?)", {"SN", info});
    QList<ModlRecord> records;
    ASSERT_TRUE(ReadModlRecords(records));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(ReadModlStr(records[0].RowId), info);
}

// The dialog loads four classes with "名片" selected, and its folder box is read-only.
TEST_F(LibraryFixture, SaveDialogChecks) {
    EasycopyModlSaveDialog dialog;
    ASSERT_TRUE(dialog.LoadAllModlClass());
    EXPECT_EQ(dialog.ComboClass->count(), 4);
    EXPECT_EQ(dialog.ComboClass->currentText(), "名片");
    EXPECT_TRUE(dialog.ModlFolder->isReadOnly());
    struct Case {
        QString folder, cls, description;
        QStringList messages;
        bool accepted;
    };
    // An empty or root folder gives a message. An empty or invalid class is refused without one.
    // An empty description gives a message. An unknown but valid class is accepted.
    const std::vector<Case> cases = {
        {"", "名片", "d", {"请指定模板库所在文件夹！"}, false},
        {"/", "名片", "d", {"请指定模板库所在文件夹！"}, false},
        {library, "", "d", {}, false},
        {library, "../up", "d", {}, false},
        {library, "名片", "", {"请添加描述！"}, false},
        {library, "新类", "d", {}, true},
    };
    for (const Case& c : cases) {
        ui->calls.clear();
        // Resetting the result lets each case show whether this click accepted.
        dialog.setResult(QDialog::Rejected);
        dialog.ModlFolder->setText(c.folder);
        dialog.ComboClass->setEditText(c.cls);
        dialog.Description->setText(c.description);
        dialog.CommandOK_Click();
        EXPECT_EQ(ui->messages(), c.messages) << c.folder.toStdString() << "|" << c.cls.toStdString();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    }
    // "指定": a chosen folder is shown and kept; a cancel empties the box only.
    ui->answer(pathOf("other"));
    dialog.CommandChooseFolder_Click();
    EXPECT_EQ(dialog.ModlFolder->text(), pathOf("other") + u'/');
    EXPECT_EQ(GetModlFolder(), pathOf("other"));
    ui->answer(QString());
    dialog.CommandChooseFolder_Click();
    EXPECT_TRUE(dialog.ModlFolder->text().isEmpty());
    EXPECT_EQ(GetModlFolder(), pathOf("other"));
    EXPECT_EQ(ui->calls.back().text, "打开图片文件");
}

TEST_F(LibraryFixture, WithoutDatabaseTheDialogsCloseThemselves) {
    removeDatabase();
    EasycopyModlSaveDialog dialog;
    dialog.show();
    EXPECT_FALSE(dialog.LoadAllModlClass());
    EXPECT_FALSE(dialog.isVisible());
    EasyCopyModlDataBase window;
    EXPECT_FALSE(window.LoadAllModlClass());
    window.LoadAllModles();
    // The one remaining row is the header, since data rows start at 1.
    EXPECT_EQ(window.GridModl->Rows(), 1);
}

// The first save adds one row. Its Url is the class, a backslash, the time string and the native
// extension. The file exists, ModlStr is the template's info string, and Icon is its preview
// base64.
TEST_F(LibraryFixture, SavingTwiceWithOkAndWithCancel) {
    const draw::Shape a = rect("A", 0, 0, 20, 10);
    makeTemplate({a, text("T", "Hi", 30, 0)});
    const QString sn = m().CurModlSN;
    answerSave("名片", "会员卡");
    w->SaveModlToDatabase_Click();
    EXPECT_EQ(ui->messages(), QStringList({"模板信息已经添加到数据库中!"}));
    ASSERT_EQ(rows().size(), 1);
    const QString firstUrl = rows()[0][1];
    EXPECT_EQ(firstUrl, "名片\\" + GetTimeString() + QString::fromUtf16(draw::NativeExtension));
    EXPECT_TRUE(QFile::exists(fileOf(firstUrl)));
    EXPECT_EQ(queryValue("select ModlStr from Modles").toString(), m().BuildModlInfoStr());
    EXPECT_EQ(queryValue("select Icon from Modles").toString(), m().ModlPicBase64);

    // OK: the same row points at the newer file, the older file stays, Frequency is 0 again.
    execSql("update Modles set Frequency = 5");
    // A later clock gives the refreshed file the distinct name "20261214090000.qvd".
    SetClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0)); });
    ui->calls.clear();
    ui->answer(platform::vbOK);
    w->SaveModlToDatabase_Click();
    EXPECT_EQ(ui->messages(),
              QStringList({"已经存在该模板，是否刷新,选择取消则新添加一条记录", "数据库中已经存在该模板，信息刷新完成!"}));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0][0], sn);
    EXPECT_EQ(rows()[0][1], "名片\\20261214090000.qvd");
    EXPECT_EQ(rows()[0][2], "0");
    EXPECT_TRUE(QFile::exists(fileOf(firstUrl)));
    EXPECT_TRUE(QFile::exists(fileOf(rows()[0][1])));

    // Cancel: a second row under a serial of its own; its string keeps the template's.
    SetClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)); });
    ui->calls.clear();
    // Cancelling the refresh question adds a new row instead.
    ui->answer(platform::vbCancel);
    w->SaveModlToDatabase_Click();
    EXPECT_EQ(ui->messages().last(), "模板信息已经添加到数据库中!");
    const auto all = rows();
    ASSERT_EQ(all.size(), 2);
    const QString second = all[1][0];
    EXPECT_TRUE(second.startsWith("20261215090000")) << second.toStdString();
    double fraction = 0;
    // After the 14 time digits, the new serial carries a fraction in [0, 1).
    EXPECT_TRUE(TextToDouble(second.mid(14), fraction));
    EXPECT_GE(fraction, 0);
    EXPECT_LT(fraction, 1);
    EXPECT_EQ(all[1][2], "0");
    EXPECT_EQ(ModlSNOf(queryValue("select ModlStr from Modles order by rowid desc").toString()), sn);
}

TEST_F(LibraryFixture, SaveStopsOnALostElementAndAQuoteIsJustText) {
    const draw::Shape a = rect("A", 0, 0, 20, 10);
    const draw::Shape b = rect("B", 30, 0, 50, 10);
    makeTemplate({a, b});
    // Quotes in the serial and the description are stored and matched as plain text.
    m().CurModlSN = "2026'1 or '1'='1";
    answerSave("名片", "it's");
    w->SaveModlToDatabase_Click();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0][0], "2026'1 or '1'='1");
    EXPECT_EQ(rows()[0][3], "it's");
    ui->calls.clear();
    ui->answer(platform::vbOK);
    w->SaveModlToDatabase_Click();
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(ui->messages().last(), "数据库中已经存在该模板，信息刷新完成!");
    // DeleteModlRecords removes the row by that same quoted serial.
    EXPECT_TRUE(DeleteModlRecords({"2026'1 or '1'='1"}));
    EXPECT_TRUE(rows().isEmpty());

    // With B gone the template no longer matches its shapes, so the save stops with a message,
    // adds no row and writes no file.
    b.Delete();
    ui->calls.clear();
    w->SaveModlToDatabase_Click();
    EXPECT_EQ(ui->messages(), QStringList({"模板不存在或部分元素丢失，请重新生成模板！"}));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(QDir(library + "名片").entryList(QDir::Files).size() == 1); // the first save's file only
}

namespace {
// Library rows without the window: ModlSN, Class, Url, DesCription; a file for each.
struct Row {
    // The Url is backslash-separated and relative to the library.
    QString sn, cls, url, description;
};
} // namespace

TEST_F(LibraryFixture, LibraryWindowMarksSearchesAndDeletes) {
    // s4's Url climbs out of the library.
    const std::vector<Row> stored = {
        {"s1", "名片", "名片\\1.qvd", "红色名片"},
        {"s2", "证书", "证书\\2.qvd", "荣誉证书"},
        {"s3", "名片", "名片\\3.qvd", ""},
        {"s4", "标签", "..\\outside.qvd", "价签 hongse"},
    };
    // A small red JPEG is stored as the base64 icon of every row.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    // Frequency is the index, so s4 (3) loads first and s1 (0) last.
    for (int i = 0; i < int(stored.size()); ++i) {
        const Row& r = stored[size_t(i)];
        execSql("insert into Modles (ModlSN, Class, Url, Icon, Frequency, DesCription, ModlStr) values (?,?,?,?,?,?,?)",
                {r.sn, r.cls, r.url, QString::fromLatin1(jpeg.toBase64()), i, r.description, "info " + r.sn});
        // Creates each Url's folder and an empty file. For s4, "lib/../outside.qvd" lands beside
        // the library.
        QDir().mkpath(QFileInfo(library + QString(r.url).replace('\\', '/')).path());
        QFile(library + QString(r.url).replace('\\', '/')).open(QIODevice::WriteOnly);
    }
    EasyCopyModlDataBase window;
    window.ModlFolder->setText(library);
    window.Loading = true;
    ASSERT_TRUE(window.LoadAllModlClass());
    window.LoadAllModles();
    window.Loading = false;
    FlexGrid* g = window.GridModl;
    auto column = [&](int col) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->CellText(r, col);
        return out;
    };
    // Highest frequency first; previews in the store under the row's number.
    EXPECT_EQ(column(Col::kSN), QStringList({"s4", "s3", "s2", "s1"}));
    // Preview numbers follow load order, and GetActionStrByIndex(n) returns the string of picture
    // number n + 1. Index 3 reaches picture 4, which is s1.
    EXPECT_EQ(column(Col::kPictureNo), QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(g->HasImage("1"));
    EXPECT_EQ(g->Image("4").size(), QSize(20, 10));
    EXPECT_EQ(window.GetActionStrByIndex(3), "info s1");

    // The class marks its rows and brings them to the top.
    const int cardRow = 1; // "名片" is the first class
    // Clicking the class marks its rows s3 and s1, moves them to the top in frequency order, and
    // colours their Url cells green.
    window.GridClass_Click(cardRow, 1);
    EXPECT_EQ(column(Col::kSN), QStringList({"s3", "s1", "s4", "s2"}));
    EXPECT_EQ(column(Col::kSortMark), QStringList({"1", "1", "0", "0"}));
    EXPECT_EQ(g->CellBackColor(1, Col::kUrl), QColor(200, 255, 200));

    struct Search {
        QString text;
        QStringList marked;
    };
    // An empty search marks rows that have a description, so s3 is left out. "hongse" and "rongyu"
    // also mark rows described only in Chinese. "HONGSE" marks nothing.
    for (const Search& s : {Search{"", {"s4", "s1", "s2"}}, Search{"证书", {"s2"}},
                            Search{"hongse", {"s4", "s1"}}, Search{"HONGSE", {}}, Search{"rongyu", {"s2"}}}) {
        window.ModlSearch->setText(s.text);
        window.CommandSearch_Click();
        QStringList marked;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->CellText(r, Col::kSortMark) == "1")
                marked << g->CellText(r, Col::kSN);
        // Sorted, because only which rows are marked is checked here, not their order.
        QStringList sortedMarked = marked, expected = s.marked;
        sortedMarked.sort();
        expected.sort();
        EXPECT_EQ(sortedMarked, expected) << s.text.toStdString();
        // Marked rows come first.
        EXPECT_EQ(column(Col::kSortMark).mid(0, marked.size()), QStringList(marked.size(), "1"));
    }

    // Ticks: a folder that is not there, a file deleted by hand, a Url out of the library.
    auto tick = [&](const QString& sn) {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->CellText(r, Col::kSN) == sn) {
                g->model()->setData(g->model()->index(r, Col::kPick), Qt::Checked, Qt::CheckStateRole);
                return g->CellChecked(r, Col::kPick);
            }
        return false;
    };
    // s1's file exists. s2's file was removed by hand, and s4 lies outside the library, so both
    // give the missing-file message.
    EXPECT_TRUE(tick("s1"));
    QFile::remove(library + "证书/2.qvd");
    ui->calls.clear();
    EXPECT_FALSE(tick("s2"));
    EXPECT_FALSE(tick("s4"));
    EXPECT_EQ(ui->messages(), QStringList({"模板文件不存在！！！", "模板文件不存在！！！"}));
    // A library folder that does not exist refuses the tick with its own message.
    window.ModlFolder->setText(pathOf("nowhere") + '/');
    ui->calls.clear();
    EXPECT_FALSE(tick("s3"));
    EXPECT_EQ(ui->messages(), QStringList({"模板库文件夹不存在，请重新选择！！！"}));
    window.ModlFolder->setText(library);

    // Deleting three rows: rows, their files and their database rows; a Url out of the
    // library deletes no file there.
    QFile outside(pathOf("outside.qvd"));
    outside.open(QIODevice::WriteOnly);
    outside.close();
    // Selects every row except s3, which is s4, s1 and s2.
    g->setSelectionMode(QAbstractItemView::MultiSelection);
    g->clearSelection();
    for (int r = 1; r < g->Rows(); ++r)
        if (g->CellText(r, Col::kSN) != "s3")
            g->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, g->Cols() - 1), true);
    ui->calls.clear();
    ui->answer(platform::vbOK);
    window.CommandDel_Click();
    EXPECT_EQ(ui->messages(), QStringList({"将从数据库中删除模板信息！\r\n同时将会删除模板文件夹中与该条记录对应的CDR文件！"}));
    EXPECT_EQ(column(Col::kSN), QStringList({"s3"}));
    EXPECT_EQ(queryValue("select count(*) from Modles").toInt(), 1);
    EXPECT_EQ(queryValue("select ModlSN from Modles").toString(), "s3");
    EXPECT_FALSE(QFile::exists(library + "名片/1.qvd"));
    EXPECT_TRUE(QFile::exists(library + "名片/3.qvd"));
    EXPECT_TRUE(QFile::exists(pathOf("outside.qvd")));
    // s1's preview, stored under "4", is dropped with its row.
    EXPECT_FALSE(g->HasImage("4"));
    // The rows keep their numbers: the one left still finds its own string.
    EXPECT_EQ(g->CellText(1, Col::kPictureNo), "2");
    EXPECT_EQ(window.GetActionStrByIndex(1), "info s3");
    // Cancel deletes nothing.
    g->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, g->Cols() - 1), true);
    ui->answer(platform::vbCancel);
    window.CommandDel_Click();
    EXPECT_EQ(queryValue("select count(*) from Modles").toInt(), 1);
}

// Saves a template with an action row, removes its shapes, then loads every library row back
// through the window.
TEST_F(LibraryFixture, LoadImportsTheTickedTemplatesInOneUndoStep) {
    const draw::Shape a = rect("A", 0, 0, 20, 10);
    const draw::Shape t = text("T", "Hi", 30, 0);
    makeTemplate({a, t});
    m().SetActionRows({{"A,T", "改变角度,1"}});
    answerSave("名片", "会员卡");
    w->SaveModlToDatabase_Click();
    const QString stored = m().BuildModlInfoStr();
    // A second row whose file holds nothing.
    execSql("insert into Modles (ModlSN, Class, Url, Frequency, DesCription, ModlStr) values ('e','名片','名片\\empty.qvd',0,'空','')");
    {
        const draw::Document empty = app.CreateDocument();
        empty.SaveAs(library + "名片/empty" + QString::fromUtf16(draw::NativeExtension));
        empty.Close();
    }
    doc.Activate();
    ASSERT_TRUE(CheckAppRun(true));
    a.Delete();
    t.Delete();
    // The document is saved because loading into an unsaved document is refused.
    doc.Save();
    const int before = doc.ActivePage().Shapes().Count();
    const qsizetype steps = doc.UndoList().size();

    // Ticks every data row and presses OK.
    ModalHook = [](QDialog& d) {
        auto& window = dynamic_cast<EasyCopyModlDataBase&>(d);
        FlexGrid* g = window.GridModl;
        for (int r = 1; r < g->Rows(); ++r)
            g->model()->setData(g->model()->index(r, Col::kPick), Qt::Checked, Qt::CheckStateRole);
        window.CommandOK->click();
    };
    const int listBefore = m().GridMultiModl->Rows();
    ui->calls.clear();
    w->LoadFromDataBase_Click();
    EXPECT_TRUE(ui->messages().isEmpty());
    // The elements are back, ungrouped, with their names and new StaticIDs.
    const draw::Shape a2 = doc.ActivePage().Shapes().FindShape({.Name = "A", .Recursive = true});
    const draw::Shape t2 = doc.ActivePage().Shapes().FindShape({.Name = "T", .Recursive = true});
    ASSERT_FALSE(a2.IsNull());
    ASSERT_FALSE(t2.IsNull());
    EXPECT_TRUE(a2.ParentGroup().IsNull());
    EXPECT_EQ(doc.ActivePage().Shapes().Count(), before + 2);
    // One loaded template: the empty file brought nothing and is passed over.
    ASSERT_EQ(m().GridMultiModl->Rows(), listBefore + 1);
    EXPECT_EQ(m().GridMultiModl->CellText(listBefore, 3), "会员卡");
    const QString loaded = m().ModlInfoList.last();
    const QStringList rowsOf = SectionRows(SplitModlInfoStr(loaded).Elements);
    // Imported shapes get new StaticIDs, and the loaded string's element rows carry them.
    EXPECT_EQ(SplitElementRow(rowsOf[0]).StaticID, QString::number(a2.StaticID()));
    EXPECT_EQ(SplitElementRow(rowsOf[1]).StaticID, QString::number(t2.StaticID()));
    // The action section is copied unchanged from the stored string.
    EXPECT_EQ(SplitModlInfoStr(loaded).Actions, SplitModlInfoStr(stored).Actions);
    EXPECT_FALSE(m().Frame1->isHidden());
    EXPECT_TRUE(m().EasycopyFrame->isHidden());
    EXPECT_FALSE(w->isHidden());
    // The whole import is one undo step named "导入模板", and undoing it removes both shapes.
    EXPECT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(doc.UndoList().last(), "导入模板");
    doc.Undo();
    EXPECT_EQ(doc.ActivePage().Shapes().Count(), before);
}

// An unsaved document stops the load with a message before the library window opens, and Frame1
// stays hidden.
TEST_F(LibraryFixture, LoadAsksForASavedDocument) {
    const draw::Document fresh = app.CreateDocument();
    fresh.Activate();
    fresh.ActiveLayer().CreateRectangle(0, 1, 1, 0);
    int shown = 0;
    ModalHook = [&](QDialog&) { ++shown; };
    w->LoadFromDataBase_Click();
    EXPECT_EQ(ui->messages(), QStringList({"请先保存CDR文档！"}));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(m().Frame1->isHidden());
}
