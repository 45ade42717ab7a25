#include "TemplateFixture.h"

#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "common/FlexGrid.h"
#include "common/Rnd.h"
#include "platform/Ui.h"
#include "vardata/ModlInfoStr.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cstdlib>

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {
enum { kPreview = 1, kID, kName, kCopy, kMarked, kBase64, kSize };
const QString kT = QStringLiteral("20261213040506");

// The same size and, pixel by pixel, at most a JPEG's loss apart on average.
testing::AssertionResult SamePicture(const QPixmap& shown, const QImage& file) {
    const QImage a = shown.toImage().convertToFormat(QImage::Format_RGB32);
    const QImage b = file.convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || a.size() != b.size())
        return testing::AssertionFailure() << "sizes " << a.width() << "x" << a.height() << " and " << b.width()
                                           << "x" << b.height();
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    const double mean = sum / (3.0 * a.width() * a.height());
    if (mean > 4)
        return testing::AssertionFailure() << "mean difference " << mean;
    return testing::AssertionSuccess();
}
} // namespace

TEST_F(TemplateFixture, OwnNamesKeptUnlessFoundWithinKnownNames) {
    struct Case {
        const char* what;
        QStringList order;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"Logo2 first renames Logo", {"Logo2", "Logo"}, {"Logo2", kT + "2"}},
        {"Logo first keeps both", {"Logo", "Logo2"}, {"Logo", "Logo2"}},
        {"unnamed and comma names take the time and their row", {"", "a,b", "c"}, {kT + "1", kT + "2", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (draw::Shape s : pageShapes().items())
            s.Delete();
        QList<draw::Shape> shapes;
        double x = 0;
        for (const QString& n : c.order) {
            shapes << rect(n, x, 0, x + 10, 10);
            x += 20;
        }
        saveDoc();
        select(shapes);
        modl->CreateModlElements(true);
        EXPECT_EQ(column(kName), c.expected);
        for (int i = 0; i < shapes.size(); ++i)
            EXPECT_EQ(shapes[i].Name(), c.expected[i]);
        EXPECT_TRUE(ui->messages().isEmpty());
    }
}

TEST_F(TemplateFixture, RowsOfTextsAndShapesAndTheSkipRules) {
    draw::Shape logo = rect("Logo", 0, 0, 20, 10);
    draw::Shape flat = line("Flat", 0, 30, 40, 30);
    // A frame text keeps its area when its story is empty.
    draw::Shape empty = layer.CreateParagraphText(60, 40, 90, 20, QString());
    empty.SetName("Empty");
    draw::Shape title = text("Title", QString(51, u'字'), 0, 50);
    saveDoc();
    select({logo, flat, empty, title});
    modl->CreateModlElements(true);
    EXPECT_EQ(column(kName), (QStringList{"Logo", "Title"}));
    EXPECT_FALSE(empty.IsAlive());
    EXPECT_TRUE(flat.IsAlive());
    EXPECT_EQ(column(kPreview)[0], "");
    EXPECT_EQ(column(kPreview)[1], QString(50, u'字') + QStringLiteral("……"));
    EXPECT_EQ(column(kBase64)[1], " ");
    EXPECT_GT(column(kBase64)[0].size(), 100);
    EXPECT_EQ(column(kSize)[0], "20\r\n10");
    EXPECT_EQ(column(kCopy), (QStringList{"1", "1"}));
    EXPECT_EQ(column(kMarked), (QStringList{"0", "0"}));
    EXPECT_TRUE(modl->GridModl->HasImage("Logo"));
    // The grid shows the thumbnail written for the element; the label and the loaded
    // template's row show the preview of the whole selection (as drawn: the files differ
    // from them only by the JPEG's loss).
    const QImage thumbnail(modl->WorkFolder() + "/Logo.jpg");
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_TRUE(SamePicture(modl->GridModl->model()->index(1, kPreview).data(Qt::DecorationRole).value<QPixmap>(), thumbnail));
    const QImage preview(modl->ModlPicPath());
    ASSERT_FALSE(preview.isNull());
    EXPECT_TRUE(SamePicture(modl->ModlPic->pixmap(), preview));
    EXPECT_TRUE(SamePicture(modl->GridMultiModl->model()->index(1, 2).data(Qt::DecorationRole).value<QPixmap>(), preview));
    // Adding the same shape again adds nothing; a new one comes after.
    draw::Shape more = rect("More", 40, 0, 50, 10);
    saveDoc();
    select({logo, more});
    modl->CreateModlElements(false);
    EXPECT_EQ(column(kName), (QStringList{"Logo", "Title", "More"}));
    // The current entry holds what the grids show.
    ASSERT_EQ(modl->CurModlRow, 1);
    EXPECT_EQ(modl->ModlInfoList[0], modl->BuildModlInfoStr());
    EXPECT_TRUE(ModlSNOf(modl->BuildModlInfoStr()).startsWith(kT));
}

TEST_F(TemplateFixture, NameFromTheDocumentThatIsNoSafeFileName) {
    draw::Shape s = rect("../x", 0, 0, 10, 10);
    saveDoc();
    select({s});
    modl->CreateModlElements(true);
    EXPECT_EQ(column(kName), QStringList{"../x"});
    EXPECT_TRUE(modl->GridModl->HasImage("../x"));
    EXPECT_FALSE(QFile::exists(pathOf("x.jpg")));
    for (const QString& f : modl->PictureFiles())
        EXPECT_TRUE(f.startsWith(modl->WorkFolder() + "/")) << f.toStdString();
}

TEST_F(TemplateFixture, UnsavedDocuments) {
    draw::Shape s = rect("A", 0, 0, 10, 10);
    select({s});
    modl->CreateModlElements(true);
    EXPECT_EQ(ui->messages(), QStringList{"请先保存CDR文档！"});
    EXPECT_EQ(modl->GridModl->Rows(), 1);

    saveDoc();
    rect("B", 20, 0, 30, 10);
    ASSERT_TRUE(doc.Dirty());
    select({s});
    ui->answer(platform::vbYes);
    modl->CreateModlElements(true);
    EXPECT_EQ(ui->calls.back().text, "是否保存当前文档？");
    EXPECT_EQ(modl->GridModl->Rows(), 2);

    doc.ClearSelection();
    modl->CreateModlElements(true);
    EXPECT_EQ(ui->messages().last(), "没有选中对象！");
    ui->expectDrained();
}

TEST_F(TemplateFixture, OneUndoStepRemovesTheNamesGiven) {
    draw::Shape a = rect("", 0, 0, 10, 10);
    draw::Shape b = rect("", 20, 0, 30, 10);
    saveDoc();
    const int steps = doc.UndoList().size();
    select({a, b});
    modl->CreateModlElements(true);
    ASSERT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(doc.UndoList().last(), "生成模板元素");
    EXPECT_EQ(a.Name(), kT + "1");
    doc.Undo();
    EXPECT_EQ(a.Name(), "");
    EXPECT_EQ(b.Name(), "");
}

TEST_F(TemplateFixture, HostErrorOnTheThirdShapeKeepsTwoRowsAndClosesTheGroup) {
    QList<draw::Shape> shapes;
    for (int i = 0; i < 4; ++i)
        shapes << rect(QStringLiteral("S%1").arg(i), i * 20, 0, i * 20 + 10, 10);
    saveDoc();
    select(shapes);
    // The third shape vanishes once the second thumbnail is written, so the host fails on it.
    const QString second = vardata::EasyCopyTemplate::WorkFolder() + QStringLiteral("/S1.jpg");
    const int id = doc.AddListener([&](const draw::DocumentEvent& e) {
        if (e.kind != draw::DocumentEvent::Closed && QFileInfo::exists(second) && shapes[2].IsAlive())
            shapes[2].Delete();
    });
    modl->CreateModlElements(true);
    doc.RemoveListener(id);
    EXPECT_EQ(column(kName), (QStringList{"S0", "S1"}));
    EXPECT_EQ(modl->GridModl->CellImage(2, kPreview), "S1");
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}

TEST_F(TemplateFixture, NulsAndTabsSurviveThePropertyAndTheNativeFile) {
    draw::Shape logo = rect("Logo", 0, 0, 20, 10);
    draw::Shape title = text("Title", "价格 99");
    saveDoc();
    select({logo, title});
    modl->CreateModlElements(true);
    modl->SetActionRows({{"Title", "可变文本,99,B | 60,0,0"}, {"Logo,Title", "改变角度,30"}});
    const QString info = modl->BuildModlInfoStr();
    EXPECT_EQ(modl->SaveModlInfoStrToCDRDOC(), 0);
    const QString path = pathOf(QStringLiteral("copy") + QString::fromUtf16(draw::NativeExtension));
    doc.SaveAs(path);
    const qint32 logoId = logo.StaticID();
    const double w = logo.SizeWidth(), h = logo.SizeHeight(), left = logo.LeftX();
    // The batch finds elements by StaticID and by name after a document break. StaticIDs
    // are unique for the run, so a file opened while its shapes still live gets new
    // ones (docs/draw-host.md); names and boxes come back.
    doc.Close();
    draw::Document again = app.OpenDocument(path);
    ASSERT_FALSE(again.IsNull());
    ASSERT_EQ(again.Properties().Count(), 1);
    EXPECT_EQ(again.Properties().Item(1).Value, info);
    const draw::Shape back = again.ActivePage().Shapes().FindShape({.Name = "Logo", .Recursive = true});
    ASSERT_FALSE(back.IsNull());
    EXPECT_NE(back.StaticID(), 0);
    EXPECT_DOUBLE_EQ(back.SizeWidth(), w);
    EXPECT_DOUBLE_EQ(back.SizeHeight(), h);
    EXPECT_DOUBLE_EQ(back.LeftX(), left);
    (void)logoId;

    // Read back into a fresh state: the same grids and the same string.
    vardata::EasyCopyTemplate other;
    const int row = other.AddLoadedTemplate(ModlSNOf(info), QString(), info);
    other.SwitchToTemplate(row);
    EXPECT_EQ(other.BuildModlInfoStr(), info);
    EXPECT_EQ(other.GridAction->Rows(), 3);
    EXPECT_EQ(other.GridAction->CellText(2, 1), "Logo,Title");
    EXPECT_EQ(other.GridAction->CellText(2, 3), "002");
    EXPECT_TRUE(other.GridModl->HasImage("Logo"));
    EXPECT_TRUE(other.EasycopyFrame->isVisibleTo(nullptr) || !other.Frame1->isVisible());
}

// A story, a name and an action text holding the string's own separators come back from
// the document into the grids as they were.
TEST_F(TemplateFixture, TabsAndNulsInTextsNamesAndActionsComeBack) {
    const QString nul(QChar(u'\0'));
    const QString story = QStringLiteral("姓名:\t张三") + nul + QStringLiteral("电话") + QChar(u'\x1b') + "t";
    const QString oddName = QStringLiteral("标\t志") + nul;
    draw::Shape logo = rect(oddName, 0, 0, 20, 10);
    draw::Shape title = text("Title", story);
    saveDoc();
    select({title, logo});
    modl->CreateModlElements(true);
    ASSERT_EQ(column(kName), (QStringList{"Title", oddName}));
    const QString action = QStringLiteral("可变文本,张三\t,B | 0,0,0");
    modl->SetActionRows({{oddName, "改变角度,30"}, {"Title", action}});
    const QStringList ids = column(kID), sizes = column(kSize);
    EXPECT_EQ(modl->SaveModlInfoStrToCDRDOC(), 0);
    const QString path = pathOf(QStringLiteral("odd") + QString::fromUtf16(draw::NativeExtension));
    doc.SaveAs(path);
    doc.Close();
    draw::Document again = app.OpenDocument(path);
    ASSERT_EQ(again.Properties().Count(), 1);
    const QString info = again.Properties().Item(1).Value;

    vardata::EasyCopyTemplate other;
    other.SwitchToTemplate(other.AddLoadedTemplate(ModlSNOf(info), QString(), info));
    ASSERT_EQ(other.GridModl->Rows(), 3);
    EXPECT_EQ(other.GridModl->CellText(1, kPreview), story);
    EXPECT_EQ(other.GridModl->CellText(2, kPreview), "");
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(other.GridModl->CellText(r, kID), ids[r - 1]);
        EXPECT_EQ(other.GridModl->CellText(r, kCopy), "1");
        EXPECT_EQ(other.GridModl->CellText(r, kSize), sizes[r - 1]);
    }
    EXPECT_EQ(other.GridModl->CellText(2, kName), oddName);
    ASSERT_EQ(other.GridAction->Rows(), 3);
    EXPECT_EQ(other.GridAction->CellText(1, 1), oddName);
    EXPECT_EQ(other.GridAction->CellText(1, 2), "改变角度,30");
    EXPECT_EQ(other.GridAction->CellText(2, 1), "Title");
    EXPECT_EQ(other.GridAction->CellText(2, 2), action);
    EXPECT_EQ(other.BuildModlInfoStr(), info);
}

