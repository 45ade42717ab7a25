// The batch run against the in-memory office: records, pages, documents, modes, checks,
// and what every ending leaves behind.
#include "TemplateFixture.h"
#include "support/OfficeBackends.h"

#include "automation/draw/Application.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "automation/office/OfficeSuite.h"
#include "automation/office/memory/MemorySuite.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "platform/Keyboard.h"
#include "vardata/EasyCopyRun.h"

#include <QDir>
#include <algorithm>
#include <QRegularExpression>

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {

// Each test gets a fresh in-memory office suite with one workbook, and settings that point at it.
// makeTemplate builds and saves a template bound to column A, and run() hands modl and settings to
// RunEasyCopySequence.
class RunFixture : public TemplateFixture {
protected:
    void SetUp() override {
        TemplateFixture::SetUp();
        // The suite is set before AttachExcel, because AttachExcel goes through CurrentSuite.
        office::SetSuite(std::make_unique<office::MemorySuite>());
        excel = office::CurrentSuite()->AttachExcel();
        book = excel->AddWorkbook();
        sheet = book->ActiveSheet();
        settings.ExcelApp = excel;
        // The run finds the workbook and sheet by these names; ChecksInOrderWithTheirStopOrEnd
        // clears or changes them to reach its checks.
        settings.ExcelFileList = book->Name();
        settings.ExcelSheetlist = sheet->Name();
    }
    void TearDown() override {
        // A test's fake Alt key and any changed settings must not carry into the next test. The
        // suite is cleared only after the pointers into it are released.
        platform::SetAltStateSource({});
        settings = EasyCopyRunSettings();
        sheet.reset();
        book.reset();
        excel.reset();
        office::SetSuite(nullptr);
        TemplateFixture::TearDown();
    }

    // A template of a 20 x 10 box and a text "XXX" on top of it, saved, with the text
    // bound to column A.
    void makeTemplate(const QString& action = QStringLiteral("可变文本,XXX,A | 0,0,0")) {
        // A 20 x 10 box at the origin with the label at (2, 2) on it; together they make one
        // copy's size.
        box = rect("Box", 0, 0, 20, 10);
        label = text("Label", "XXX", 2, 2);
        // The document is saved before the template is made, because a template on an unsaved
        // document is refused.
        saveDoc();
        select({box, label});
        modl->CreateModlElements(true);
        // An empty action leaves the template without action rows.
        if (!action.isEmpty())
            modl->SetActionRows({{QStringLiteral("Label"), action}});
        // Saved again so the run starts on a document without unsaved changes.
        doc.Save();
    }
    // Writes value(1)..value(rows) into rows 1..rows of the column; fillColumn(1, 3, f) fills
    // A1:A3.
    void fillColumn(int column, int rows, const std::function<QVariant(int)>& value) {
        office::CellRows values;
        for (int r = 1; r <= rows; ++r)
            values.push_back({value(r)});
        sheet->Range(1, column, rows, column)->SetValues(values);
    }
    EasyCopyRunReport run() { return RunEasyCopySequence(*modl, settings); }

    // The record groups on a page, by name.
    QStringList groupsOn(const draw::Page& page) const {
        QStringList out;
        for (const draw::Shape& s : page.Shapes().FindShapes(QString(), 0, true).items())
            if (s.Name().startsWith(QStringLiteral("QV_Group_")))
                out << s.Name();
        // By record number (the page lists them front to back).
        std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
            // mid(9) drops the nine-character "QV_Group_", so "QV_Group_10" sorts as 10, after 9,
            // where text order would put it before "QV_Group_2".
            return a.mid(9).toInt() < b.mid(9).toInt();
        });
        return out;
    }
    // After every ending: no open group, optimisation off, events on.
    void expectClosed(const draw::Document& d) {
        EXPECT_EQ(d.CommandGroupDepth(), 0);
        EXPECT_FALSE(CDRApp.Optimization());
        EXPECT_TRUE(CDRApp.EventsEnabled());
    }

    office::ExcelAppPtr excel;
    office::WorkbookPtr book;
    office::WorksheetPtr sheet;
    EasyCopyRunSettings settings;
    draw::Shape box, label;
};

} // namespace

