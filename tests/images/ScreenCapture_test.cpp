// The capture overlay's state machine, annotations, history, saving and hand-offs, on a
// frozen picture injected through the grab service's seam (offscreen platform).
#include "images/ScreenCapture.h"

#include "common/B_ADODB.h"
#include "common/B_StrFunctions.h"
#include "host/WindowRegistry.h"
#include "platform/ScreenGrab.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramFolderFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The frozen screen's size; clamping cases depend on it, as in 400 − 100 = 300 and 300 − 50 = 250.
constexpr int kW = 400, kH = 300;

// A fixed picture with an orange square at 100 to 150, so captured pictures can be compared
// exactly and an undo can be checked against it.
QImage frozenScreen() {
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(QColor(10, 20, 30));
    QPainter p(&img);
    p.fillRect(100, 100, 50, 50, QColor(200, 100, 50));
    return img;
}

// The favourites window as far as the overlay sees it: a window with GetIcon_Click.
class FavoritesStandIn : public QWidget {
    Q_OBJECT
public:
    int calls = 0;
    // Q_INVOKABLE puts the method in the meta-object, so the overlay can call it by name without
    // knowing this class.
    Q_INVOKABLE void GetIcon_Click() { ++calls; }
};

// Each test starts with a shown overlay over the frozen picture, an empty clipboard and a fixed
// clock. The helpers replay mouse sequences through the window's own handlers.
class Capture : public ProgramFolderFixture {
public: // the case table's steps drive the window through these

    void SetUp() override {
        ProgramFolderFixture::SetUp();
        // Returning true reports a successful grab; the last test installs a hook that returns
        // false.
        platform::SetScreenGrabHook([](platform::ScreenGrab& g) {
            g.Picture = frozenScreen();
            g.Geometry = QRect(0, 0, kW, kH);
            return true;
        });
        QGuiApplication::clipboard()->clear();
        // The clock is fixed, so every run sees the same time.
        SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(6, 30, 0)); });
        open();
    }
    void TearDown() override {
        delete w.data();
        // Both seams are reset to empty, so later tests go back to the real grab and clock.
        platform::SetScreenGrabHook({});
        SetClock({});
        ClearFormRegistry();
        ProgramFolderFixture::TearDown();
    }
    void open() {
        // Any earlier window is deleted first; if it has already gone, the QPointer is null and
        // the delete does nothing.
        delete w.data();
        w = new ScreenCapture;
        w->show();
    }
    void drag(QPointF a, QPointF b, Qt::MouseButton button = Qt::LeftButton) {
        // A press, a single move and a release is the shortest sequence that makes a selection or
        // a stroke.
        w->Form_MouseDown(button, a);
        w->Form_MouseMove(button, b);
        w->Form_MouseUp(button, b);
    }
    // In draw mode, a drag from top-left to bottom-right makes exactly this rectangle.
    void select(QRectF r) { drag(r.topLeft(), r.bottomRight()); }
    void click(QPointF p, Qt::MouseButton button) {
        w->Form_MouseDown(button, p);
        w->Form_MouseUp(button, p);
    }
    void stroke(int tool, QPointF a, QPointF b) {
        if (w->AnnotationTool != w->Image2[tool]->toolTip())
            w->Image2_Click(tool);
        drag(a, b);
    }
    // Closed means the window was either deleted, which nulls the QPointer, or hidden.
    bool closed() const { return !w || !w->isVisible(); }

    QPointer<ScreenCapture> w;
};

} // namespace

TEST_F(Capture, OpensOnTheFrozenPicture) {
    EXPECT_EQ(w->Picture(), frozenScreen());
    EXPECT_EQ(w->SelectionMode, u"draw"_s);
    EXPECT_FALSE(w->Annotating);
    EXPECT_FALSE(w->RightCancel);
    EXPECT_EQ(w->History.HistoryCount, 1);
    EXPECT_FALSE(w->Picture1->isVisible());
    EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
}

