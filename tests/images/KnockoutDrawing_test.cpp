// The cut-out editor with the drawing host: "CDR载入" exports the selected shapes into
// the file list, and the saved result goes back over the shape it came from.
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "images/Knockout.h"
#include "images/KnockoutFileList.h"
#include "platform/core/ProgramFolder.h"
#include "support/DrawDocumentFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The fixed clock gives 20240506070809 as the stem of each exported file name. The open-form list
// is cleared on both sides of each test so no window carries over. The window is held in a
// QPointer, so if it was destroyed during a test, data() is null and the delete in TearDown does
// nothing.
class KnockoutDrawingTest : public test::DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
        SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
        w = new Knockout;
    }
    void TearDown() override {
        delete w.data();
        SetClock(nullptr);
        OpenFormList.clear();
        DrawDocumentFixture::TearDown();
    }
    QString KnockOut(const QString& name) const {
        return platform::WorkFolderPath(q("KnockOut")) + QLatin1Char('/') + name;
    }
    // Column 1 holds the file path. Column 0 holds the shape's StaticID, column 3 the document
    // name, and column 4 holds "1" in these tests.
    QString Row(int row, int col = 1) const { return w->Grid1->CellText(row, col); }
    // The grid has one row above the file rows, so file rows start at 1.
    int Rows() const { return w->Grid1->Rows() - 1; }
    // Builds a range from the given shapes and makes it the document's selection. A later call
    // with fewer shapes exports only those.
    void Select(std::initializer_list<draw::Shape> shapes) {
        draw::ShapeRange range;
        for (const draw::Shape& s : shapes)
            range.Add(s);
        range.CreateSelection();
    }
    // The shapes on the page's layer, top level.
    int ShapeCount() const { return layer.Shapes().Count(); }

    QPointer<Knockout> w;
};

} // namespace

TEST_F(KnockoutDrawingTest, EachSelectedShapeBecomesARowAndTheLastOneOpens) {
    const draw::Shape a = ellipse(q("a"), 10, 10, 30, 20), b = ellipse(q("b"), 40, 10, 60, 30),
                      c = ellipse(q("c"), 70, 10, 80, 40);
    a.ApplyUniformFill(app.CreateRGBColor(255, 0, 0));
    Select({a, b, c});
    // Recorded so the test can show that exporting adds no undo step.
    const qsizetype undoSteps = doc.UndoList().size();
    w->LoadFromCDR_Click();
    ASSERT_EQ(Rows(), 3);
    const draw::Shape shapes[] = {a, b, c};
    for (int row = 1; row <= 3; ++row) {
        // Each name is the clock stamp followed by the shape's position in the selection, 1 to 3.
        EXPECT_EQ(Row(row), KnockOut(q("20240506070809") + QString::number(row) + q(".png"))) << row;
        EXPECT_EQ(Row(row, 0), QString::number(shapes[row - 1].StaticID()));
        EXPECT_EQ(Row(row, 3), doc.Name());
        EXPECT_EQ(Row(row, 4), q("1"));
        EXPECT_TRUE(w->m.WorkFiles.contains(Row(row)));
    }
    // Transparent PNGs at 300 dpi, the shape's natural size.
    QImageReader reader(Row(1));
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage first = reader.read();
    // Ellipse a spans 10 to 30, so 20 units wide. At 300 dpi that is 20 / 25.4 * 300 ≈ 236 pixels.
    // 11811 dots per metre is 300 dpi.
    EXPECT_NEAR(first.width(), 20 / 25.4 * 300, 3);
    EXPECT_NEAR(first.height(), 10 / 25.4 * 300, 3);
    EXPECT_EQ(first.dotsPerMeterX(), 11811);
    // A corner of the ellipse's bounding box lies outside the ellipse and stays transparent, while
    // the centre is filled.
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(first.pixel(first.width() / 2, first.height() / 2)), 255);
    // The third opened for cropping; the last exported shape stays selected.
    EXPECT_EQ(w->m.SourcePath, Row(3));
    EXPECT_EQ(w->m.ToolState, 8);
    EXPECT_EQ(w->Grid1->CellBackColor(3, 1), QColor(255, 255, 0));
    ASSERT_EQ(doc.SelectionRange().Count(), 1);
    EXPECT_EQ(doc.SelectionRange().Shapes(1), c);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    EXPECT_EQ(doc.UndoList().size(), undoSteps);

    // A second press within the same second: new files, none replaced.
    Select({a, b});
    w->LoadFromCDR_Click();
    ASSERT_EQ(Rows(), 5);
    // A name already taken in the same second gets "_2" before the extension.
    EXPECT_EQ(Row(4), KnockOut(q("202405060708091_2.png")));
    EXPECT_EQ(Row(5), KnockOut(q("202405060708092_2.png")));
    QStringList paths;
    for (int row = 1; row <= 5; ++row)
        paths << Row(row);
    paths.removeDuplicates();
    EXPECT_EQ(paths.size(), 5);
    // Row 3 still holds c's 10-unit-wide picture, so the second press replaced no file.
    EXPECT_NEAR(QImage(Row(3)).width(), 10 / 25.4 * 300, 3);

    // Nothing selected: nothing at all.
    doc.ClearSelection();
    w->LoadFromCDR_Click();
    EXPECT_EQ(Rows(), 5);
}