TEST_F(RunFixture, OneRowOfSeveralColumnsIsOneRecord) {
    makeTemplate();
    // Three columns on one row form a single record; only column A is bound, so the label reads
    // "Name".
    sheet->Range(QStringLiteral("A1:C1"))->SetValues({{QStringLiteral("Name"), 2.0, QStringLiteral("x")}});
    const auto rep = run();
    EXPECT_TRUE(rep.Completed);
    EXPECT_EQ(rep.Records, 1);
    EXPECT_EQ(groupsOn(doc.ActivePage()), QStringList({"QV_Group_1"}));
    const draw::Shape g = doc.ActivePage().Shapes().FindShape(QStringLiteral("QV_Group_1"), 0, 0, true);
    const draw::Shape t = g.Shapes().FindShape(QStringLiteral("Label"));
    ASSERT_FALSE(t.IsNull());
    EXPECT_EQ(t.Text().Story().Text(), "Name");
    // The template lies parked on the desktop, right edge at -10 mm.
    EXPECT_TRUE(box.Layer().IsDesktopLayer());
    EXPECT_NEAR(box.RightX(), -10, 1e-6);
    EXPECT_EQ(takeNotices(), QStringList({"可变数据排版结束！"}));
    EXPECT_TRUE(ui->messages().isEmpty());
    expectClosed(doc);
}

TEST_F(RunFixture, OneCellUsedRangeRunsNothing) {
    makeTemplate();
    // A used range of one cell is not treated as data: the run never starts and leaves no
    // "EasyCopy" undo entry.
    sheet->Range(QStringLiteral("A1"))->SetValue(QStringLiteral("only"));
    const auto rep = run();
    EXPECT_FALSE(rep.Started);
    EXPECT_TRUE(groupsOn(doc.ActivePage()).isEmpty());
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_FALSE(doc.UndoList().contains(QStringLiteral("EasyCopy")));
    expectClosed(doc);
}

TEST_F(RunFixture, PagesOfNTimesMCutToTheirCopiesAndOneUndoRevertsAll) {
    makeTemplate();
    fillColumn(1, 250, [](int r) { return QVariant(double(r)); });
    const double boxLeft = box.LeftX();
    const double w = draw::ShapeRange({box, label}).SizeWidth(), h = draw::ShapeRange({box, label}).SizeHeight();
    const auto rep = run();
    ASSERT_TRUE(rep.Completed);
    // 250 records at 100 per page give pages of 100, 100 and 50. The width 5w + 4*5 means 5 copies
    // across with a 5 mm gap, so 100 copies make 20 rows (20h + 19*5) and 50 copies make 10 rows
    // (10h + 9*5).
    ASSERT_EQ(doc.PageCount(), 3);
    const QList<int> counts = {100, 100, 50};
    const QList<double> heights = {20 * h + 19 * 5, 20 * h + 19 * 5, 10 * h + 9 * 5};
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const draw::Page page = doc.Pages(p);
        EXPECT_EQ(groupsOn(page).size(), counts[p - 1]);
        EXPECT_NEAR(page.SizeWidth(), 5 * w + 4 * 5, 1e-4);
        EXPECT_NEAR(page.SizeHeight(), heights[p - 1], 1e-4);
    }
    // Record 101 is the first on page 2, and its label shows the cell value 101.0 as "101".
    const draw::Shape g101 = doc.Pages(2).Shapes().FindShape(QStringLiteral("QV_Group_101"), 0, 0, true);
    ASSERT_FALSE(g101.IsNull());
    EXPECT_EQ(g101.Shapes().FindShape(QStringLiteral("Label"), 0, 0, true).Text().Story().Text(), "101");
    expectClosed(doc);

    // A single undo removes the added pages and every copy, and puts the parked template back on
    // its page at its old place.
    doc.Undo(1);
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(groupsOn(doc.Pages(1)).isEmpty());
    EXPECT_NEAR(box.LeftX(), boxLeft, 1e-6);
    EXPECT_FALSE(box.Layer().IsDesktopLayer());
}

