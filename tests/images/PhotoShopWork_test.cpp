// The image-editor round trip against the in-memory editor: the layered PSD of the
// selection, the background made see-through, saves brought back (replacing or adding),
// linked bitmaps, the resolution asked when there is no bitmap, the editor or the
// document going away, and a selection inside a PowerClip.
#include "images/PhotoShopWork.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Outline.h"
#include "automation/draw/Page.h"
#include "automation/draw/formats/Readers.h"
#include "automation/imaging/MemoryEditor.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "platform/core/ProgramFolder.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a single-colour ARGB32 image, used both as bitmap content and as the content of a linked
// file on disk.
QImage Filled(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// Points the editor connector at one shared in-memory editor for each test and restores the
// previous connector afterwards; editorUp and starts let a test simulate an editor that is not
// running and count attempts to start one.
class RoundTrip : public DrawDocumentFixture {
protected:
    // The connector is copied into saved before it is overridden, so TearDown can put the original
    // back. OpenFormList is emptied before the window is built, so the first test can see that the
    // window adds itself.
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
        saved = imaging::EditorConnector();
        // Each call hands out a fresh view over the same editor, so documents and layers opened
        // through one connection are still there for the next; returning nullptr while editorUp is
        // false makes the code under test see no running editor.
        imaging::EditorConnector().Running = [this]() -> std::unique_ptr<imaging::Application> {
            if (!editorUp) return nullptr;
            return std::make_unique<imaging::MemoryEditorView>(&editor);
        };
        // Start only counts. It never sets editorUp, so a test with the editor down waits out the
        // start timeout.
        imaging::EditorConnector().Start = [this] { ++starts; };
        // The model "opens" a PSD with the layers the host's reader finds in it.
        editor.onOpen = [](imaging::MemoryEditor& e, int document, const QString& file) {
            QFile f(file);
            // A file that cannot be read, or is not a .psd (such as a linked PNG), opens with no
            // layers.
            if (!f.open(QIODevice::ReadOnly) || !file.endsWith(u".psd"_s)) return;
            for (const draw::PsdLayerImage& l : draw::ReadPsd(f.readAll()).layers) {
                const int id = e.AddLayer(document, imaging::KindPixels, true);
                e.layers[id].name = l.name;
                // Locking the layer named Background lets tests check that the round trip unlocks
                // it before hiding it.
                e.layers[id].locked = l.name == u"Background"_s;
            }
        };
        // The window is built only after the connector is replaced, so anything it connects to is
        // the model.
        w = new PhotoShopWork;
    }
    void TearDown() override {
        // w is a QPointer, so a window a test already deleted is null here, and deleting null does
        // nothing.
        delete w.data();
        imaging::EditorConnector() = saved;
        OpenFormList.clear();
        DrawDocumentFixture::TearDown();
    }
    draw::Shape Bitmap(double left, double bottom, QRgb c) {
        // The arguments run left, top, right, bottom, so the shape is 4 × 4 units with its bottom
        // at the given value; 40 pixels over 4 mm is 10 px/mm, the 254 dpi the other tests rely
        // on.
        return layer.CreateBitmap(Filled(40, 40, c), left, bottom + 4, left + 4, bottom);
    }
    // The user saves in the editor: the file gets newer, and two ticks take it.
    void Save(int secondsLater) {
        QFile f(w->EditFile);
        // ReadWrite rather than WriteOnly, because QFile truncates on WriteOnly and the PSD's
        // content must survive; only the modification time changes.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(w->LastModified.addSecs(secondsLater), QFileDevice::FileModificationTime));
        f.close();
        w->Timer1_Timer();
        // Two ticks are needed because a file first seen newer may still be being written; only
        // the tick after that takes it.
        w->Timer1_Timer();
    }
    // The active page's layer names, compared before and after to prove that no temporary layer
    // was left behind.
    QStringList layerNames() const {
        QStringList names;
        for (const draw::Layer& l : doc.ActivePage().Layers()) names << l.Name();
        return names;
    }

    imaging::Connector saved;
    imaging::MemoryEditor editor;
    bool editorUp = true;
    int starts = 0;
    QPointer<PhotoShopWork> w;
};

} // namespace