TEST_F(Capture, EventSequences) {
    const struct {
        const char* name;
        std::function<void(Capture&)> steps;
        // The mode the state machine must end in; draw means no selection and move means a
        // selection exists.
        const char16_t* mode;
        QRectF selection;
        bool closed;
    } cases[] = {
        {"right click before a selection closes", [](Capture& c) { c.click({10, 10}, Qt::RightButton); }, u"draw",
         QRectF(10, 10, 0, 0), true},
        {"drag down-right", [](Capture& c) { c.drag({100, 100}, {150, 160}); }, u"move", QRectF(100, 100, 50, 60),
         false},
        {"drag up-left", [](Capture& c) { c.drag({100, 100}, {50, 40}); }, u"move", QRectF(50, 40, 50, 60), false},
        {"drag up-right", [](Capture& c) { c.drag({100, 100}, {150, 40}); }, u"move", QRectF(100, 40, 50, 60), false},
        {"drag down-left", [](Capture& c) { c.drag({100, 100}, {50, 160}); }, u"move", QRectF(50, 100, 50, 60),
         false},
        {"one coordinate equal keeps the rectangle",
         [](Capture& c) {
             c.w->Form_MouseDown(Qt::LeftButton, {100, 100});
             c.w->Form_MouseMove(Qt::LeftButton, {150, 150});
             // This move gives zero height and the next gives zero width; neither is taken, so the
             // last real rectangle, 100,100,50,50, stays.
             c.w->Form_MouseMove(Qt::LeftButton, {150, 100});
             c.w->Form_MouseMove(Qt::LeftButton, {100, 170});
             c.w->Form_MouseUp(Qt::LeftButton, {100, 170});
         },
         u"move", QRectF(100, 100, 50, 50), false},
        {"first right click removes the selection",
         [](Capture& c) {
             c.select({10, 10, 100, 50});
             // A right click with a selection removes it and collapses the selection to the click
             // point, without closing.
             c.click({50, 30}, Qt::RightButton);
         },
         u"draw", QRectF(50, 30, 0, 0), false},
        {"second right click closes",
         [](Capture& c) {
             c.select({10, 10, 100, 50});
             c.click({50, 30}, Qt::RightButton);
             c.click({50, 30}, Qt::RightButton);
         },
         u"draw", QRectF(50, 30, 0, 0), true},
        {"moved against the top-left edges",
         [](Capture& c) {
             c.select({10, 10, 100, 50});
             // A drag that starts inside the selection moves it, and the move stops at the
             // screen's edge at 0,0.
             c.drag({50, 30}, {-100, -100});
         },
         u"move", QRectF(0, 0, 100, 50), false},
        {"moved against the bottom-right edges",
         [](Capture& c) {
             c.select({10, 10, 100, 50});
             // Stopped at the right and bottom edges: 400 − 100 = 300 and 300 − 50 = 250.
             c.drag({50, 30}, {1000, 1000});
         },
         u"move", QRectF(300, 250, 100, 50), false},
        {"handle 6 resizes",
         [](Capture& c) {
             c.select({10, 10, 100, 50});
             c.w->Image1_MouseDown(6);
             // Handle 6 is the bottom-right one: the corner follows the cursor to 200,150, giving
             // 190 × 140 from 10,10.
             c.w->Image1_MouseMove(6, {200, 150});
             c.w->Image1_MouseUp(6);
         },
         u"move", QRectF(10, 10, 190, 140), false},
        {"handle 0 resizes from the top-left",
         [](Capture& c) {
             c.select({10, 10, 100, 50});
             c.w->Image1_MouseDown(0);
             // The top-left lands 2 px past the cursor, while the size is measured from the cursor
             // to the old right and bottom edges: 110 − 0 by 60 − 0.
             c.w->Image1_MouseMove(0, {0, 0});
         },
         u"move", QRectF(2, 2, 110, 60), false},
        {"a negative size is refused",
         [](Capture& c) {
             c.select({10, 10, 100, 50});
             c.w->Image1_MouseDown(6);
             c.w->Image1_MouseMove(6, {5, 100});
             // x 5 lies left of the left edge and y 5 above the top, so both moves would make a
             // negative size and are refused.
             c.w->Image1_MouseMove(6, {50, 5});
         },
         u"move", QRectF(10, 10, 100, 50), false},
        {"a handle does nothing while an annotation and a tool exist",
         [](Capture& c) {
             c.select({10, 10, 100, 50});
             c.stroke(7, {20, 20}, {40, 40});
             c.w->Image1_MouseDown(6);
             // Once an annotation exists and a tool is chosen, the handles no longer resize.
             c.w->Image1_MouseMove(6, {200, 150});
         },
         u"move", QRectF(10, 10, 100, 50), false},
        {"undo past the first entry goes back to drawing",
         [](Capture& c) {
             c.select({10, 10, 100, 50});
             // Button 0 is undo; with only the first history entry left, it drops the selection
             // and returns to drawing.
             c.w->Image2_Click(0);
         },
         u"draw", QRectF(10, 10, 0, 0), false},
        {"Esc closes", [](Capture& c) { c.w->Form_KeyPress(27); }, u"draw", QRectF(), true},
        {"退出截屏 closes",
         [](Capture& c) {
             c.select({10, 10, 100, 50});
             // Button 3 closes and keeps the selection as it was; nothing is copied.
             c.w->Image2_Click(3);
         },
         u"move", QRectF(10, 10, 100, 50), true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Every case starts from a fresh window and an empty clipboard.
        open();
        QGuiApplication::clipboard()->clear();
        tc.steps(*this);
        EXPECT_EQ(closed(), tc.closed);
        if (w) {
            EXPECT_EQ(w->SelectionMode, QString::fromUtf16(tc.mode));
            // A zero-sized QRectF counts as null, so draw cases that end in a collapsed selection
            // skip this check, while move cases always compare.
            if (!tc.selection.isNull() || tc.mode == std::u16string_view(u"move")) {
                EXPECT_EQ(w->Selection, tc.selection);
            }
        }
        // None of these paths copies, not even the ones that close the window.
        EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull()); // none of these copies
    }
}