TEST_F(RunFixture, DocumentColumnSavesEachFinishedDocument) {
    makeTemplate();
    fillColumn(1, 10, [](int r) { return QVariant(double(r)); });
    // Column B names the document of each record. x covers 3 records and y covers 4, and each is
    // saved when the value changes; the three z records stay in the template document, unsaved.
    const QStringList docs = {"x", "x", "x", "y", "y", "y", "y", "z", "z", "z"};
    fillColumn(2, 10, [&](int r) { return QVariant(docs[r - 1]); });
    settings.ComboDoc = QStringLiteral("B");
    const QString templatePath = doc.FullFileName();
    const auto rep = run();
    ASSERT_TRUE(rep.Completed) << ui->messages().join(" / ").toStdString();
    ASSERT_EQ(rep.SavedFiles.size(), 2);
    // Saved names are the column value, a hyphen, 14 digits and ".qvd", written in the template's
    // folder.
    const QRegularExpression name(QStringLiteral("^(x|y)-\\d{14}\\.qvd$"));
    for (int k = 0; k < 2; ++k) {
        const QString file = QFileInfo(rep.SavedFiles[k]).fileName();
        EXPECT_TRUE(name.match(file).hasMatch()) << file.toStdString();
        EXPECT_TRUE(file.startsWith(k == 0 ? "x-" : "y-"));
        EXPECT_EQ(QFileInfo(rep.SavedFiles[k]).absolutePath(), QFileInfo(templatePath).absolutePath());
        // Each file holds its own records.
        const draw::Document saved = CDRApp.OpenDocument(rep.SavedFiles[k]);
        EXPECT_EQ(groupsOn(saved.ActivePage()).size(), k == 0 ? 3 : 4);
        saved.Close();
    }
    // Records 8 to 10 stay in the reopened template document, unsaved.
    const draw::Document last = modl->ModlCDRDOC;
    EXPECT_EQ(last.FullFileName(), templatePath);
    EXPECT_EQ(groupsOn(last.ActivePage()), QStringList({"QV_Group_8", "QV_Group_9", "QV_Group_10"}));
    EXPECT_TRUE(last.Dirty());
    expectClosed(last);
    EXPECT_EQ(takeNotices(), QStringList({"可变数据排版结束！"}));
}

TEST_F(RunFixture, DocumentValueThatIsAPathEndsTheRunAndKeepsTheDocument) {
    makeTemplate();
    fillColumn(1, 3, [](int r) { return QVariant(double(r)); });
    // "../evil" cannot be a file name, so the run ends at the first document, saves nothing and
    // keeps the open document.
    const QStringList docs = {"../evil", "../evil", "ok"};
    fillColumn(2, 3, [&](int r) { return QVariant(docs[r - 1]); });
    settings.ComboDoc = QStringLiteral("B");
    const auto rep = run();
    EXPECT_FALSE(rep.Completed);
    EXPECT_TRUE(rep.SavedFiles.isEmpty());
    EXPECT_TRUE(doc.IsAlive());
    EXPECT_EQ(ui->messages(), QStringList({"文档列的值不能用作文件名：../evil"}));
    EXPECT_TRUE(takeNotices().isEmpty());
    expectClosed(doc);
}

TEST_F(RunFixture, NoLayoutModesMakeNoPlacementsAndNoBreaks) {
    // Two ways to reach NoLayout: a copy flag of 0 in column 4 of the element grid, or the
    // in-place mode. In both, every copy stays where the parked template lies and no page is
    // added.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "a copy flag 0" : "原位复制");
        // Clears the page so each variant builds its template anew.
        for (draw::Shape s : pageShapes().items())
            s.Delete();
        makeTemplate();
        if (variant == 0) {
            modl->GridModl->SetCellText(1, 4, QStringLiteral("1"));
            modl->GridModl->SetCellText(2, 4, QStringLiteral("0"));
        } else {
            settings.ComboDataAction = kModeInPlace;
        }
        fillColumn(1, 3, [](int r) { return QVariant(double(r)); });
        settings.HNums = QStringLiteral("1");
        settings.VNums = QStringLiteral("1");
        const auto rep = run();
        EXPECT_TRUE(rep.Completed);
        EXPECT_TRUE(settings.NoLayout);
        EXPECT_EQ(doc.PageCount(), 1);
        const QStringList groups = groupsOn(doc.ActivePage());
        EXPECT_EQ(groups.size(), 3);
        for (const QString& g : groups) {
            const draw::Shape s = doc.ActivePage().Shapes().FindShape(g, 0, 0, true);
            EXPECT_NEAR(s.RightX(), -10, 1e-6); // where the parked template lies
        }
        takeNotices();
        // Put the mode back for the next variant.
        settings.ComboDataAction = kModeNXM;
    }
}