// A shape whose export writes nothing adds no row and touches no other row.
TEST_F(KnockoutDrawingTest, AShapeThatExportsNothingAddsNoRow) {
    const draw::Shape a = ellipse(q("a"), 10, 10, 30, 20);
    Select({a});
    w->LoadFromCDR_Click();
    ASSERT_EQ(Rows(), 1);
    // Its export gives no picture, so no row is added and the open source stays a's file.
    const draw::Shape huge = rect(q("huge"), 0, 0, 3000, 3000); // past the export's pixel limit
    Select({huge});
    w->LoadFromCDR_Click();
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Row(1, 0), QString::number(a.StaticID()));
    EXPECT_EQ(w->m.SourcePath, Row(1));
    const draw::Shape c = ellipse(q("c"), 40, 10, 50, 20);
    Select({huge, c});
    w->LoadFromCDR_Click();
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Row(1, 0), QString::number(a.StaticID()));
    EXPECT_EQ(Row(2, 0), QString::number(c.StaticID()));
    // c is second in the selection, so its name ends in 2 even though the shape before it wrote
    // nothing.
    EXPECT_EQ(Row(2), KnockOut(q("202405060708092.png")));
    const QStringList left = QDir(platform::WorkFolderPath(q("KnockOut"))).entryList(QDir::Files);
    // Only a's and c's files remain, so the failed export left no partial file in the folder.
    EXPECT_EQ(left.size(), 2) << left.join(u' ').toStdString();
}

