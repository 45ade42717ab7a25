// The mask cut-out window on a drawing document: taking the source and the mask, the
// mask's inversion and blur, the point pick, the limit boxes, the state refresh, drops,
// and the cut-out placed, sized, undone and cleaned up.
#include "images/CDRKonckOut.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/UserInput.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "images/C_MaskCutOut.h"
#include "images/KnockoutDrops.h"
#include "platform/core/ProgramFolder.h"
#include "support/DrawDocumentFixture.h"
#include "support/LoopbackHttpServer.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// 200 × 200 pixels at 254 dpi: 20 mm square.
QImage Square(QRgb fill) {
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

// A mask whose columns are white (0..32), grey 128 (33..65), black (66..).
QImage Bands() {
    // Starts all black, so only the first 66 columns are overwritten and columns 66..199 stay
    // black; at 0.1 mm per column the white band covers the mask's first 3.3 mm and the grey band
    // the next 3.3 mm.
    QImage img = Square(qRgb(0, 0, 0));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 66; ++x) img.setPixel(x, y, x < 33 ? qRgb(255, 255, 255) : qRgb(128, 128, 128));
    return img;
}

// Gives each case a fresh window on the fixture's drawing document, and clears OpenFormList before
// and after so registration checks see only this window.
class MaskWindow : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
        w = new CDRKonckOut;
        // Stopped after construction, so the defaults case can still read its 100 ms interval, and
        // an active timer seen later means the window itself restarted it.
        w->Timer1->stop(); // ticks are called by the tests
    }
    void TearDown() override {
        // w is a QPointer, so if a case has already deleted the window it reads null here and
        // deleting null does nothing.
        delete w.data();
        OpenFormList.clear();
        DrawDocumentFixture::TearDown();
    }
    // The source: a red square at x 10..30, y 10..30, taken by "取原图".
    draw::Shape TakeSource(QRgb colour = qRgb(220, 30, 40)) {
        // Arguments read left, top, right, bottom with top above bottom; 200 px over 20 mm is 200
        // / (20 / 25.4 in) = 254 dpi, the ExportResolution the cases expect.
        const draw::Shape s = layer.CreateBitmap(Square(colour), 10, 30, 30, 10);
        // GetOriBmp_Click reads the selection, so the bitmap must be selected first.
        s.CreateSelection();
        w->GetOriBmp_Click();
        return s;
    }
    // The mask made from a bitmap at x 20..40 by "取蒙版".
    draw::Shape TakeMask(const QImage& picture) {
        // Placed at x 20..40, so the mask overlaps the right half (x 20..30) of the source at x
        // 10..30.
        layer.CreateBitmap(picture, 20, 30, 40, 10).CreateSelection();
        w->CreateMask_Click();
        // Hands back the shape the window stored, so callers can read the mask's pixels after
        // later operations.
        return w->MaskBitmap;
    }
    // Lists only png and bmp files in the KnockOut work folder, which are the window's temporary
    // pictures.
    QStringList workFolderPictures() const {
        return QDir(platform::WorkFolderPath(u"KnockOut"_s)).entryList({u"*.png"_s, u"*.bmp"_s}, QDir::Files);
    }
    QPointer<CDRKonckOut> w;
};

} // namespace

