// The capture overlay's eight resize handles.
#include "images/ScreenCapture.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace qv {

namespace {

// One cursor per handle, matching ImageMove's positions: 0 top-left, 1 top, 2 top-right, 3 left, 4
// bottom-left, 5 bottom, 6 bottom-right, 7 right.
constexpr Qt::CursorShape kHandleCursor[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                              Qt::SizeHorCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,
                                              Qt::SizeFDiagCursor, Qt::SizeHorCursor};

} // namespace

// The handles stay hidden until ImageMove places them; eventFilter routes their mouse events to
// the Image1_* handlers.
void ScreenCapture::CreateHandles() {
    for (int i = 0; i < 8; ++i) {
        auto* h = new QWidget(this);
        h->setObjectName(QStringLiteral("Image1_%1").arg(i));
        h->setAutoFillBackground(true);
        h->setStyleSheet(QStringLiteral("background: rgb(0,122,236);"));
        h->setCursor(kHandleCursor[i]);
        h->installEventFilter(this);
        h->hide();
        Image1[i] = h;
    }
}

// Centres a HandleSize square on each corner and edge midpoint. For selection (100, 50, 200x100),
// handle 1 is at (198, 48) and handle 6 at (298, 148). Handle 2 uses w/1.5, which puts it at x
// 297.333.
void ScreenCapture::ImageMove() {
    const double L = Selection.left(), T = Selection.top(), W = Selection.width(), H = Selection.height();
    const double w = HandleSize, h = HandleSize;
    const QPointF at[8] = {{L - w / 2, T - h / 2},         {L + W / 2 - w / 2, T - h / 2},
                           {L + W - w / 1.5, T - h / 2},   {L - w / 2, T + H / 2 - h / 2},
                           {L - w / 2, T + H - h / 2},     {L + W / 2 - w / 2, T + H - h / 2},
                           {L + W - w / 2, T + H - h / 2}, {L + W - w / 2, T + H / 2 - h / 2}};
    for (int i = 0; i < 8; ++i) {
        const QRectF r = ToLogical(QRectF(at[i], QSizeF(w, h)));
        // Keeps each handle at least 1 px wide and high after conversion to logical size.
        Image1[i]->setGeometry(int(std::lround(r.left())), int(std::lround(r.top())),
                               std::max(1, int(std::lround(r.width()))), std::max(1, int(std::lround(r.height()))));
        Image1[i]->show();
        Image1[i]->raise();
    }
}

// At HistoryCount 1 no annotation is committed, so a chosen tool does not block resizing.
// Otherwise resizing needs no active tool and "move" mode.
void ScreenCapture::Image1_MouseDown(int) {
    if (History.HistoryCount == 1)
        Annotating = false;
    if (Annotating || SelectionMode != QStringLiteral("move"))
        return;
    HandleDrag = QStringLiteral("Start");
    // Freezes the starting edges; every move computes from these, not from the changing Selection.
    DragEdges = QRectF(QPointF(Selection.left(), Selection.top()),
                       QPointF(Selection.left() + Selection.width(), Selection.top() + Selection.height()));
    Picture1->hide();
    Picture2->hide();
    m_toolbarShown = m_styleShown = false;
    History.Truncate();
}

// The dragged handle's edges follow the cursor while the opposite edges stay at DragEdges.
// Example: handle 6 with L0 = 100, T0 = 50 and the cursor at (350, 200) gives a size of 250x150.
void ScreenCapture::Image1_MouseMove(int Index, QPointF Cursor) {
    if (HandleDrag != QStringLiteral("Start"))
        return;
    const double cx = Cursor.x(), cy = Cursor.y(), w = HandleSize, h = HandleSize;
    const double L0 = DragEdges.left(), T0 = DragEdges.top(), R0 = DragEdges.right(), B0 = DragEdges.bottom();
    double l = L0, t = T0, wd = 0, ht = 0;
    switch (Index) {
    case 0: l = cx + w / 2, t = cy + h / 2, wd = R0 - cx, ht = B0 - cy; break;
    case 1: t = cy + h / 2, wd = R0 - L0, ht = B0 - cy; break;
    case 2: t = cy + h / 2, wd = cx - L0 + w / 2, ht = B0 - cy; break;
    case 3: l = cx + w / 2, wd = R0 - cx, ht = B0 - T0; break;
    case 4: l = cx + w / 2, wd = R0 - cx, ht = cy - T0; break;
    case 5: wd = R0 - L0, ht = cy - T0; break;
    case 6: wd = cx - L0, ht = cy - T0; break;
    case 7: wd = cx - L0, ht = B0 - T0; break;
    default: return;
    }
    // Dragging past the opposite edge gives a negative size. That step is skipped and Selection
    // keeps its last value, but handles and labels still refresh.
    if (wd >= 0 && ht >= 0)
        Selection = QRectF(l, t, wd, ht);
    ImageMove();
    LblPos->setText(QString::number(float(Selection.width())) + QStringLiteral("x") +
                    QString::number(float(Selection.height())));
    PlaceLabels();
    Anchor = Selection.topLeft();
    update();
}

void ScreenCapture::Image1_MouseUp(int) {
    HandleDrag = QStringLiteral("Stop");
    // Ends the drag and puts the toolbar back under the resized selection.
    PlaceToolbar();
}

bool ScreenCapture::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 8; ++i) {
        if (watched != Image1[i])
            continue;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            Image1_MouseDown(i);
            return true;
        case QEvent::MouseMove:
            // The event's own position is relative to the small handle widget. The global position
            // is mapped through the window into device pixels instead.
            Image1_MouseMove(i, ToDevice(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition())));
            return true;
        case QEvent::MouseButtonRelease:
            Image1_MouseUp(i);
            return true;
        default:
            // Other events on a handle are not filtered and reach it normally.
            return false;
        }
    }
    for (int i = 0; i < 16; ++i) {
        if (watched == Pcolor[i] && event->type() == QEvent::MouseButtonRelease) {
            Pcolor_MouseUp(i);
            return true;
        }
        // Enter and Leave are not consumed; they only swap the border text and fall through to
        // QWidget::eventFilter.
        if (watched == Pcolor[i] && event->type() == QEvent::Enter)
            Pcolor[i]->setStyleSheet(Pcolor[i]->styleSheet().replace(QStringLiteral("border: 0px"),
                                                                     QStringLiteral("border: 1px solid white")));
        if (watched == Pcolor[i] && event->type() == QEvent::Leave)
            Pcolor[i]->setStyleSheet(Pcolor[i]->styleSheet().replace(QStringLiteral("border: 1px solid white"),
                                                                     QStringLiteral("border: 0px")));
    }
    if (watched == PicCombox && event->type() == QEvent::MouseButtonPress) {
        PicCombox_MouseDown();
        return true;
    }
    // Release only clears the pressed face and is not consumed.
    if (watched == PicCombox && event->type() == QEvent::MouseButtonRelease)
        SetPressedFace(false);
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