TEST_F(KnockoutDrawingTest, TheSavedResultLiesOverItsShapeAsOneUndoStep) {
    const draw::Shape a = rect(q("a"), 20, 30, 60, 50);
    Select({a});
    w->LoadFromCDR_Click();
    ASSERT_EQ(Rows(), 1);
    // Finishing the crop with the frame unmoved keeps the whole exported picture.
    w->CommandCropPic_Click();
    const QStringList undo = doc.UndoList();
    const int before = ShapeCount();
    w->CommandCreatRstBMP_Click();
    EXPECT_EQ(w->m.ToolState, 10);
    EXPECT_TRUE(QFile::exists(KnockOut(q("Rst202405060708091.png"))));
    ASSERT_EQ(ShapeCount(), before + 1);
    // The imported picture is first in the layer's shape list, ahead of the original rectangle.
    const draw::Shape picture = layer.Shapes().Item(1);
    EXPECT_NE(picture, a);
    EXPECT_FALSE(picture.Bitmap().IsNull());
    doc.SetUnit(3);
    EXPECT_NEAR(picture.SizeWidth(), a.SizeWidth(), 1e-6);
    EXPECT_NEAR(picture.CenterX(), a.CenterX(), 1e-6);
    EXPECT_NEAR(picture.CenterY(), a.CenterY(), 1e-6);
    // Widths and centres match to 1e-6, but the aspect ratio is only checked to 0.02 because the
    // picture's pixel size is rounded.
    EXPECT_NEAR(picture.SizeHeight() / picture.SizeWidth(), a.SizeHeight() / a.SizeWidth(), 0.02);
    EXPECT_TRUE(a.IsAlive());
    // The original rectangle still exists and still sits at (20 + 60) / 2 = 40.
    EXPECT_NEAR(a.CenterX(), 40, 1e-9);
    ASSERT_EQ(doc.UndoList().size(), undo.size() + 1);
    EXPECT_EQ(doc.UndoList().last(), q("导入抠图结果"));
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
    // One Undo removes the picture, so the import was a single undo step named "导入抠图结果".
    doc.Undo();
    EXPECT_EQ(ShapeCount(), before);
    EXPECT_TRUE(takeNotices().isEmpty());
}

TEST_F(KnockoutDrawingTest, TheShapeIsFoundInsideAGroupOnItsPage) {
    const draw::Shape a = rect(q("a"), 20, 30, 60, 50);
    Select({a});
    w->LoadFromCDR_Click();
    w->CommandCropPic_Click();
    // Grouped after the export, and another page active meanwhile.
    draw::ShapeRange both;
    both.Add(a);
    both.Add(rect(q("b"), 100, 100, 110, 110));
    both.Group();
    doc.AddPages(1).Activate();
    w->CommandCreatRstBMP_Click();
    // After the import, page 1, where the shape lies, is the active page again.
    EXPECT_EQ(doc.ActivePage().Index(), 1);
    ASSERT_EQ(layer.Shapes().Count(), 2); // the group and the picture
    const draw::Shape picture = layer.Shapes().Item(1);
    EXPECT_FALSE(picture.Bitmap().IsNull());
    EXPECT_NEAR(picture.CenterX(), 40, 1e-6);
    EXPECT_NEAR(picture.SizeWidth(), 40, 1e-6);
}

// The document of the row closed meanwhile: nothing imported, and the working document
// stays the one it was, unchanged (no other open document becomes it).
TEST_F(KnockoutDrawingTest, AClosedDocumentImportsNothingAndLeavesTheWorkingOne) {
    // The row records this second document's name in column 3. That document is closed before the
    // result is saved.
    const draw::Document other = app.CreateDocument();
    other.Activate();
    ASSERT_TRUE(CheckAppRun(true));
    const draw::Shape s = other.ActiveLayer().CreateEllipse(10, 20, 30, 10);
    s.CreateSelection();
    w->LoadFromCDR_Click();
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Row(1, 3), other.Name());
    w->CommandCropPic_Click();
    other.Close();
    // A third document is created, then the fixture's document is made active. The import must
    // leave both of them unchanged.
    const draw::Document third = app.CreateDocument();
    doc.Activate();
    const QStringList undo = doc.UndoList(), thirdUndo = third.UndoList();
    const int before = ShapeCount();
    w->CommandCreatRstBMP_Click();
    EXPECT_EQ(w->m.ToolState, 10);
    // The working document is still the fixture's document, not the newly created one.
    EXPECT_EQ(CDRActiveDoc, doc);
    EXPECT_EQ(ShapeCount(), before);
    EXPECT_EQ(doc.UndoList(), undo);
    EXPECT_EQ(third.UndoList(), thirdUndo);
    EXPECT_EQ(third.ActiveLayer().Shapes().Count(), 0);
    EXPECT_EQ(doc.CommandGroupDepth(), 0);
}