TEST_F(MaskWindow, LoadsWithTheControlsDefaults) {
    EXPECT_EQ(w->windowTitle(), u"蒙版抠图"_s);
    EXPECT_TRUE(OpenFormList.contains(u"CDRKonckOut"_s));
    EXPECT_EQ(w->MinTrans->text(), u"0"_s);
    EXPECT_EQ(w->MaxTrans->text(), u"255"_s);
    EXPECT_EQ(w->FeatherValue->minimum(), 0);
    EXPECT_EQ(w->FeatherValue->maximum(), 2000);
    EXPECT_EQ(w->FeatherValue->value(), 500);
    EXPECT_EQ(w->SwatchColour(0), 0xFFFFFF);
    // Swatches pack red in the low byte: (31, 26, 23) is the default black-point colour, the same
    // one whose luminance the cut-out case uses.
    EXPECT_EQ(w->SwatchColour(1), 31 | (26 << 8) | (23 << 16));
    EXPECT_FALSE(w->CorAssign[0]->isEnabled());
    EXPECT_FALSE(w->CorAssign[1]->isEnabled());
    EXPECT_TRUE(w->ProgressBar->isHidden());
    EXPECT_EQ(w->Timer1->interval(), 100);
    EXPECT_EQ(w->ImageOri->size(), QSize(65, 65));
    EXPECT_TRUE(w->ImageOri->acceptDrops());
    // (-1, -1) marks a point not yet picked; RefreshState puts it back when the mask disappears.
    EXPECT_EQ(w->WhitePointOffset, QPointF(-1, -1));
    EXPECT_EQ(w->SourceStaticID, 0);
    EXPECT_TRUE(QDir(platform::WorkFolderPath(u"KnockOut"_s)).exists());
    // Each caption needs at least one button with that text; the found flag is OR-ed over all
    // buttons, so a repeated caption does not fail.
    for (const char16_t* caption : {u"取原图", u"取蒙版", u"蒙版反向", u"羽化", u"抠图", u"白场", u"黑场"}) {
        bool found = false;
        for (QPushButton* b : w->findChildren<QPushButton*>()) found |= b->text() == QString::fromUtf16(caption);
        EXPECT_TRUE(found) << QString::fromUtf16(caption).toStdString();
    }
}

TEST_F(MaskWindow, TakingTheSourceNeedsABitmapInTheSelection) {
    w->GetOriBmp_Click();
    // With nothing selected the window reports the missing picture.
    EXPECT_EQ(ui->messages(), QStringList{u"未选中图片"_s});
    rect(u"r"_s, 0, 0, 5, 5).CreateSelection();
    w->GetOriBmp_Click();
    // A selection holding no bitmap gives neither a message nor a stored source.
    EXPECT_EQ(w->SourceStaticID, 0) << "no bitmap: silently nothing";
    const draw::Shape s = TakeSource();
    EXPECT_EQ(w->SourceStaticID, s.StaticID());
    EXPECT_EQ(w->ExportResolution, 254);
    EXPECT_FALSE(w->SourcePreviewPath.isEmpty());
    EXPECT_TRUE(QFile::exists(w->SourcePreviewPath));
    // Taking the source must leave the selection empty, so the next pick starts from nothing
    // selected.
    EXPECT_EQ(doc.SelectionRange().Count(), 0) << "the thumbnail leaves nothing selected";
}

TEST_F(MaskWindow, TheMaskComesFromADuplicateOfTheSourceOrReplacesTheSelection) {
    const draw::Shape source = TakeSource();
    source.CreateSelection();
    // With the source itself selected, the mask is made from a copy and the source shape survives.
    w->CreateMask_Click();
    EXPECT_TRUE(source.IsAlive()) << "the source stays";
    EXPECT_NE(w->MaskStaticID, source.StaticID());
    EXPECT_EQ(w->MaskBitmap.Type(), 5);
    EXPECT_EQ(w->MaskBitmap.Bitmap().ResolutionX(), 254);
    EXPECT_TRUE(w->CorAssign[0]->isEnabled());
    EXPECT_EQ(doc.UndoList().last(), u"创建蒙版"_s);

    const draw::Shape a = rect(u"a"_s, 0, 0, 5, 5), b = rect(u"b"_s, 6, 0, 9, 5);
    // Two shapes selected together are consumed into one mask bitmap.
    draw::ShapeRange(QList<draw::Shape>{a, b}).CreateSelection();
    const int before = pageShapes().Count();
    w->CreateMask_Click();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
    // Two shapes removed and one mask added leaves one shape fewer.
    EXPECT_EQ(pageShapes().Count(), before - 1);
    // Rectangle a starts at x 0 and b ends at x 9, so the mask spans about 9 mm.
    EXPECT_NEAR(w->MaskBitmap.SizeWidth(), 9, 0.3);

    doc.ClearSelection();
    w->CreateMask_Click();
    // The line breaks in the message are CR LF pairs.
    EXPECT_EQ(ui->messages().last(), u"☆请先从外部导入图片作为蒙版\r\n\r\n☆或选中文档中对象作为蒙版"_s);
}

