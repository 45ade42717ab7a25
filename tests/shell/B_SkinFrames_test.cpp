// Skinned headers, progress bars, list and grid frames and client edges.
#include "shell/B_Skin.h"
#include "shell/B_SkinBitmaps.h"
#include "shell/B_SkinFrames.h"
#include "shell/B_SkinState.h"
#include "shell/SkinTestSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace qv {
namespace {

using namespace skintest;

class SkinFrames : public ::testing::Test {
protected:
    void SetUp() override {
        form->setGeometry(80, 80, 520, 360);
        grid = new QTableWidget(3, 3, form.get());
        grid->setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        grid->setGeometry(10, 10, 300, 150);
        header = grid->horizontalHeader();
        // Fixed, non-stretching sections keep the edges at 0, 60, 120 and 180 whatever the grid
        // width, which the pixel offsets and the HeaderItemAt cases below rely on.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setStretchLastSection(false);
        for (int i = 0; i < 3; ++i)
            header->resizeSection(i, 60);
        listBox = new QListWidget(form.get());
        listBox->addItems({QStringLiteral("x"), QStringLiteral("y")});
        listBox->setGeometry(320, 10, 100, 80);
        text = new QLineEdit(QStringLiteral("text"), form.get());
        text->setGeometry(320, 100, 100, 22);
        memo = new QTextEdit(form.get());
        memo->setGeometry(320, 130, 150, 80);
        label = new QLabel(QStringLiteral("label"), form.get());
        label->setGeometry(10, 170, 100, 20);
        ShowActive(form.get());
        // The label is grabbed before SkinWindow, so a later test can prove that skinning leaves a
        // frameless widget's pixels as they were.
        labelBefore = Grab(label);
        ASSERT_EQ(SkinWindow(form.get()), 1);
        Pump(20);
    }
    void TearDown() override {
        // Destroying the form must drop every skinned widget from SkinnedWindowCount; a nonzero
        // count means a state outlived its widget.
        form.reset();
        EXPECT_EQ(SkinnedWindowCount, 0);
    }
    QWidget* Viewport() { return header->viewport(); }
    // An item with no recorded state reads as SkinNormal, the default value given to value().
    int ItemState(int i) { return FindSkinState(header)->itemStates.value(i, SkinNormal); }

    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QTableWidget* grid;
    QHeaderView* header;
    QListWidget* listBox;
    QLineEdit* text;
    QTextEdit* memo;
    QLabel* label;
    QImage labelBefore;
};

TEST_F(SkinFrames, HeaderItemUnderThePointerTurnsHot) {
    // x 70 lies in the second section (61..120), so the hot index becomes 1; pixel 63 below is 3
    // pixels into that section.
    Move(Viewport(), QPoint(70, 5));
    EXPECT_EQ(FindSkinState(header)->hmIndex, 1);
    EXPECT_EQ(ItemState(1), SkinHot);
    QImage look = Grab(Viewport());
    EXPECT_EQ(look.pixel(63, 1), HeaderFaces.pixel(4, 1)); // the hot cell's middle
    EXPECT_EQ(look.pixel(3, 1), HeaderFaces.pixel(1, 1));  // the normal one's
    // Moving to x 130 passes the hot state from item 1 to item 2 and turns item 1 back to normal.
    Move(Viewport(), QPoint(130, 5));
    EXPECT_EQ(ItemState(1), SkinNormal);
    EXPECT_EQ(ItemState(2), SkinHot);
    // Leaving resets both the hot and the pressed index to -1 and repaints item 2 with the normal
    // face.
    Leave(Viewport());
    EXPECT_EQ(ItemState(2), SkinNormal);
    EXPECT_EQ(FindSkinState(header)->hmIndex, -1);
    EXPECT_EQ(FindSkinState(header)->hdIndex, -1);
    look = Grab(Viewport());
    EXPECT_EQ(look.pixel(123, 1), HeaderFaces.pixel(1, 1));
}

// Each case presses item 0, drags with the button held onto item 1 and releases: over the header
// item 0 ends normal, and released at the far global point it ends hot.
TEST_F(SkinFrames, DraggingAPressedItemAndReleasingItInsideOrOutside) {
    struct Case {
        std::optional<QPoint> releaseAt; // global; none: over the header
        int after;
    } cases[] = {{std::nullopt, SkinNormal}, {QPoint(5000, 5000), SkinHot}};
    for (const Case& c : cases) {
        Move(Viewport(), QPoint(10, 5));
        Press(Viewport(), QPoint(10, 5));
        EXPECT_EQ(FindSkinState(header)->hdIndex, 0);
        EXPECT_EQ(ItemState(0), SkinPressed);
        // While the left button is held, passing over item 1 does not make it hot, and the pressed
        // item keeps its state.
        Move(Viewport(), QPoint(70, 5), Qt::LeftButton);
        EXPECT_EQ(ItemState(1), SkinNormal); // held: the second item does not turn hot
        EXPECT_EQ(ItemState(0), SkinPressed);
        Release(Viewport(), QPoint(70, 5), c.releaseAt);
        EXPECT_EQ(FindSkinState(header)->hdIndex, -1);
        EXPECT_EQ(ItemState(0), c.after);
        // Leaving clears the tracking, so the next case starts with no hot item.
        Leave(Viewport());
    }
}

TEST_F(SkinFrames, HeaderItemAtTakesTheFirstItemWhoseEdgesHoldX) {
    // Edges count on both sides and the first match wins: 60 is the shared edge of sections 0 and
    // 1 and gives 0, 61 gives 1, 180 is the last right edge and gives 2, and 181 and -1 fall
    // outside and give -1.
    const std::pair<int, int> cases[] = {{0, 0}, {60, 0}, {61, 1}, {120, 1}, {180, 2}, {181, -1}, {-1, -1}};
    for (auto [x, item] : cases)
        EXPECT_EQ(HeaderItemAt(header, x), item) << x;
    // A null painter with index -1 paints nothing, returns 0 and records no item state.
    EXPECT_EQ(PaintHeaderItem(header, nullptr, -1, SkinHot), 0);
    EXPECT_EQ(FindSkinState(header)->itemStates.size(), 0);
}

// The fill is value minus min over the range: 15000 of 0..30000 and 200 of 100..300 both fill 50
// of the 100 pixels, and an empty range such as 5..5 fills none.
TEST_F(SkinFrames, ProgressBarsFillTheirShareFlat) {
    struct Case {
        Qt::Orientation orientation;
        int min, max, value;
        int filled; // pixels of the 100 of the client area
    } cases[] = {
        {Qt::Horizontal, 0, 30000, 15000, 50}, {Qt::Vertical, 0, 30000, 15000, 50},
        {Qt::Horizontal, 100, 300, 200, 50},   {Qt::Horizontal, 0, 100, 100, 100},
        {Qt::Horizontal, 0, 100, 0, 0},        {Qt::Vertical, 5, 5, 5, 0},
    };
    for (const Case& c : cases) {
        auto* bar = new QProgressBar(form.get());
        bar->setOrientation(c.orientation);
        bar->setRange(c.min, c.max);
        bar->setValue(c.value);
        // A 1-pixel outline on each side of the 102-pixel length leaves exactly 100 client pixels,
        // so filled pixels equal the percentage.
        bar->setGeometry(10, 200, c.orientation == Qt::Horizontal ? 102 : 12, c.orientation == Qt::Horizontal ? 12 : 102);
        bar->show();
        ASSERT_EQ(SkinWindow(bar), 1);
        const QImage look = Grab(bar);
        EXPECT_EQ(look.pixel(0, 0), SkinOutline);
        for (int i = 0; i < 100; ++i) {
            // Horizontal bars grow from the left, vertical ones from the bottom.
            const bool inBar = c.orientation == Qt::Horizontal ? i < c.filled : i >= 100 - c.filled;
            // Samples run along row or column 5, shifted one pixel past the outline.
            const QPoint at = c.orientation == Qt::Horizontal ? QPoint(1 + i, 5) : QPoint(5, 1 + i);
            ASSERT_EQ(look.pixel(at), inBar ? SkinBarColour : qRgb(255, 255, 255))
                << c.min << ".." << c.max << "=" << c.value << " at " << i;
        }
        // Each bar is deleted before the next takes the same spot; TearDown's zero count also
        // needs deleted bars to leave SkinnedWindowCount.
        delete bar;
    }
}

// Both text widgets get a 1-pixel outline on their left and right edges with their base colour
// just inside it; when disabled, the outline turns to the disabled colour.
TEST_F(SkinFrames, TextBoxesGetAFlatOutlineAndOthersKeepTheirLook) {
    for (QWidget* w : {static_cast<QWidget*>(text), static_cast<QWidget*>(memo)}) {
        QImage look = Grab(w);
        EXPECT_EQ(look.pixel(0, 0), SkinOutline) << w->metaObject()->className();
        EXPECT_EQ(look.pixel(w->width() - 1, w->height() / 2), SkinOutline);
        EXPECT_EQ(look.pixel(1, w->height() / 2), w->palette().color(QPalette::Base).rgb());
        w->setEnabled(false);
        look = Grab(w);
        EXPECT_EQ(look.pixel(0, 0), SkinOutlineDisabled) << w->metaObject()->className();
        w->setEnabled(true);
    }
    // The label takes no frame, so its pixels match the grab taken before skinning.
    EXPECT_EQ(Grab(label), labelBefore);
}

// The list shows the outline with white inside it, and the grid shows it at both corners; with
// NoFrame the outline is gone, so it follows the frame shape.
TEST_F(SkinFrames, ListsAndGridsGetAnOutline) {
    QImage look = Grab(listBox);
    EXPECT_EQ(look.pixel(0, 0), SkinOutline);
    EXPECT_EQ(look.pixel(1, 1), qRgb(255, 255, 255));
    look = Grab(grid);
    EXPECT_EQ(look.pixel(0, 0), SkinOutline);
    EXPECT_EQ(look.pixel(grid->width() - 1, grid->height() - 1), SkinOutline);
    grid->setFrameShape(QFrame::NoFrame);
    look = Grab(grid);
    EXPECT_NE(look.pixel(grid->width() - 1, grid->height() - 1), SkinOutline);
}

TEST_F(SkinFrames, BorderSizeLeavesScrollBarsOut) {
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Scroll bars are forced on and events run before measuring, so any scroll bar width would
    // show up in the border size.
    Pump(10);
    // The border is the frame width alone on each axis; the label has no frame and gives 0 by 0.
    EXPECT_EQ(GetBorderSize(memo), QSize(memo->frameWidth(), memo->frameWidth()));
    const int edit = text->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, text);
    EXPECT_EQ(GetBorderSize(text), QSize(edit, edit));
    EXPECT_EQ(GetBorderSize(label), QSize(0, 0));
}

TEST_F(SkinFrames, ClientEdgeFrameSwapsItsColoursWhenHot) {
    QImage canvas(100, 22, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    // Cold, the outer ring is the outline and the ring inside it is the light edge; hot swaps the
    // two, and both calls return 1 for a text box.
    EXPECT_EQ(DrawClientEdge(p, text, false), 1);
    EXPECT_EQ(canvas.pixel(0, 0), SkinOutline);
    EXPECT_EQ(canvas.pixel(1, 1), SkinEdgeLight);
    EXPECT_EQ(DrawClientEdge(p, text, true), 1);
    EXPECT_EQ(canvas.pixel(0, 0), SkinEdgeLight);
    EXPECT_EQ(canvas.pixel(1, 1), SkinOutline);
    canvas.fill(Qt::black);
    // For a label, DrawClientEdge returns 0 and draws nothing, so the canvas stays black.
    EXPECT_EQ(DrawClientEdge(p, label, false), 0);
    p.end();
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 0));
}

} // namespace
} // namespace qv