TEST_F(RunFixture, PathModeStopsAfterItsRows) {
    makeTemplate();
    fillColumn(1, 10, [](int r) { return QVariant(double(r)); });
    settings.ComboDataAction = kModePath;
    // No rows: said before anything happens.
    auto rep = run();
    EXPECT_FALSE(rep.Started);
    EXPECT_EQ(ui->messages(), QStringList({"请先指定路径！"}));
    ui->calls.clear();

    // Path row r puts record r at x = 30r and y = 100; record 3 therefore centres at (90, 100).
    for (int r = 1; r <= 6; ++r) {
        modl->GridPath->SetRows(r + 1);
        modl->GridPath->SetCellText(r, 1, QString::number(r * 30));
        modl->GridPath->SetCellText(r, 2, QStringLiteral("100"));
        modl->GridPath->SetCellText(r, 3, QStringLiteral("20"));
        modl->GridPath->SetCellText(r, 4, QStringLiteral("10"));
    }
    // Ten records but six path rows: the run stops after six, reports 6/10 in a message, and shows
    // no closing notice.
    rep = run();
    EXPECT_FALSE(rep.Completed);
    EXPECT_EQ(rep.RecordsDone, 6);
    const QStringList groups = groupsOn(doc.ActivePage());
    EXPECT_EQ(groups.size(), 6);
    const draw::Shape g3 = doc.ActivePage().Shapes().FindShape(QStringLiteral("QV_Group_3"), 0, 0, true);
    EXPECT_NEAR(g3.CenterX(), 90, 1e-6);
    EXPECT_NEAR(g3.CenterY(), 100, 1e-6);
    // No final group: the record groups stay on the top level.
    EXPECT_TRUE(g3.ParentGroup().IsNull());
    EXPECT_EQ(ui->messages(), QStringList({"可变数据排版中止：已完成6/10条记录"}));
    EXPECT_TRUE(takeNotices().isEmpty());
    expectClosed(doc);
}

TEST_F(RunFixture, TemplateSearchWritesIntoMatchingGroups) {
    // The template: one text named Label.
    label = text("Label", "XXX", 0, 0);
    saveDoc();
    select({label});
    modl->CreateModlElements(true);
    modl->SetActionRows({{QStringLiteral("Label"), QStringLiteral("可变文本,XXX,A | 0,0,0")}});
    // The template's own text is deleted, so only the selected groups receive records.
    label.Delete();
    // Six selected shapes: four groups holding a Label, one group without one, one group
    // with too many shapes.
    QList<draw::Shape> shapes;
    // Groups 0 to 3 hold one text named Label. Group 4's text is named Other, and group 5 has an
    // extra rectangle; neither matches, so 4 of the 10 records are written.
    for (int k = 0; k < 6; ++k) {
        const double x = k * 40;
        draw::Shape t = text(k == 4 ? QStringLiteral("Other") : QStringLiteral("Label"), "XXX", x, 100);
        draw::ShapeRange members;
        members.Add(t);
        if (k == 5) {
            members.Add(rect("extra", x, 80, x + 5, 85));
        }
        draw::Shape g = members.Group();
        g.SetName(QStringLiteral("G%1").arg(k));
        shapes << g;
    }
    doc.Save();
    select(shapes);
    fillColumn(1, 10, [](int r) { return QVariant(QStringLiteral("v%1").arg(r)); });
    settings.ComboDataAction = kModeSearch;
    // Template search works on the current selection.
    settings.TemplateSearch = true;
    const auto rep = run();
    EXPECT_EQ(rep.RecordsDone, 4);
    const QStringList groups = groupsOn(doc.ActivePage());
    EXPECT_EQ(groups, QStringList({"QV_Group_1", "QV_Group_2", "QV_Group_3", "QV_Group_4"}));
    const draw::Shape g2 = doc.ActivePage().Shapes().FindShape(QStringLiteral("QV_Group_2"), 0, 0, true);
    EXPECT_EQ(g2.Shapes().FindShape(QStringLiteral("Label")).Text().Story().Text(), "v2");
    // The groups that did not match stay grouped.
    EXPECT_FALSE(doc.ActivePage().Shapes().FindShape(QStringLiteral("G4"), 0, 0, true).IsNull());
    EXPECT_FALSE(doc.ActivePage().Shapes().FindShape(QStringLiteral("G5"), 0, 0, true).IsNull());
    EXPECT_EQ(ui->messages(), QStringList({"可变数据排版中止：已完成4/10条记录"}));
    expectClosed(doc);
}