TEST_F(TemplateFixture, SavingTwiceAndASecondTemplate) {
    draw::Shape a = rect("A", 0, 0, 10, 10);
    draw::Shape b = rect("B", 20, 0, 30, 10);
    saveDoc();
    select({a});
    modl->CreateModlElements(true);
    EXPECT_EQ(modl->SaveModlInfoStrToCDRDOC(), 0);
    modl->SetActionRows({{"A", "改变角度,45"}});
    EXPECT_EQ(modl->SaveModlInfoStrToCDRDOC(), 1);
    draw::DocumentProperties props = doc.Properties();
    ASSERT_EQ(props.Count(), 1);
    EXPECT_EQ(props.Item(1).ID, 0);
    EXPECT_EQ(props.Item(1).Value, modl->BuildModlInfoStr());

    Randomize(99);
    saveDoc();
    select({b});
    modl->CreateModlElements(true);
    EXPECT_EQ(modl->SaveModlInfoStrToCDRDOC(), 0);
    ASSERT_EQ(props.Count(), 2);
    EXPECT_EQ(props.Item(2).ID, 2);
    EXPECT_NE(ModlSNOf(props.Item(1).Value), ModlSNOf(props.Item(2).Value));
}

// After a deletion, count + 1 may be the ID of a stored template: it must not be overwritten.
TEST_F(TemplateFixture, NewIdNeverOverwritesAnotherTemplate) {
    draw::DocumentProperties props = doc.Properties();
    props.SetItem("QuorvillaModlInfo", 0, "old0" + kNulNul + " ");
    props.SetItem("QuorvillaModlInfo", 2, "old2" + kNulNul + " ");
    props.SetItem("QuorvillaModlInfo", 3, "old3" + kNulNul + " ");
    props.Delete("QuorvillaModlInfo", 0);
    draw::Shape a = rect("A", 0, 0, 10, 10);
    saveDoc();
    select({a});
    modl->CreateModlElements(true);
    EXPECT_EQ(modl->SaveModlInfoStrToCDRDOC(), 0);
    ASSERT_EQ(props.Count(), 3);
    EXPECT_TRUE(props.Exists("QuorvillaModlInfo", 4));
    QStringList sns;
    for (int i = 1; i <= props.Count(); ++i)
        sns << ModlSNOf(props.Item(i).Value);
    EXPECT_TRUE(sns.contains("old2"));
    EXPECT_TRUE(sns.contains("old3"));
}