TEST_F(Capture, EachHandleResizesItsEdgesAndRefusesANegativeSize) {
    // Selection 100,100 - 200,150; handles 4 px.
    const struct {
        int handle;
        QPointF cursor;
        QRectF resized;
        QPointF across; // a cursor beyond the opposite edge: refused
        QPoint handleAt;
        Qt::CursorShape shape;
    } cases[] = {
        {0, {80, 90}, {82, 92, 120, 60}, {250, 90}, {98, 98}, Qt::SizeFDiagCursor},
        {1, {150, 90}, {100, 92, 100, 60}, {150, 200}, {148, 98}, Qt::SizeVerCursor},
        {2, {250, 90}, {100, 92, 152, 60}, {50, 90}, {197, 98}, Qt::SizeBDiagCursor},
        {3, {80, 120}, {82, 100, 120, 50}, {250, 120}, {98, 123}, Qt::SizeHorCursor},
        {4, {80, 170}, {82, 100, 120, 70}, {80, 50}, {98, 148}, Qt::SizeBDiagCursor},
        {5, {150, 170}, {100, 100, 100, 70}, {150, 50}, {148, 148}, Qt::SizeVerCursor},
        {6, {250, 170}, {100, 100, 150, 70}, {50, 170}, {198, 148}, Qt::SizeFDiagCursor},
        {7, {250, 120}, {100, 100, 150, 50}, {50, 120}, {198, 123}, Qt::SizeHorCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        open();
        select({100, 100, 100, 50});
        EXPECT_EQ(w->Image1[c.handle]->pos(), c.handleAt);
        EXPECT_EQ(w->Image1[c.handle]->cursor().shape(), c.shape);
        w->Image1_MouseDown(c.handle);
        // Each handle is first dragged past the opposite edge, which is refused, so the selection
        // keeps its size before the real resize.
        w->Image1_MouseMove(c.handle, c.across);
        EXPECT_EQ(w->Selection, QRectF(100, 100, 100, 50));
        w->Image1_MouseMove(c.handle, c.cursor);
        EXPECT_EQ(w->Selection, c.resized);
        // The anchor follows the new top-left, so a later move starts from the resized rectangle.
        EXPECT_EQ(w->Anchor, c.resized.topLeft());
        w->Image1_MouseUp(c.handle);
        EXPECT_EQ(w->HandleDrag, u"Stop"_s);
        // After a handle is released, the drag state is Stop and Picture1 is shown.
        EXPECT_TRUE(w->Picture1->isVisible());
    }
}

TEST_F(Capture, UndoEverythingThenTheHandleResizesAndHistoryRestarts) {
    select({10, 10, 100, 50});
    stroke(7, {20, 20}, {40, 40});
    EXPECT_EQ(w->History.HistoryCount, 2);
    w->Image2_Click(0);
    // Undoing the only stroke brings back the untouched screen, and the handle works again because
    // no annotation is left.
    EXPECT_EQ(w->History.HistoryCount, 1);
    EXPECT_EQ(w->Picture(), frozenScreen());
    w->Image1_MouseDown(6);
    EXPECT_FALSE(w->Annotating);
    EXPECT_EQ(w->HandleDrag, u"Start"_s);
    w->Image1_MouseMove(6, {200, 150});
    EXPECT_EQ(w->Selection, QRectF(10, 10, 190, 140));
    // The resize adds no history entry; the top stays at the first entry.
    EXPECT_EQ(w->History.HistoryTop, 1);
}

TEST_F(Capture, HistoryUndoRedoAndANewStrokeDropsTheRedoSteps) {
    select({10, 10, 200, 200});
    stroke(7, {20, 20}, {40, 40});
    const QImage one = w->Picture();
    stroke(6, {50, 50}, {90, 80});
    const QImage two = w->Picture();
    stroke(4, {100, 100}, {150, 120});
    const QImage three = w->Picture();
    // One entry for the bare screen plus one for each of the three strokes.
    EXPECT_EQ(w->History.HistoryCount, 4);
    EXPECT_NE(one, frozenScreen());
    EXPECT_NE(two, one);
    w->Image2_Click(0);
    w->Image2_Click(0);
    EXPECT_EQ(w->Picture(), one);
    // Button 8 is redo.
    w->Image2_Click(8);
    EXPECT_EQ(w->Picture(), two);
    w->Image2_Click(8);
    EXPECT_EQ(w->Picture(), three);
    w->Image2_Click(8); // never past the top
    EXPECT_EQ(w->History.HistoryCount, 4);
    w->Image2_Click(0);
    w->Image2_Click(0);
    // Two undos leave the top at the second entry; a new stroke drops the two redo steps, so three
    // entries are left and redo has nothing to do.
    stroke(7, {150, 150}, {160, 170});
    EXPECT_EQ(w->History.HistoryCount, 3);
    EXPECT_EQ(w->History.HistoryTop, 3);
    w->Image2_Click(8);
    EXPECT_EQ(w->History.HistoryCount, 3);
    // Annotations stay inside the selection: outside it the picture is the screen's.
    EXPECT_EQ(w->Picture().copy(0, 0, kW, 9), frozenScreen().copy(0, 0, kW, 9));
}

TEST_F(Capture, StrokesAreClampedIntoTheSelection) {
    select({50, 50, 100, 100});
    stroke(7, {60, 60}, {300, 300});
    const QImage pic = w->Picture();
    // The default colour is red; the stroke toward 300,300 is clamped, so the box's right edge
    // sits at x 150 and the outside of the selection is unchanged.
    EXPECT_EQ(pic.pixelColor(150, 100), QColor(255, 0, 0)); // the right edge of the box at x 150
    EXPECT_EQ(pic.pixelColor(200, 200), frozenScreen().pixelColor(200, 200));
    // A press outside the selection draws nothing.
    w->Form_MouseDown(Qt::LeftButton, {10, 10});
    // A press outside the selection does not start a stroke.
    EXPECT_FALSE(w->Drawing);
}

TEST_F(Capture, TheTextToolNeedsTwoReleasesAndDrawsUnicode) {
    select({10, 10, 300, 200});
    // Black, so the text shows up against the background, whose lightness is 20 and so is never
    // counted as dark.
    w->Pcolor_MouseUp(0); // black
    w->Image2_Click(5);
    // The first release only places the edit box, 25 px wide, and adds no history entry.
    click({50, 50}, Qt::LeftButton);
    ASSERT_TRUE(w->TextEdit->isVisible());
    EXPECT_EQ(w->History.HistoryCount, 1);
    EXPECT_EQ(w->TextEdit->width(), 25);
    w->TextEdit->setText(u"★é中文字"_s);
    EXPECT_GT(w->TextEdit->width(), 25);
    // The second release, away from the box, draws the text into the picture, hides the box and
    // adds an entry.
    click({60, 60}, Qt::LeftButton);
    EXPECT_FALSE(w->TextEdit->isVisible());
    EXPECT_EQ(w->History.HistoryCount, 2);
    // Something dark was drawn where the text box stood.
    int dark = 0;
    // Counts pixels darker than lightness 10 in the strip where the text was drawn.
    for (int y = 50; y < 75; ++y)
        for (int x = 50; x < 130; ++x)
            dark += w->Picture().pixelColor(x, y).lightness() < 10;
    EXPECT_GT(dark, 10);
}

TEST_F(Capture, ToolbarAndStyleBarPlacement) {
    select({100, 50, 200, 100});
    // The toolbar is right-aligned to the selection's right edge at 300 and sits 4 px below its
    // bottom at 150, so its top is 154; it is 26 px high.
    EXPECT_EQ(w->ToolbarRect(), QRectF(300 - ScreenCapture::ToolbarWidth, 154, ScreenCapture::ToolbarWidth, 26));
    // Near the bottom edge the toolbar goes inside the selection; never left of 0.
    open();
    select({0, 200, 100, 90});
    // 290 + 4 + 26 would run past the screen's 300, so the toolbar moves inside: 290 − 26 − 4 =
    // 260; its left, 100 − ToolbarWidth, is pushed up to 0.
    EXPECT_EQ(w->ToolbarRect().top(), 290 - 26 - 4);
    EXPECT_EQ(w->ToolbarRect().left(), 0);
    // The style bar: shown, the same button hides it, another keeps it.
    w->Image2_Click(7);
    EXPECT_TRUE(w->Picture2->isVisible());
    EXPECT_FALSE(w->PicFont->isVisible());
    EXPECT_LT(w->StyleBarRect().bottom(), w->ToolbarRect().top()); // above: no room below
    w->Image2_Click(5);
    EXPECT_TRUE(w->Picture2->isVisible());
    EXPECT_TRUE(w->PicFont->isVisible());
    EXPECT_DOUBLE_EQ(w->StyleBarRect().width(), ScreenCapture::ToolbarWidth);
    w->Image2_Click(5);
    EXPECT_FALSE(w->Picture2->isVisible());
    // The toolbar's buttons in order.
    QStringList tips;
    // Indices in the order the buttons stand from left to right.
    for (int i : {7, 6, 5, 4, 0, 8, 2, 3, 1})
        tips << w->Image2[i]->toolTip();
    EXPECT_EQ(tips.join(u','), u"添加矩形,添加椎圆,添加文字,添加箭头,撤销,重做,保存,退出截屏,复制退出"_s);
}

TEST_F(Capture, SizesAndColoursOfTheStyleBar) {
    QStringList sizes;
    for (int i = 0; i < w->Combo1->count(); ++i)
        sizes << w->Combo1->itemText(i);
    EXPECT_EQ(sizes.join(u','), u"6,8,9,10,11,12,14,18,20"_s);
    EXPECT_EQ(w->Text1, u"11"_s);
    w->Combo1->setCurrentIndex(7);
    // The chosen size is copied both into Text1 and into the label showing it.
    w->Combo1_Click();
    EXPECT_EQ(w->Text1, u"18"_s);
    EXPECT_EQ(w->PicCombox->text(), u"18"_s);
    EXPECT_EQ(w->CurrentColor, QColor(255, 0, 0));
    const struct {
        int swatch;
        QColor colour;
    } swatches[] = {{0, {0, 0, 0}}, {3, {192, 192, 0}}, {7, {0, 128, 128}}, {9, {192, 192, 192}}, {15, {0, 255, 255}}};
    for (const auto& c : swatches) {
        w->Pcolor_MouseUp(c.swatch);
        EXPECT_EQ(w->CurrentColor, c.colour) << c.swatch;
    }
}

TEST_F(Capture, ArrowHeadPoints) {
    QImage img(200, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QPointF p1, p2;
    ScreenCapture::Arrow(p, 0, 0, 100, 0, 10, Qt::red, &p1, &p2);
    // With a head length of 10 on a line along x, both wing points sit 10 back from the tip and 5
    // to either side of the line.
    EXPECT_EQ(p1, QPointF(90, 5));
    EXPECT_EQ(p2, QPointF(90, -5));
    QPointF untouched(-1, -1);
    // A zero-length line draws no head and leaves the output points untouched.
    ScreenCapture::Arrow(p, 5, 5, 5, 5, 10, Qt::red, &untouched);
    EXPECT_EQ(untouched, QPointF(-1, -1));
}

TEST_F(Capture, CopyPutsTheRegionWithItsAnnotationsOnTheClipboard) {
    select({100, 100, 60, 40});
    stroke(7, {110, 110}, {120, 120});
    const QImage expected = w->Picture().copy(100, 100, 60, 40);
    w->Image2_Click(1);
    EXPECT_TRUE(closed());
    // Both sides are converted to RGB32 first, since the clipboard may hand the picture back in
    // another format.
    const QImage clip = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(clip, expected.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Capture, AnEmptySelectionCopiesAndSavesNothing) {
    // A click without a drag leaves an empty selection; copy and save then do nothing, and the
    // overlay stays open.
    click({50, 50}, Qt::LeftButton);
    w->Image2_Click(1);
    w->Image2_Click(2);
    EXPECT_FALSE(closed());
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(Capture, SavingPicksTheFormatByTheExtension) {
    const struct {
        const char16_t* name;
        const char* format;
    } cases[] = {{u"a.PNG", "png"},  {u"b.jpg", "jpeg"}, {u"c.jpeg", "jpeg"}, {u"d.gif", "gif"},
                 {u"e.tiff", "tiff"}, {u"f.bmp", "bmp"}, {u"g.xyz", "jpeg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        open();
        const QString file = pathOf(QString::fromUtf16(c.name));
        w->FName = file;
        w->Method = u"BaiduOCR"_s; // a preset name: no dialog, and no hand-off
        select({100, 100, 30, 20});
        w->Image2_Click(2);
        EXPECT_TRUE(closed());
        QImageReader reader(file);
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        EXPECT_EQ(reader.size(), QSize(30, 20));
    }
    // With FName and Method preset, no dialog was asked in any case.
    EXPECT_TRUE(ui->calls.empty());
}

TEST_F(Capture, TheSaveDialog) {
    select({100, 100, 30, 20});
    ui->answer(QString()); // cancelled
    w->Image2_Click(2);
    // A cancelled dialog still closes the overlay and leaves the region on the clipboard, but
    // writes no file.
    EXPECT_TRUE(closed());
    ASSERT_EQ(ui->calls.size(), 1u);
    EXPECT_EQ(ui->calls[0].kind, u"Save"_s);
    EXPECT_EQ(ui->calls[0].text, u"保存为"_s);
    EXPECT_EQ(QDir(pathOf({})).entryList({u"*.jpg"_s, u"*.PNG"_s}, QDir::Files), QStringList());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(30, 20));

    open();
    select({100, 100, 30, 20});
    ui->answer(pathOf(u"named"_s)); // no extension: the default PNG
    w->Image2_Click(2);
    // A name without an extension gets .PNG appended.
    EXPECT_TRUE(QFileInfo::exists(pathOf(u"named.PNG"_s)));
}

TEST_F(Capture, HandOffs) {
    // "BaiduOCR": the file is written; a folder it cannot write is reported.
    w->Method = u"BaiduOCR"_s;
    w->FName = pathOf(u"OCR1.jpg"_s);
    select({100, 100, 30, 20});
    w->Image2_Click(1);
    EXPECT_TRUE(QFileInfo::exists(pathOf(u"OCR1.jpg"_s)));
    open();
    // Message boxes are answered automatically, so the failure report cannot block the test.
    ui->autoOk = true;
    w->Method = u"BaiduOCR"_s;
    w->FName = pathOf(u"missing/OCR2.jpg"_s);
    select({100, 100, 30, 20});
    // A double-click is taken only after a press inside the selection.
    w->Form_DblClick(); // no press inside yet: nothing
    EXPECT_FALSE(closed());
    w->Form_MouseDown(Qt::LeftButton, {110, 110});
    w->Form_DblClick();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(ui->messages().contains(u"截图保存失败！"_s));

    // "Favorites": saved, then the favourites window is called back.
    QPointer<FavoritesStandIn> fav;
    // Once this factory is loaded, the overlay finds the favourites window by name and calls
    // GetIcon_Click on it after saving.
    RegisterFormFactory(u"Favorites"_s, [&] { return fav = new FavoritesStandIn; });
    LoadForm(u"Favorites"_s);
    open();
    w->Method = u"Favorites"_s;
    w->FName = pathOf(u"fav.jpg"_s);
    select({100, 100, 30, 20});
    w->Image2_Click(1);
    EXPECT_TRUE(QFileInfo::exists(pathOf(u"fav.jpg"_s)));
    ASSERT_TRUE(fav);
    EXPECT_EQ(fav->calls, 1);
    UnloadForm(u"Favorites"_s);
}

TEST_F(Capture, TableRequestHandsTheIdToTheTableWindow) {
    LoopbackHttpServer server;
    // The OCR host is pointed at the loopback server, and the OCR table row supplies the
    // credentials for the token request.
    ASSERT_TRUE(SetConfigValue(u"BaiduOcrHost"_s, server.baseUrl()));
    execSql(u"insert into OCR (BaiduApiKey, SecretKey) values ('k', 's')"_s);
    QByteArray answer = R"({"result":[{"request_id":"77_1"}]})";
    server.setHandler([&](const HttpExchange& ex) {
        if (ex.path == "/oauth/2.0/token")
            return HttpAnswer::Json(R"({"access_token":"24.t","expires_in":1})");
        return HttpAnswer::Json(answer);
    });
    QPointer<QWidget> table;
    QPointer<QTimer> timer;
    RegisterFormFactory(u"TableDeal"_s, [&] {
        table = new QWidget;
        table->setProperty("RequestID", QString());
        timer = new QTimer(table);
        // The overlay is expected to find the table window's timer by its object name and start it
        // at 500 ms once RequestID is set.
        timer->setObjectName(u"Timer1"_s);
        return table.data();
    });
    LoadForm(u"TableDeal"_s);
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        // An error answer instead of a result leaves RequestID empty and the timer stopped, and
        // reports a message.
        answer = fails ? QByteArray(R"({"error_code":1})") : QByteArray(R"({"result":[{"request_id":"77_1"}]})");
        ui->autoOk = true;
        ui->calls.clear();
        timer->stop();
        // The table window is reset between passes, so the failure pass cannot pass on what the
        // success pass left behind.
        table->setProperty("RequestID", QString());
        open();
        w->Method = u"TableOCR"_s;
        w->FName = pathOf(u"OCR/OCR1.jpg"_s);
        // The folder is created so that the save itself succeeds and only the request can fail.
        QDir().mkpath(pathOf(u"OCR"_s));
        select({100, 100, 30, 20});
        w->Image2_Click(1);
        EXPECT_TRUE(closed());
        EXPECT_TRUE(QFileInfo::exists(pathOf(u"OCR/OCR1.jpg"_s)));
        EXPECT_EQ(table->property("RequestID").toString(), fails ? QString() : u"77_1"_s);
        EXPECT_EQ(timer->isActive(), !fails);
        if (!fails) {
            EXPECT_EQ(timer->interval(), 500);
        }
        EXPECT_EQ(ui->messages().contains(u"表格识别请求失败"_s), fails);
    }
    UnloadForm(u"TableDeal"_s);
}

TEST_F(Capture, WithoutAnX11SessionTheOverlaySaysSoAndCloses) {
    // A failed grab must make the overlay report the message and close by itself.
    platform::SetScreenGrabHook([](platform::ScreenGrab&) { return false; });
    ui->autoOk = true;
    open();
    // Events are processed first, so a close posted to the event loop has run before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed());
    EXPECT_EQ(ui->messages(), QStringList{u"截屏需要X11桌面会话"_s});
}

#include "ScreenCapture_test.moc"