TEST_F(MaskWindow, InvertWorksOnTheSelectionOrElseOnTheMask) {
    const draw::Shape source = TakeSource(qRgb(200, 100, 50));
    const draw::Shape mask = TakeMask(Square(qRgb(10, 20, 30)));
    source.CreateSelection();
    w->InvertMask_Click();
    // Inversion is 255 minus each channel: (200, 100, 50) becomes (55, 155, 205).
    EXPECT_EQ(source.Bitmap().Image().pixel(5, 5), qRgb(55, 155, 205));
    EXPECT_EQ(qRed(mask.Bitmap().Image().pixel(5, 5)), 10) << "with a selection only it changes";
    EXPECT_EQ(doc.UndoList().last(), u"蒙版反向"_s);

    // Without a selection the stored mask is inverted instead: (10, 20, 30) becomes (245, 235,
    // 225).
    doc.ClearSelection();
    // Read before inverting, so the refreshed thumbnail can be compared with the old one.
    const QImage thumbnail(w->MaskPreviewPath);
    w->InvertMask_Click();
    EXPECT_EQ(mask.Bitmap().Image().pixel(5, 5), qRgb(245, 235, 225));
    const QImage refreshed(w->MaskPreviewPath);
    ASSERT_FALSE(refreshed.isNull());
    // The dark mask thumbnail turns light, so its red channel must rise by more than 100.
    EXPECT_GT(qRed(refreshed.pixel(30, 30)), qRed(thumbnail.pixel(30, 30)) + 100) << "the inverted mask's thumbnail";
}

TEST_F(MaskWindow, FeatherBlursTheMasksSharpEdge) {
    TakeSource();
    const draw::Shape mask = TakeMask(Bands());
    const QImage before = mask.Bitmap().Image();
    const int steps = doc.UndoList().size();
    w->FeatherMask_Click();
    const QImage after = mask.Bitmap().Image();
    // Feathering adds exactly one undo step.
    EXPECT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(doc.UndoList().last(), u"蒙版羽化"_s);
    // Across the black edge at column 66 the grey steps down gradually now.
    EXPECT_EQ(qRed(before.pixel(66, 100)), 0);
    // The black column next to the grey band picks up some grey, and the grey column at 65, 128
    // before, darkens below 125.
    EXPECT_GT(qRed(after.pixel(66, 100)), 5);
    EXPECT_LT(qRed(after.pixel(65, 100)), 125);
    EXPECT_EQ(qRed(after.pixel(150, 100)), 0) << "far from any edge nothing changes";
}

TEST_F(MaskWindow, PickingAPointStoresItsOffsetAndTheColourOnTheMask) {
    TakeSource();
    const draw::Shape mask = TakeMask(Bands());
    input->click(21, 25); // in the white band, 1 mm right of the left edge, 5 mm below the top
    // The offset is taken from the mask's left edge and top: x 21 − 20 = 1 mm, y 30 − 25 = 5 mm,
    // so y grows downward.
    w->CorAssign_Click(0);
    EXPECT_NEAR(w->WhitePointOffset.x(), 1, 1e-9);
    EXPECT_NEAR(w->WhitePointOffset.y(), 5, 1e-9);
    EXPECT_EQ(w->SwatchColour(0), 0xFFFFFF);
    // One pick request per click.
    ASSERT_EQ(input->requests.size(), 1u);
    EXPECT_EQ(input->requests[0].cursorShape, 326);
    EXPECT_TRUE(input->requests[0].snap);
    // The window stays shown while the point is picked.
    EXPECT_FALSE(w->isHidden());

    // x 35 is 15 mm into the mask, column 150, in the black band.
    input->click(35, 25); // black band
    w->CorAssign_Click(1);
    EXPECT_EQ(w->SwatchColour(1), 0);
    // x 50 is 30 mm from the mask's left edge, past its 20 mm width, so there is no mask colour to
    // read.
    input->click(50, 25); // beside the mask: the offset counts, the swatch stays
    w->CorAssign_Click(1);
    EXPECT_NEAR(w->BlackPointOffset.x(), 30, 1e-9);
    EXPECT_EQ(w->SwatchColour(1), 0);
    input->cancel();
    w->CorAssign_Click(0);
    EXPECT_NEAR(w->WhitePointOffset.x(), 1, 1e-9) << "Esc changes nothing";
    (void)mask;
}

