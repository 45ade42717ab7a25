// The capture overlay on a real X server (Xvfb, no window manager): the frozen picture is
// the screen, "复制退出" puts exactly the selected region on the clipboard, Esc leaves the
// clipboard alone.
#include "images/ScreenCapture.h"

#include "platform/ScreenGrab.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using qv::ScreenCapture;

// A window painted with four known blocks, placed at a known position (without a window
// manager the position is kept).
class Blocks : public QWidget {
public:
    // Frameless and placed at 100,100 at 200 × 100, so screen point 150,120 falls on the window's
    // point 50,20, inside the red quarter.
    Blocks() : QWidget(nullptr, Qt::FramelessWindowHint) { setGeometry(100, 100, 200, 100); }

protected:
    // Four 100 × 50 quarters: red top-left, green top-right, blue bottom-left, yellow
    // bottom-right.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(0, 0, 100, 50, QColor(255, 0, 0));
        p.fillRect(100, 0, 100, 50, QColor(0, 255, 0));
        p.fillRect(0, 50, 100, 50, QColor(0, 0, 255));
        p.fillRect(100, 50, 100, 50, QColor(255, 255, 0));
    }
};

class CaptureOnX : public ::testing::Test {
protected:
    // The blocks are shown and given time on screen before the overlay is made, because the
    // overlay's frozen picture is expected to show them; the clipboard is cleared so a later null
    // image means nothing was put there.
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        blocks.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&blocks));
        QTest::qWait(200);
        QGuiApplication::clipboard()->clear();
        overlay = new ScreenCapture;
        overlay->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.data()));
    }
    // The QPointer is null when the overlay already deleted itself, and deleting null does
    // nothing.
    void TearDown() override { delete overlay.data(); }
    void dragOnOverlay(QPoint a, QPoint b) {
        QTest::mousePress(overlay.data(), Qt::LeftButton, {}, a);
        // The move carries the left button as held, so the overlay sees a drag between press and
        // release.
        QMouseEvent move(QEvent::MouseMove, QPointF(b), overlay->mapToGlobal(QPointF(b)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(overlay.data(), &move);
        QTest::mouseRelease(overlay.data(), Qt::LeftButton, {}, b);
    }

    Blocks blocks;
    QPointer<ScreenCapture> overlay;
};

TEST_F(CaptureOnX, TheFrozenPictureIsTheScreen) {
    const QImage pic = overlay->Picture();
    EXPECT_EQ(pic.size(), QSize(1280, 1024));
    // Screen 150,120 is the window's 50,20 (red); 250,180 is its 150,80 (yellow).
    EXPECT_EQ(pic.pixelColor(150, 120), QColor(255, 0, 0));
    EXPECT_EQ(pic.pixelColor(250, 120), QColor(0, 255, 0));
    EXPECT_EQ(pic.pixelColor(150, 180), QColor(0, 0, 255));
    EXPECT_EQ(pic.pixelColor(250, 180), QColor(255, 255, 0));
}

TEST_F(CaptureOnX, CopyAndLeavePutsTheSelectedRegionOnTheClipboard) {
    dragOnOverlay({150, 120}, {250, 180});
    // Press at 150,120 and release at 250,180 give a 100 × 60 rectangle at the press point.
    ASSERT_EQ(overlay->Selection, QRectF(150, 120, 100, 60));
    QTest::mouseClick(overlay->Image2[1], Qt::LeftButton);
    QTest::qWait(50);
    // Either the overlay deleted itself or it is hidden.
    EXPECT_TRUE(!overlay || !overlay->isVisible());
    const QImage clip = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(clip.size(), QSize(100, 60));
    // Top-left quarter red, top-right green, bottom-left blue, bottom-right yellow.
    EXPECT_EQ(clip.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(clip.pixelColor(90, 10), QColor(0, 255, 0));
    EXPECT_EQ(clip.pixelColor(10, 50), QColor(0, 0, 255));
    EXPECT_EQ(clip.pixelColor(90, 50), QColor(255, 255, 0));
    // The selection less the window's place 100,100 is the window's own rectangle 50,20 at 100 ×
    // 60.
    EXPECT_EQ(clip, blocks.grab(QRect(50, 20, 100, 60)).toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(CaptureOnX, EscLeavesTheClipboardAlone) {
    dragOnOverlay({150, 120}, {250, 180});
    QTest::keyClick(overlay.data(), Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_TRUE(!overlay || !overlay->isVisible());
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

} // namespace

int main(int argc, char** argv) {
    // The overlay and the blocks are widgets, so a QApplication is needed.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