TEST_F(RoundTrip, LoadsReadyAndOpensThroughTheRegistryByName) {
    EXPECT_EQ(w->windowTitle(), u"PS操作"_s);
    EXPECT_TRUE(OpenFormList.contains(u"PhotoShopWork"_s));
    EXPECT_FALSE(w->CommandToPS->isHidden());
    EXPECT_TRUE(w->CheckDeleteOri->isChecked());
    EXPECT_EQ(w->CheckDeleteOri->text(), u"删原图"_s);
    EXPECT_EQ(w->Command1->text(), u"手动载入PS结果"_s);
    EXPECT_EQ(w->Timer1->interval(), 500);
    EXPECT_FALSE(w->Timer1->isActive());
    // The fixture's window is deleted so that the registry below builds and loads its own through
    // the factory.
    delete w.data();

    // Loading empties the PS folder.
    const QString folder = platform::WorkFolderPath(u"PS"_s);
    QDir().mkpath(folder);
    // A stale PSD in the work folder; the check that follows shows that loading the window clears
    // the folder.
    QFile(folder + u"/old.psd"_s).open(QIODevice::WriteOnly);
    RegisterFormFactory(u"PhotoShopWork"_s, [] { return new PhotoShopWork; });
    ASSERT_NE(OpenForm(u"PhotoShopWork"_s), nullptr);
    EXPECT_FALSE(QFile::exists(folder + u"/old.psd"_s));
    EXPECT_TRUE(InvokeFormMethod(u"PhotoShopWork"_s, "OneKeyPsNewStart"));
    EXPECT_TRUE(InvokeFormMethod(u"PhotoShopWork"_s, "CommandToPS_Click"));
    // With nothing selected, the start reports exactly one message and sends nothing.
    EXPECT_EQ(ui->messages(), QStringList{u"未选中图片"_s});
    UnloadForm(u"PhotoShopWork"_s);
    // Unloading and clearing the registry keeps this factory from leaking into later tests.
    ClearFormRegistry();
}