TEST_F(TemplateFixture, EmptyTemplateIsNotStored) {
    saveDoc();
    modl->ModlCDRDOC = doc;
    EXPECT_EQ(modl->SaveModlInfoStrToCDRDOC(), 0);
    EXPECT_EQ(doc.Properties().Count(), 0);
}

TEST_F(TemplateFixture, RemapAfterImportFollowsNames) {
    // A template made elsewhere: element IDs 5 and 6; action rows naming elements, one
    // old row listing IDs, and an element whose name looks like an old ID.
    const QStringList elements{JoinElementRow({"", "5", "Logo", "1", "0", " ", "1\r\n1"}),
                               JoinElementRow({"", "6", "5", "1", "0", " ", "1\r\n1"}),
                               JoinElementRow({"t", "7", "Title", "1", "0", " ", "1\r\n1"})};
    const QStringList actions{JoinActionRow({"Logo", "改变角度,30"}), JoinActionRow({"5", "改变角度,1"}),
                              JoinActionRow({"6,7", "改变角度,2"})};
    const QString info = JoinModlInfoStr("SN1", " ", elements, actions);
    draw::Shape logo = rect("Logo", 0, 0, 10, 10);
    draw::Shape five = rect("5", 20, 0, 30, 10);
    draw::Shape title = rect("Title", 40, 0, 50, 10);
    QString preview;
    const QString out = EasyCopyTemplate::RemapModlInfoStr(info, preview, pageShapes());
    const ModlSections s = SplitModlInfoStr(out);
    const QStringList rows = SectionRows(s.Elements);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(SplitElementRow(rows[0]).StaticID, QString::number(logo.StaticID()));
    EXPECT_EQ(SplitElementRow(rows[1]).StaticID, QString::number(five.StaticID()));
    EXPECT_EQ(SplitElementRow(rows[2]).StaticID, QString::number(title.StaticID()));
    const QStringList acts = SectionRows(s.Actions);
    EXPECT_EQ(SplitActionRow(acts[0]).Names, "Logo");
    EXPECT_EQ(SplitActionRow(acts[1]).Names, "5"); // a name, not an ID
    // The old ID row is mapped once per entry, never through a chain.
    EXPECT_EQ(SplitActionRow(acts[2]).Names,
              QString::number(five.StaticID()) + "," + QString::number(title.StaticID()));
    EXPECT_TRUE(preview.isEmpty());
    EXPECT_EQ(s.SN, "SN1");
}