TEST_F(RunFixture, CodabarThatCannotCarryItsRecordIsReportedNotDrawn) {
    // A Codabar action on column A. The expected message lists records 2, 3 and 4 as not
    // generated, joined by "、", while the run still completes.
    makeTemplate(QStringLiteral("条形码,A,Codabar,"));
    const QStringList values = {QStringLiteral("40156"), QStringLiteral("HELLO"), QStringLiteral("1Z2"),
                                QString(1000000, u'Z'), QStringLiteral("A123B")};
    fillColumn(1, int(values.size()), [&](int r) { return QVariant(values[r - 1]); });
    const auto rep = run();
    EXPECT_TRUE(rep.Completed);
    EXPECT_EQ(rep.RecordsDone, 5);
    EXPECT_EQ(ui->messages(), QStringList({"以下记录的二维码或条形码未能生成：2、3、4"}));
    EXPECT_EQ(takeNotices(), QStringList({"可变数据排版结束！"}));
    // Drawn records carry the code in the element's place; the others keep the element.
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        const draw::Shape g =
            doc.ActivePage().Shapes().FindShape(QStringLiteral("QV_Group_") + QString::number(r), 0, 0, true);
        ASSERT_FALSE(g.IsNull());
        const draw::Shape element = g.Shapes().FindShape(QStringLiteral("Label"), 0, 0, true);
        ASSERT_FALSE(element.IsNull());
        // Per the check, only records 2 to 4 have an element of Type 6.
        EXPECT_EQ(element.Type() == 6, r >= 2 && r <= 4);
    }
    expectClosed(doc);
}

TEST_F(RunFixture, AltHeldStopsBeforeTheNextRecord) {
    makeTemplate();
    fillColumn(1, 5, [](int r) { return QVariant(double(r)); });
    int asked = 0;
    // The fake Alt reads up on the first two queries and down from the third; the run ends with
    // two records done.
    platform::SetAltStateSource([&] { return ++asked >= 3; });
    const auto rep = run();
    EXPECT_EQ(rep.RecordsDone, 2);
    EXPECT_EQ(groupsOn(doc.ActivePage()).size(), 2);
    // Left ungrouped and the page uncut.
    const draw::Shape g1 = doc.ActivePage().Shapes().FindShape(QStringLiteral("QV_Group_1"), 0, 0, true);
    // Ended by Alt: no wrapping group, no message, but the usual closing notice.
    EXPECT_TRUE(g1.ParentGroup().IsNull());
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_EQ(takeNotices(), QStringList({"可变数据排版结束！"}));
    expectClosed(doc);
}

TEST_F(RunFixture, ChecksInOrderWithTheirStopOrEnd) {
    makeTemplate();
    fillColumn(1, 3, [](int r) { return QVariant(double(r)); });
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    // Each case breaks one thing and expects the message of the first check that fails; an empty
    // message means the run ends without a word.
    const std::vector<Case> cases = {
        {"empty action cell", [&] { modl->SetActionRows({{"Label", ""}}); }, "第1行动作未设置,如无需设置动作，请删除该行！"},
        {"no elements bound", [&] { modl->SetActionRows({{"Label", "改变角度,---"}, {"", "改变角度,---"}}); }, "第2行未绑定对象！"},
        {"template search without selection", [&] { settings.TemplateSearch = true; doc.ClearSelection(); }, "没有选中需要替换数据的模板对象！"},
        {"no spreadsheet", [&] { settings.ExcelApp.reset(); }, " 没有检测到Excel/Wps程序"},
        {"no workbook chosen", [&] { settings.ExcelFileList.clear(); }, "请选择excel文件"},
        {"workbook not open", [&] { settings.ExcelFileList = "gone.xlsx"; }, "Excel文件未找到，请先打开！"},
        {"no sheet chosen", [&] { settings.ExcelSheetlist.clear(); }, "请选择工作表Sheet"},
        {"empty sheet data", [&] { sheet->Range(QStringLiteral("A1:A3"))->SetValue(QVariant()); }, ""},
        {"a missing element", [&] { box.SetName("Moved"); modl->GridModl->SetCellText(1, 2, "0"); }, "模板不存在或部分元素丢失，请重新生成模板！"},
        {"a missing column", [&] { modl->SetActionRows({{"Label", "可变文本,XXX,Q | 0,0,0"}}); }, "可变文本对应列数据: Q缺失，请补充!"},
    };
    // The original action cell, restored after each case.
    const QString action = modl->GridAction->CellText(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        ui->calls.clear();
        const auto rep = run();
        EXPECT_FALSE(rep.Completed);
        EXPECT_EQ(ui->messages(), c.message.isEmpty() ? QStringList() : QStringList({c.message}));
        EXPECT_TRUE(takeNotices().isEmpty());
        // ModlCDRDOC is null when the run ends before taking the template document.
        expectClosed(modl->ModlCDRDOC.IsNull() ? doc : modl->ModlCDRDOC);
        // Put things back for the next case.
        if (rep.Started)
            doc.Undo(1);
        settings.TemplateSearch = false;
        settings.ExcelApp = excel;
        settings.ExcelFileList = book->Name();
        settings.ExcelSheetlist = sheet->Name();
        fillColumn(1, 3, [](int r) { return QVariant(double(r)); });
        box.SetName("Box");
        modl->SetActionRows({{"Label", action}});
    }
}