TEST_F(RoundTrip, ThreeShapesGoAsAPsdWithALayerEachAndNothingLeftBehind) {
    const draw::Shape a = Bitmap(10, 10, qRgb(255, 0, 0)), b = Bitmap(20, 10, qRgb(0, 255, 0));
    const draw::Shape c = rect(u"c"_s, 30, 10, 34, 14);
    c.Outline().SetNoOutline();
    draw::ShapeRange(QList<draw::Shape>{a, b, c}).CreateSelection();
    // Snapshots of layers and undo steps, to show that building the PSD leaves the document as it
    // was.
    const QStringList layersBefore = layerNames(), stepsBefore = doc.UndoList();
    w->CommandToPS_Click();

    ASSERT_TRUE(QFile::exists(w->EditFile));
    EXPECT_TRUE(w->EditFile.startsWith(platform::WorkFolderPath(u"PS"_s) + u"/"_s));
    EXPECT_TRUE(w->EditFile.endsWith(u".psd"_s));
    QFile f(w->EditFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const draw::PsdPicture psd = draw::ReadPsd(f.readAll());
    ASSERT_EQ(psd.layers.size(), 4) << "the background and one layer per shape";
    EXPECT_EQ(psd.layers[0].name, u"Background"_s);
    // The three shapes span x 10 to 34, which is 24 mm; at 10 px/mm that gives 240 pixels.
    EXPECT_EQ(psd.merged.width(), 240) << "24 mm at the bitmaps' 254 dpi";

    EXPECT_EQ(layerNames(), layersBefore) << "no temporary layers left";
    EXPECT_EQ(a.Layer().Name(), layer.Name()) << "the shapes are back on their layer";
    EXPECT_EQ(c.Layer().Name(), layer.Name());
    EXPECT_EQ(doc.UndoList(), stepsBefore);
    // ReplaceIDs joins the static IDs with | in selection order; an import uses it to find what to
    // replace.
    EXPECT_EQ(w->ReplaceIDs, u"%1|%2|%3"_s.arg(a.StaticID()).arg(b.StaticID()).arg(c.StaticID()));

    ASSERT_EQ(editor.opened, QStringList{w->EditFile});
    // The last art layer is the background: the start must unlock it, drop its opacity to zero and
    // hide it.
    const int bottom = editor.ArtLayers(editor.ActiveDocument()).back();
    EXPECT_FALSE(editor.layers[bottom].locked);
    EXPECT_EQ(editor.layers[bottom].opacity, 0);
    EXPECT_FALSE(editor.layers[bottom].visible);
    EXPECT_TRUE(w->CommandToPS->isHidden());
    EXPECT_EQ(w->FileState->text(), u"文档名："_s + w->EditFile + u"\r\n状态：PS编辑中"_s);
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(RoundTrip, SavesComeBackReplacingOrAddingByTheTick) {
    struct Case {
        bool deleteOriginals;
        int importsAfterTwoSaves;
        bool originalsStay;
    } const cases[] = {{true, 1, false}, {false, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleteOriginals);
        // The layer is emptied on each pass, so the counts start from the two new bitmaps.
        for (const draw::Shape& s : layer.Shapes().All().items()) s.Delete();
        const draw::Shape a = Bitmap(10, 10, qRgb(255, 0, 0)), b = Bitmap(30, 10, qRgb(0, 0, 255));
        draw::ShapeRange(QList<draw::Shape>{a, b}).CreateSelection();
        // Resets the window between passes, as a new start from the hot key would.
        w->OneKeyPsNewStart();
        w->CheckDeleteOri->setChecked(c.deleteOriginals);
        w->CommandToPS_Click();
        ASSERT_TRUE(w->Timer1->isActive());

        w->Timer1_Timer();
        EXPECT_EQ(layer.Shapes().Count(), 2) << "nothing while the file is unchanged";
        QFile f(w->EditFile);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(w->LastModified.addSecs(5), QFileDevice::FileModificationTime));
        f.close();
        w->Timer1_Timer();
        EXPECT_EQ(layer.Shapes().Count(), 2) << "a file seen newer once may still be written";
        // The second tick after the file got newer imports the first save; Save(10) then brings in
        // the second.
        w->Timer1_Timer();
        Save(10);
        EXPECT_EQ(a.IsAlive(), c.originalsStay);
        EXPECT_EQ(b.IsAlive(), c.originalsStay);
        EXPECT_EQ(layer.Shapes().Count(), c.importsAfterTwoSaves + (c.originalsStay ? 2 : 0));
        const draw::Shape last = doc.ActiveShape();
        // The selection spans x 10 to 34 and y 10 to 14, so the import is centred at 22, 12.
        EXPECT_NEAR(last.CenterX(), 22, 1e-6) << "centred where the selection was";
        EXPECT_NEAR(last.CenterY(), 12, 1e-6);
        // After an import, ReplaceIDs holds only the new shape's ID, which is how the next save
        // finds it to replace.
        EXPECT_EQ(w->ReplaceIDs, QString::number(last.StaticID()));
        EXPECT_TRUE(w->FileState->text().contains(u"状态：PS编辑完成,已导入CDR"_s));
    }
}

TEST_F(RoundTrip, ALinkedBitmapIsRefreshedFromItsOwnFile) {
    const QString file = pathOf(u"linked.png"_s);
    ASSERT_TRUE(Filled(10, 10, qRgb(255, 0, 0)).save(file));
    const draw::Shape linked = Bitmap(10, 10, qRgb(255, 0, 0));
    // Once linked, the editor gets the link's own file instead of a PSD, and a save refreshes the
    // bitmap in place.
    linked.Bitmap().SetLink(file);
    linked.CreateSelection();
    w->CommandToPS_Click();
    EXPECT_EQ(ui->messages(), QStringList{u"存在外链图，将修改第一个外链图"_s});
    EXPECT_EQ(w->EditFile, file);
    EXPECT_EQ(editor.opened, QStringList{file});
    // The file is overwritten blue before the save, so the refresh has to read it back from disk.
    ASSERT_TRUE(Filled(10, 10, qRgb(0, 0, 255)).save(file));
    Save(5);
    EXPECT_EQ(linked.Bitmap().Image().pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(layer.Shapes().Count(), 1) << "nothing imported";
    EXPECT_TRUE(w->FileState->text().startsWith(u"PS编辑完成,已对外链图进行刷新"_s));
    // The watch goes on after a refresh, so further saves to the linked file are picked up too.
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(RoundTrip, WithoutBitmapsTheResolutionIsAsked) {
    const draw::Shape r = rect(u"r"_s, 10, 10, 20, 20);
    struct Case {
        QVariant answer;
        bool sent;
    } const cases[] = {{QVariant(), false}, {u"abc"_s, false}, {u"0"_s, false}, {u"100000"_s, false}, {u"50"_s, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toString().toStdString());
        editor.opened.clear();
        r.CreateSelection();
        const QStringList steps = doc.UndoList(), layers = layerNames();
        // The answer is queued before the click, because the input box is asked during the start.
        ui->answer(c.answer);
        w->OneKeyPsNewStart();
        w->CommandToPS_Click();
        EXPECT_EQ(ui->calls.back().kind, u"InputBox"_s);
        EXPECT_EQ(ui->calls.back().text, u"没有检测到图片文件！请输入导出图片分辨率!"_s);
        EXPECT_EQ(!editor.opened.isEmpty(), c.sent);
        EXPECT_EQ(w->Timer1->isActive(), c.sent);
        EXPECT_EQ(w->CommandToPS->isHidden(), c.sent);
        EXPECT_EQ(doc.UndoList(), steps) << "the document is as it was";
        EXPECT_EQ(layerNames(), layers);
        EXPECT_TRUE(r.IsAlive());
    }
}

TEST_F(RoundTrip, NoEditorSendsNothing) {
    editorUp = false;
    // Shortened so that the wait for an editor which never comes up ends quickly; restored
    // straight after so later tests get the normal wait.
    PsEditorStartTimeoutMs = 300;
    Bitmap(10, 10, qRgb(1, 2, 3)).CreateSelection();
    w->CommandToPS_Click();
    PsEditorStartTimeoutMs = 60000;
    EXPECT_EQ(starts, 1) << "one is started";
    EXPECT_TRUE(w->EditFile.isEmpty());
    EXPECT_FALSE(w->CommandToPS->isHidden());
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(RoundTrip, TheEditorClosingOrTheDocumentGoingEndTheWatch) {
    Bitmap(10, 10, qRgb(1, 2, 3)).CreateSelection();
    w->CommandToPS_Click();
    // The editor no longer has the document: the next tick ends the watch and clears the status,
    // the IDs and the hidden button.
    editor.present = false;
    w->Timer1_Timer();
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_FALSE(w->CommandToPS->isHidden());
    EXPECT_TRUE(w->FileState->text().isEmpty());
    EXPECT_TRUE(w->ReplaceIDs.isEmpty());

    editor.present = true;
    Bitmap(10, 10, qRgb(1, 2, 3)).CreateSelection();
    w->OneKeyPsNewStart();
    w->CommandToPS_Click();
    ASSERT_TRUE(w->Timer1->isActive());
    // With the document closed, the tick that sees the saved file reports the end instead of
    // importing.
    doc.Close();
    Save(5);
    EXPECT_EQ(w->FileState->text(), u"PS操作结束"_s);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_FALSE(w->CommandToPS->isHidden());
}

TEST_F(RoundTrip, ASelectionInsideAPowerClipComesBackInsideIt) {
    const draw::Shape frame = rect(u"frame"_s, 0, 0, 50, 50);
    const draw::Shape inner = Bitmap(10, 10, qRgb(255, 0, 0));
    inner.AddToPowerClip(frame, false);
    const draw::Shape other = rect(u"other"_s, 60, 0, 70, 10);
    // This rename is the last undo step before the start; if it is still there afterwards, the
    // export undid nothing of the user's.
    other.SetName(u"renamed"_s); // the user's last edit before the start
    const QStringList steps = doc.UndoList();
    // Entering edit mode lets the selection reach the shape inside the PowerClip, which also
    // changes the window title.
    frame.PowerClip().EnterEditMode();
    inner.CreateSelection();
    w->CommandToPS_Click();
    EXPECT_EQ(w->windowTitle(), u"精确裁剪框PS操作"_s);
    EXPECT_EQ(doc.UndoList(), steps) << "the export recorded nothing, so nothing was undone";
    EXPECT_EQ(other.Name(), u"renamed"_s);
    EXPECT_EQ(w->ReplaceIDs, QString::number(inner.StaticID()));

    // Edit mode is left before the save, so the import has to place its result back inside the
    // clip on its own.
    frame.PowerClip().LeaveEditMode();
    Save(5);
    EXPECT_FALSE(inner.IsAlive()) << "the original in the PowerClip was replaced";
    ASSERT_EQ(frame.PowerClip().Shapes().Count(), 1);
    const draw::Shape back = frame.PowerClip().Shapes().Item(1);
    EXPECT_EQ(QString::number(back.StaticID()), w->ReplaceIDs);
    // The inner bitmap spanned x 10 to 14, so its replacement is centred at 12.
    EXPECT_NEAR(back.CenterX(), 12, 1e-6);
    EXPECT_EQ(layer.Shapes().Count(), 2) << "the frame and the other rectangle only";
}

TEST_F(RoundTrip, ManualImportBringsTheFileInAsItIs) {
    w->Command1_Click();
    // With no file yet, the manual import does nothing.
    EXPECT_EQ(layer.Shapes().Count(), 0) << "no file yet";
    Bitmap(10, 10, qRgb(1, 2, 3)).CreateSelection();
    w->CommandToPS_Click();
    w->Command1_Click();
    // The file comes in beside the original, not in its place, giving two shapes.
    EXPECT_EQ(layer.Shapes().Count(), 2);
}