TEST_F(TemplateFixture, RefreshModlPreviewFollowsTheElementsOnThePage) {
    draw::Shape a = rect("A", 0, 0, 10, 10);
    saveDoc();
    select({a});
    modl->CreateModlElements(true);
    modl->ModlPicBase64 = kBlank;
    const QString path = modl->RefreshModlPreview();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_GT(modl->ModlPicBase64.size(), 100);
    EXPECT_EQ(modl->ModlInfoList[0], modl->BuildModlInfoStr());
    EXPECT_EQ(SplitModlInfoStr(modl->ModlInfoList[0]).Preview, modl->ModlPicBase64);
    a.Delete();
    EXPECT_EQ(modl->RefreshModlPreview(), "");
    EXPECT_EQ(modl->ModlPicBase64, " ");
    EXPECT_TRUE(modl->ModlPicPath().isEmpty());
}

// The user's ticks reach the loaded entry; filling by code raises nothing.
TEST_F(TemplateFixture, UserEditsReachTheCurrentEntry) {
    draw::Shape a = rect("A", 0, 0, 10, 10);
    saveDoc();
    select({a});
    modl->CreateModlElements(true);
    modl->GridModl->model()->setData(modl->GridModl->model()->index(1, kCopy), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(SplitElementRow(SectionRows(SplitModlInfoStr(modl->ModlInfoList[0]).Elements)[0]).Copy, "0");
    const QString before = modl->ModlInfoList[0];
    modl->ParseModlInfoStr(QString());
    EXPECT_EQ(modl->ModlInfoList[0], before);
}

// Action cells wrap: a row whose action text is longer than its column is as tall as the
// wrapped lines, whether the grid was on screen when the rows came or not.
TEST_F(TemplateFixture, ActionCellsWrapIntoTallerRows) {
    const QString longAction = QStringLiteral("可变文本,价格,A | 60,0,0 | 这一格的文字比它的列宽得多所以折成好几行来显示");
    modl->SetActionRows({{"A", "改变角度,45"}, {"B", longAction}});
    const int shortRow = modl->GridAction->RowHeight(1), longRow = modl->GridAction->RowHeight(2);
    EXPECT_GT(longRow, 2 * shortRow);
    EXPECT_EQ(modl->GridAction->CellText(2, 2), longAction);

    modl->EasycopyFrame->show();
    modl->SetActionRows({{"B", longAction}, {"A", "改变角度,45"}});
    EXPECT_EQ(modl->GridAction->rowHeight(1), longRow) << "fitted at once on screen";
    EXPECT_EQ(modl->GridAction->rowHeight(2), shortRow);
}