namespace {

// The run's reading of the sheet, on every office backend.
class RunSheetTest : public TemplateFixture, public ::testing::WithParamInterface<OfficeBackend> {
protected:
    // The same run settings, but the office backend is the test parameter. The label is bound
    // twice: XXX to column A and YYY to column C.
    void SetUp() override {
        TemplateFixture::SetUp();
        suite = m_backend.Install(GetParam());
        ASSERT_NE(suite, nullptr);
        excel = suite->AttachExcel();
        book = excel->AddWorkbook();
        sheet = book->ActiveSheet();
        settings.ExcelApp = excel;
        settings.ExcelFileList = book->Name();
        settings.ExcelSheetlist = sheet->Name();
        label = text("Label", "XXX", 0, 0);
        saveDoc();
        select({label});
        modl->CreateModlElements(true);
        // The two actions in one cell, separated by CRLF.
        modl->SetActionRows({{QStringLiteral("Label"), QStringLiteral("可变文本,XXX,A | 0,0,0\r\n可变文本,YYY,C | 0,0,0")}});
        doc.Save();
    }
    void TearDown() override {
        settings = EasyCopyRunSettings();
        sheet.reset();
        book.reset();
        excel.reset();
        m_backend.Remove();
        TemplateFixture::TearDown();
    }
    QString labelOf(int record) const {
        const draw::Shape g =
            doc.ActivePage().Shapes().FindShape(QStringLiteral("QV_Group_%1").arg(record), 0, 0, true);
        return g.IsNull() ? QStringLiteral("<none>") : g.Shapes().FindShape(QStringLiteral("Label")).Text().Story().Text();
    }

    office::OfficeSuite* suite = nullptr;
    office::ExcelAppPtr excel;
    office::WorkbookPtr book;
    office::WorksheetPtr sheet;
    EasyCopyRunSettings settings;
    draw::Shape label;

private:
    InstalledOfficeBackend m_backend;
};

} // namespace

TEST_P(RunSheetTest, RecordsComeFromTheUsedRangeOneColumnAtATime) {
    // XXX takes A (2.5) and YYY takes C ("007", its leading zeros kept); B is bound to nothing, so
    // the label reads "2.5/007".
    sheet->Range(QStringLiteral("A1:C1"))->SetValues({{2.5, QStringLiteral("x"), QStringLiteral("007")}});
    label.Text().Story().SetText(QStringLiteral("XXX/YYY"));
    doc.Save();
    auto rep = RunEasyCopySequence(*modl, settings);
    EXPECT_TRUE(rep.Completed);
    EXPECT_EQ(rep.Records, 1);
    EXPECT_EQ(labelOf(1), "2.5/007");
    EXPECT_EQ(takeNotices(), QStringList({"可变数据排版结束！"}));
    doc.Undo(1);

    // A used range that starts below row 1: its first row is record 1.
    sheet->Range(QStringLiteral("A1:C1"))->SetValue(QVariant());
    // The used range starts at A3, so row 3 is record 1; the empty C4 gives record 2 "2/".
    sheet->Range(QStringLiteral("A3:C4"))->SetValues({{1.0, QVariant(), QStringLiteral("a")}, {2.0, QVariant(), QVariant()}});
    rep = RunEasyCopySequence(*modl, settings);
    EXPECT_EQ(rep.Records, 2);
    EXPECT_EQ(labelOf(1), "1/a");
    EXPECT_EQ(labelOf(2), "2/");
    takeNotices();
    doc.Undo(1);

    // A single used cell: no run at all.
    sheet->Range(QStringLiteral("A3:C4"))->SetValue(QVariant());
    // A single used cell, even off A1, runs nothing.
    sheet->Range(QStringLiteral("B2"))->SetValue(QStringLiteral("one"));
    rep = RunEasyCopySequence(*modl, settings);
    EXPECT_FALSE(rep.Started);
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_TRUE(ui->messages().isEmpty());
}

// One instance per installed office backend, named by OfficeBackendName.
INSTANTIATE_TEST_SUITE_P(Backends, RunSheetTest, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