// Each row: which box, the text typed, the other box's text, and what the box keeps. −5 loses its
// sign, 12.7 its dot, 300 clamps to 255, a minimum of 200 drops to a maximum of 100, a maximum of
// 50 rises to a minimum of 90, and empty becomes 0.
TEST_F(MaskWindow, LimitBoxesKeepZeroToMinToMaxTo255) {
    struct Case {
        bool min;
        const char16_t* typed;
        const char16_t* other;
        const char16_t* kept;
    } const cases[] = {
        {true, u"-5", u"255", u"5"},   {true, u"12.7", u"255", u"127"}, {false, u"300", u"0", u"255"},
        {true, u"200", u"100", u"100"}, {false, u"50", u"90", u"90"},   {true, u"", u"255", u"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        QLineEdit* box = c.min ? w->MinTrans : w->MaxTrans;
        QLineEdit* other = c.min ? w->MaxTrans : w->MinTrans;
        // With Updating set, the other box and a starting 0 are written without the limit handler
        // rewriting them.
        w->Updating = true;
        other->setText(QString::fromUtf16(c.other));
        box->setText(u"0"_s);
        w->Updating = false;
        // Typed with Updating cleared, so the handler corrects the text.
        box->setText(QString::fromUtf16(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf16(c.kept));
    }
}

TEST_F(MaskWindow, RefreshFollowsTheDocument) {
    const draw::Shape source = TakeSource();
    const draw::Shape mask = TakeMask(Bands());
    // Set to a picked value so the reset when the mask goes is visible.
    w->WhitePointOffset = QPointF(1, 2);
    w->RefreshState();
    EXPECT_FALSE(w->ImageOri->isHidden());
    EXPECT_TRUE(w->CreateMask->isEnabled());
    EXPECT_TRUE(w->EdgeFeather->isEnabled());

    mask.Delete();
    w->RefreshState();
    EXPECT_TRUE(w->ImageMask->isHidden());
    EXPECT_EQ(w->MaskStaticID, -1);
    EXPECT_EQ(w->WhitePointOffset, QPointF(-1, -1)) << "the points go with the mask";
    EXPECT_FALSE(w->CorAssign[0]->isEnabled());
    EXPECT_FALSE(w->EdgeFeather->isEnabled());

    source.Delete();
    w->RefreshState();
    EXPECT_TRUE(w->ImageOri->isHidden());
    EXPECT_FALSE(w->CreateMask->isEnabled());
    EXPECT_EQ(w->SourceStaticID, -1);

    // With no active document the cut-out button is disabled as well.
    CDRActiveDoc = draw::Document();
    w->RefreshState();
    EXPECT_FALSE(w->EdgeFeather->isEnabled());
}

TEST_F(MaskWindow, DropsImportTheFirstPictureOnly) {
    const QString text = pathOf(u"notes.txt"_s), picture = pathOf(u"p.png"_s);
    // An empty file with a text extension, which must not be imported.
    QFile(text).open(QIODevice::WriteOnly);
    QImage img = Square(qRgb(0, 200, 0));
    // 10000 dots per metre × 0.0254 m per inch = 254 dpi, read back as ExportResolution.
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    ASSERT_TRUE(img.save(picture));
    const int before = pageShapes().Count();
    KnockoutDrop none;
    none.What = KnockoutDrop::Kind::None;
    w->DropOnImageOri(none);
    KnockoutDrop notAnAddress;
    notAnAddress.What = KnockoutDrop::Kind::Text;
    // Port 1 on loopback with a text path: the drop imports nothing.
    notAnAddress.Text = u"http://127.0.0.1:1/not-a-picture.txt"_s;
    w->DropOnImageOri(notAnAddress);
    EXPECT_EQ(pageShapes().Count(), before);

    KnockoutDrop files;
    files.What = KnockoutDrop::Kind::Files;
    // The text file comes first and the picture twice; one shape added means only the first
    // picture is taken.
    files.Files = QStringList{text, picture, picture};
    w->DropOnImageOri(files);
    EXPECT_EQ(pageShapes().Count(), before + 1);
    // The imported picture is page item 1 and becomes the source.
    EXPECT_EQ(w->SourceStaticID, pageShapes().Item(1).StaticID());
    EXPECT_EQ(w->ExportResolution, 254);
}

TEST_F(MaskWindow, ADroppedAddressDownloadsWithoutHoldingTheWindow) {
    // The server answers late: before, the drop waited for it with the window frozen.
    test::LoopbackHttpServer server;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        Square(qRgb(0, 200, 0)).save(&buffer, "PNG");
    }
    // Only /slow.png is held back, 2.5 s; every other path is answered at once.
    const int slowMs = 2500;
    server.setHandler([&](const test::HttpExchange& e) {
        test::HttpAnswer answer = test::HttpAnswer::Text(png);
        if (e.path == "/slow.png")
            answer.delayMs = slowMs;
        return answer;
    });
    // Looked up by object name each time, because the dialog is gone once the download ends; null
    // means it has closed.
    auto download = [&] { return w->findChild<QProgressDialog*>(u"DownloadProgress"_s); };
    const int before = pageShapes().Count();

    KnockoutDrop slow;
    slow.What = KnockoutDrop::Kind::Text;
    slow.Text = server.url(u"/slow.png"_s).toString();
    QElapsedTimer clock;
    clock.start();
    w->DropOnImageOri(slow);
    // The drop must return well before the slow answer arrives.
    EXPECT_LT(clock.elapsed(), slowMs) << "the window waited for the server";
    ASSERT_TRUE(download());
    EXPECT_TRUE(download()->isVisible());
    EXPECT_EQ(download()->windowTitle(), u"下载图片"_s);
    auto* cancel = download()->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), u"取消"_s);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return download() == nullptr; }, 5000));
    EXPECT_LT(clock.elapsed(), slowMs);
    // Waits until 500 ms after the late answer would have come, so a cancelled download had time
    // to import if it were going to.
    QTest::qWait(slowMs - int(clock.elapsed()) + 500);
    EXPECT_EQ(pageShapes().Count(), before) << "a cancelled download imports nothing";

    // One left to run is imported when it has come.
    KnockoutDrop quick = slow;
    quick.Text = server.url(u"/quick.png"_s).toString();
    w->DropOnImageOri(quick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageShapes().Count() == before + 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return download() == nullptr; }, 5000));
    EXPECT_EQ(w->SourceStaticID, pageShapes().Item(1).StaticID());
}

