// The round trip once against a real GIMP (gimp-console serving Script-Fu on a free
// loopback port): the PSD opens with its background hidden, the test plays the user —
// paints a pixel and exports over the file — and the watch brings the edit back with the
// transparent areas still transparent and the user's bottom shape still shown.
#include "images/PhotoShopWork.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/imaging/GimpEditor.h"
#include "host/OpenForms.h"
#include "support/DrawDocumentFixture.h"
#include "support/GimpTestServer.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class GimpRoundTrip : public DrawDocumentFixture {
protected:
    void SetUp() override {
        if (!GimpTestServer::Available()) GTEST_SKIP() << "gimp-console is not installed (./dev.sh installs it)";
        DrawDocumentFixture::SetUp();
        gimp = std::make_unique<GimpTestServer>();
        ASSERT_TRUE(gimp->Ready()) << "GIMP's Script-Fu server did not answer:\n" << gimp->Log().toStdString();
        saved = imaging::EditorConnector();
        const quint16 port = gimp->Port();
        imaging::EditorConnector().Running = [port]() -> std::unique_ptr<imaging::Application> {
            return std::make_unique<imaging::GimpEditor>(port);
        };
        imaging::EditorConnector().Start = [] {};
        OpenFormList.clear();
        w = new PhotoShopWork;
    }
    void TearDown() override {
        if (!gimp) return;
        delete w.data();
        imaging::EditorConnector() = saved;
        gimp->Stop();
        OpenFormList.clear();
        DrawDocumentFixture::TearDown();
    }
    std::unique_ptr<GimpTestServer> gimp;
    imaging::Connector saved;
    QPointer<PhotoShopWork> w;
};

} // namespace

TEST_F(GimpRoundTrip, TheEditComesBackWithItsTransparencyAndTheUsersBottomShape) {
    // A red bitmap (254 dpi) at x 10..14 and the user's blue square at x 20..24, with a
    // clear gap between them: the PSD is 140 × 40 pixels.
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    const draw::Shape bitmap = layer.CreateBitmap(red, 10, 14, 14, 10);
    const draw::Shape square = rect(u"square"_s, 20, 10, 24, 14);
    square.Fill().ApplyUniformFill(app.CreateRGBColor(0, 0, 255));
    square.Outline().SetNoOutline();
    square.OrderToBack(); // the user's bottom shape
    draw::ShapeRange(QList<draw::Shape>{bitmap, square}).CreateSelection();
    w->CommandToPS_Click();
    ASSERT_TRUE(w->Timer1->isActive()) << "the start sent the file";

    imaging::GimpEditor editor(gimp->Port());
    const int image = editor.ActiveDocument();
    const std::vector<int> layers = editor.ArtLayers(image);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(editor.LayerName(layers.back()), u"Background"_s);
    EXPECT_FALSE(editor.Visible(layers.back()));
    EXPECT_DOUBLE_EQ(editor.Opacity(layers.back()), 0);
    EXPECT_FALSE(editor.AllLocked(layers.back()));
    EXPECT_TRUE(editor.Visible(layers[1])) << "the layer of the user's bottom shape stays shown";

    // The user paints a green pixel on the red picture's layer and exports over the file.
    QThread::msleep(20);
    gimp->Run(u"(gimp-drawable-set-pixel %1 5 5 4 #(0 255 0 255))"_s.arg(layers.front()));
    gimp->Run(u"(file-psd-save RUN-NONINTERACTIVE %1 %2 %3 %3 0 0)"_s.arg(image)
                  .arg(layers.front())
                  .arg(imaging::ScriptFuClient::SchemeString(w->EditFile)));
    ASSERT_GT(QFileInfo(w->EditFile).lastModified(), w->LastModified);
    w->Timer1_Timer();
    w->Timer1_Timer();
    EXPECT_TRUE(w->FileState->text().contains(u"已导入CDR"_s)) << w->FileState->text().toStdString();

    ASSERT_FALSE(bitmap.IsAlive()) << "删原图: the selection was replaced";
    const draw::Shape back = doc.ActiveShape();
    ASSERT_FALSE(back.IsNull());
    const draw::ShapeRange bitmaps = back.Type() == 5 ? draw::ShapeRange(QList<draw::Shape>{back})
                                                      : back.Shapes().FindShapes(draw::FindArgs{.Type = 5});
    ASSERT_EQ(bitmaps.Count(), 1) << "one picture came back";
    const QImage img = bitmaps.Item(1).Bitmap().Image();
    ASSERT_EQ(img.size(), QSize(140, 40));
    EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 255, 0)) << "the edit";
    EXPECT_EQ(img.pixelColor(20, 20), QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(img.pixel(70, 20)), 0) << "the gap stays transparent";
    EXPECT_EQ(img.pixelColor(120, 20), QColor(0, 0, 255)) << "the user's bottom shape is shown";
    EXPECT_NEAR(back.CenterX(), 17, 1e-6);
}

// A round trip in which the user changed nothing (the file sent, the watch ticking, no
// edit saved) leaves the document's changed mark as it was: the temporary layers of the
// PSD are taken back, which is no change of the user's. A document with changes of the
// user's keeps its mark.
TEST_F(GimpRoundTrip, ARoundTripWithoutAnEditLeavesTheChangedMarkAsItWas) {
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    layer.CreateBitmap(red, 10, 14, 14, 10).CreateSelection();
    w->show();
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "with the user's changes" : "as saved");
        doc.SetDirty(changed);
        w->OneKeyPsNewStart(); // as hot key 5 starts again
        QTest::mouseClick(w->CommandToPS, Qt::LeftButton);
        ASSERT_TRUE(w->Timer1->isActive()) << "the start sent the file";
        w->Timer1_Timer();
        w->Timer1_Timer();
        EXPECT_EQ(doc.Dirty(), changed);
    }
}