TEST_F(MaskWindow, CutOutPlacesTheResultOverTheMask) {
    const draw::Shape source = TakeSource();
    const draw::Shape mask = TakeMask(Bands());
    const int before = pageShapes().Count();
    w->EdgeFeather_Click();
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u"; "_s).toStdString();
    ASSERT_EQ(pageShapes().Count(), before + 1);
    const draw::Shape result = doc.ActiveShape();
    ASSERT_EQ(result.Type(), 5);
    // The source (x 10..30) and the mask (x 20..40) overlap in x 20..30 and y 10..30: 10 × 20 mm.
    EXPECT_NEAR(result.SizeWidth(), 10, 1e-6) << "the overlap's size";
    EXPECT_NEAR(result.SizeHeight(), 20, 1e-6);
    EXPECT_NEAR(result.CenterX(), mask.CenterX(), 1e-6) << "centred on the mask";
    EXPECT_NEAR(result.CenterY(), mask.CenterY(), 1e-6);
    // The result sits one index before the mask in page order.
    EXPECT_EQ(pageShapes().IndexOf(result) + 1, pageShapes().IndexOf(mask)) << "just in front of the mask";
    EXPECT_TRUE(source.IsAlive());
    EXPECT_TRUE(mask.IsAlive());

    const QImage img = result.Bitmap().Image();
    // 10 × 20 mm at 0.1 mm per pixel gives 100 × 200 pixels.
    ASSERT_EQ(img.size(), QSize(100, 200));
    // The black point's luminance: the alpha scale runs from white at 255 down to this level.
    const int lb = MaskLuminanceByFormula(31, 26, 23);
    // The overlap starts at the mask's left edge, so result column 15 reads mask column 15, the
    // white band.
    EXPECT_EQ(qAlpha(img.pixel(15, 100)), 0) << "white band: MinAlpha";
    // Grey 128 sits between white and the black point: alpha is (255 − 128) × 255 / (255 − lb),
    // with integer division.
    EXPECT_EQ(qAlpha(img.pixel(50, 100)), (255 - 128) * 255 / (255 - lb)) << "grey band";
    EXPECT_EQ(qAlpha(img.pixel(85, 100)), 255) << "black band: MaxAlpha";
    // Opaque pixels keep the source's red.
    EXPECT_EQ(qRgb(qRed(img.pixel(85, 100)), qGreen(img.pixel(85, 100)), qBlue(img.pixel(85, 100))),
              qRgb(220, 30, 40));
    // No temporary pictures may be left in the work folder after the cut-out.
    EXPECT_TRUE(workFolderPictures().isEmpty()) << workFolderPictures().join(u", "_s).toStdString();
    EXPECT_TRUE(w->ProgressBar->isHidden());
    EXPECT_TRUE(w->Timer1->isActive()) << "the timer runs again";

    EXPECT_EQ(doc.UndoList().last(), u"KonckOut"_s);
    // One undo removes the result and restores the shape count.
    doc.Undo();
    EXPECT_FALSE(result.IsAlive());
    EXPECT_EQ(pageShapes().Count(), before);
}

TEST_F(MaskWindow, CutOutTellsWhatIsMissingAndLeavesTheDocument) {
    // With no mask yet, the mask message comes first.
    w->EdgeFeather_Click();
    EXPECT_EQ(ui->messages().last(), u"请创建蒙版图！"_s);
    TakeSource();
    // A mask at x 100..120 lies far from the source at x 10..30.
    layer.CreateBitmap(Bands(), 100, 130, 120, 110).CreateSelection();
    w->CreateMask_Click();
    const QStringList steps = doc.UndoList();
    const int before = pageShapes().Count();
    // An empty shape as source gives the source message.
    w->SourceBitmap = draw::Shape();
    w->EdgeFeather_Click();
    EXPECT_EQ(ui->messages().last(), u"请先选区原图！"_s);
    w->GetOriBmp_Click(); // nothing selected
    // The page's last shape, set directly as source, does not meet the mask, so the overlap check
    // reports it.
    w->SourceBitmap = pageShapes().Item(pageShapes().Count());
    w->EdgeFeather_Click();
    EXPECT_EQ(ui->messages().last(), u"蒙版图与原图没有相交区域！"_s);
    // Each failed check leaves the undo list, the shape count and the running timer as they were.
    EXPECT_EQ(doc.UndoList(), steps) << "nothing changed";
    EXPECT_EQ(pageShapes().Count(), before);
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(MaskWindow, ClosingDeletesOnlyItsOwnWorkFiles) {
    TakeSource();
    const QString thumbnail = w->SourcePreviewPath;
    const QString editors = platform::WorkFolderPath(u"KnockOut"_s) + u"/editor.png"_s;
    // A picture in the work folder that this window did not make.
    ASSERT_TRUE(Square(qRgb(1, 2, 3)).save(editors));
    // Deleting runs the window's cleanup at once; the QPointer then reads null, so TearDown
    // deletes nothing.
    delete w.data();
    EXPECT_FALSE(QFile::exists(thumbnail));
    EXPECT_TRUE(QFile::exists(editors)) << "the cut-out editor's file stays";
    EXPECT_FALSE(OpenFormList.contains(u"CDRKonckOut"_s));
}
