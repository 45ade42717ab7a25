// The capture overlay: opening on a frozen screen, painting, and the mouse and keys on
// the window (selection, moving, annotation strokes).
#include "images/ScreenCapture.h"

#include "platform/ScreenGrab.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace qv {

// The overlay takes the screen under the cursor as m_picture and sizes itself to that screen; when
// the grab fails, it keeps a 1x1 black picture so that painting and pixel reads still have an
// image, and showEvent then closes the window.
ScreenCapture::ScreenCapture(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
    // Every close (Escape, a right-click close, a failed grab) therefore destroys the overlay.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromUtf16(FormName));
    // Moves with no button held also reach Form_MouseMove, which keeps the RGB read-out under the
    // pointer current.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // The picture is taken before the overlay is mapped, so that it shows the screen and
    // not the overlay.
    platform::ScreenGrab grab;
    if (!platform::GrabScreenUnderCursor(grab)) {
        GrabFailed = true;
        m_picture = QImage(1, 1, QImage::Format_RGB32);
        m_picture.fill(Qt::black);
    } else {
        m_picture = grab.Picture.convertToFormat(QImage::Format_RGB32);
        setGeometry(grab.Geometry);
    }
    // With ratio 1 on the image, drawImage puts one image pixel on each device pixel; the 1/r
    // scale in paintEvent maps device pixels back onto the widget.
    m_picture.setDevicePixelRatio(1);
    // The moved selection is kept inside this size, in device pixels.
    m_screenSize = m_picture.size();
    History.Reset(m_picture);

    LblPos = new QLabel(this);
    lblInfo = new QLabel(this);
    // Both labels let the mouse through, so a press over them still reaches the selection logic.
    for (QLabel* l : {LblPos, lblInfo}) {
        l->setStyleSheet(QStringLiteral("background: rgba(0,0,0,160); color: white; padding: 1px 3px;"));
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->hide();
    }
    CreateHandles();
    CreateBars();
    TextEdit = new QLineEdit(this);
    TextEdit->setFrame(false);
    TextEdit->setStyleSheet(QStringLiteral("background: transparent;"));
    TextEdit->hide();
    connect(TextEdit, &QLineEdit::textChanged, this, [this] { TextEdit_Change(); });
}

ScreenCapture::~ScreenCapture() = default;

void ScreenCapture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (GrabFailed) {
        // Not from the constructor: the caller's show must return before the close.
        QTimer::singleShot(0, this, [this] {
            platform::ui().MsgBox(QStringLiteral("截屏需要X11桌面会话"), platform::vbExclamation);
            close();
        });
    }
}

// Falls back to 1.0 when the picture is null or the ratio is not positive, so ToDevice and
// ToLogical never divide by zero.
double ScreenCapture::Ratio() const {
    const double r = m_picture.isNull() ? 1.0 : devicePixelRatioF();
    return r > 0 ? r : 1.0;
}

QPointF ScreenCapture::ToDevice(QPointF logical) const {
    return logical * Ratio();
}

// With ratio 2, the device rect (100, 40, 60x20) becomes the logical rect (50, 20, 30x10).
QRectF ScreenCapture::ToLogical(const QRectF& device) const {
    const double r = Ratio();
    return QRectF(device.topLeft() / r, device.size() / r);
}

// The cursor is set only when its shape changes, not on every move event.
void ScreenCapture::SetCursorShape(Qt::CursorShape shape) {
    if (cursor().shape() != shape)
        setCursor(shape);
}

// The edges are rounded and the far ones reduced by one, giving QRect's inclusive corners:
// Selection (10.4, 20.6, 30x10) gives left 10, top 21, right lround(40.4)-1 = 39, bottom
// lround(30.6)-1 = 30.
QRect ScreenCapture::SelectionPixels() const {
    const int l = int(std::lround(Selection.left())), t = int(std::lround(Selection.top()));
    return QRect(QPoint(l, t), QPoint(int(std::lround(Selection.left() + Selection.width())) - 1,
                                      int(std::lround(Selection.top() + Selection.height())) - 1));
}

// Stroke ends are held within the selection, far edges included, so an annotation stays inside the
// area that CommitStep records.
QPointF ScreenCapture::ClampIntoSelection(QPointF p) const {
    return {std::clamp(p.x(), Selection.left(), Selection.left() + Selection.width()),
            std::clamp(p.y(), Selection.top(), Selection.top() + Selection.height())};
}

// Everything is painted in device pixels under the 1/r scale; the stroke preview appears only
// while a stroke is live, and the dotted selection frame is drawn last, on top.
void ScreenCapture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double r = Ratio();
    p.scale(1 / r, 1 / r);
    p.drawImage(QPointF(0, 0), m_picture);
    if (m_preview && Drawing) {
        p.setPen(QPen(CurrentColor, 1));
        p.setBrush(Qt::NoBrush);
        const QRectF box = QRectF(StrokeStart, m_strokeEnd).normalized();
        if (AnnotationTool == QStringLiteral("添加矩形"))
            p.drawRect(box);
        else if (AnnotationTool == QStringLiteral("添加椎圆"))
            p.drawEllipse(box);
        else if (AnnotationTool == QStringLiteral("添加箭头"))
            Arrow(p, StrokeStart.x(), StrokeStart.y(), m_strokeEnd.x(), m_strokeEnd.y(), 10, CurrentColor);
    }
    if (SelectionShown) {
        QPen pen(QColor(0, 122, 236), 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(Selection);
    }
}

// ---- Mouse on the window ----

void ScreenCapture::mousePressEvent(QMouseEvent* e) {
    // Each mouse handler receives device pixels, so Selection, strokes and m_picture share one
    // coordinate space.
    Form_MouseDown(e->button(), ToDevice(e->position()));
}

void ScreenCapture::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove(e->buttons(), ToDevice(e->position()));
}

void ScreenCapture::mouseReleaseEvent(QMouseEvent* e) {
    Form_MouseUp(e->button(), ToDevice(e->position()));
}

void ScreenCapture::mouseDoubleClickEvent(QMouseEvent* e) {
    // The press of the double click comes first, as the older window saw it.
    Form_MouseDown(e->button(), ToDevice(e->position()));
    Form_DblClick();
}

// Escape reaches Form_KeyPress as code 27; every other key goes on to QWidget's default handling.
void ScreenCapture::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        Form_KeyPress(27);
    else
        QWidget::keyPressEvent(e);
}

void ScreenCapture::Form_KeyPress(int KeyAscii) {
    if (KeyAscii != 27)
        return;
    setCursor(Qt::ArrowCursor);
    close();
}

// While annotating, a press strictly inside the selection begins a stroke, and any other press is
// ignored. In "draw" mode, the press starts a zero-size selection anchored there. Otherwise a left
// press inside the rounded selection only records PressPoint, for a drag or a double click; a
// right press, or a press outside, drops the selection and returns to "draw".
void ScreenCapture::Form_MouseDown(Qt::MouseButton Button, QPointF p) {
    const bool strictlyInside = p.x() > Selection.left() && p.x() < Selection.right() && p.y() > Selection.top() &&
                                p.y() < Selection.bottom();
    if (Annotating) {
        if (strictlyInside) {
            Drawing = true;
            m_preview = true;
            StrokeStart = p;
            m_strokeEnd = p;
        }
        return;
    }
    Picture1->hide();
    m_toolbarShown = false;
    if (SelectionMode == QStringLiteral("draw")) {
        SelectionShown = true;
        Selection = QRectF(p, QSizeF(0, 0));
        Anchor = p;
        // A right press in "draw" mode leaves RightCancel false, so its release closes the
        // overlay; in move mode the first right click clears the selection and sets RightCancel
        // true, and only a second right click closes.
        if (Button == Qt::RightButton)
            RightCancel = false;
        update();
        return;
    }
    SetCursorShape(Qt::CrossCursor);
    PressRect = QRect(QPoint(int(std::lround(Selection.left())), int(std::lround(Selection.top()))),
                      QPoint(int(std::lround(Selection.right())), int(std::lround(Selection.bottom()))));
    // The test is half-open, with the right and bottom edges outside, the same rule Form_DblClick
    // checks.
    const bool inPress = p.x() >= PressRect.left() && p.x() < PressRect.right() && p.y() >= PressRect.top() &&
                         p.y() < PressRect.bottom();
    if (inPress) {
        PressPoint = p;
        if (Button != Qt::RightButton)
            return;
    }
    Selection = QRectF(p, QSizeF(0, 0));
    HideSelection();
    setCursor(Qt::ArrowCursor);
    SelectionMode = QStringLiteral("draw");
    RightCancel = true;
}

void ScreenCapture::HideSelection() {
    SelectionShown = false;
    LblPos->hide();
    lblInfo->hide();
    for (QWidget* h : Image1)
        h->hide();
    update();
}

void ScreenCapture::Form_MouseMove(Qt::MouseButtons Buttons, QPointF p) {
    // Flooring picks the pixel under the pointer; there is no read off the picture.
    const QPoint px(int(std::floor(p.x())), int(std::floor(p.y())));
    if (m_picture.rect().contains(px)) {
        const QColor c = m_picture.pixelColor(px);
        lblInfo->setText(QStringLiteral("RGB(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()));
    }
    if (!Annotating) {
        const bool strictlyInside = p.x() > Selection.left() && p.x() < Selection.right() &&
                                    p.y() > Selection.top() && p.y() < Selection.bottom();
        SetCursorShape(strictlyInside ? Qt::SizeAllCursor : Qt::CrossCursor);
        if (Buttons & Qt::LeftButton) {
            if (SelectionMode == QStringLiteral("move")) {
                SetCursorShape(Qt::SizeAllCursor);
                // The new top-left is Anchor moved by the drag: Anchor (100,50), press (120,60)
                // and pointer (130,55) give (110,45), which is then clamped so the selection stays
                // on the screen.
                double left = Anchor.x() - (PressPoint.x() - p.x());
                double top = Anchor.y() - (PressPoint.y() - p.y());
                left = std::max(0.0, std::min(left, m_screenSize.width() - Selection.width()));
                top = std::max(0.0, std::min(top, m_screenSize.height() - Selection.height()));
                Selection.moveTo(left, top);
            } else {
                // The rect changes only when the pointer differs from the anchor on both axes, so
                // a straight horizontal or vertical drag never makes a selection of zero width or
                // height.
                if (p.x() != Anchor.x() && p.y() != Anchor.y())
                    Selection = QRectF(Anchor, p).normalized();
                LblPos->setText(QString::number(float(Selection.width())) + QStringLiteral("x") +
                                QString::number(float(Selection.height())));
                SetCursorShape(Qt::CrossCursor);
            }
            PlaceLabels();
            ImageMove();
            SelectionShown = true;
            LblPos->show();
            lblInfo->show();
            update();
        }
    }
    // Drawing is set only by a press strictly inside the selection during annotation.
    if (Drawing) {
        m_strokeEnd = ClampIntoSelection(p);
        update();
    }
}

// adjustSize runs first so that the heights used are current; the size label sits just above the
// selection's top-left corner, and the colour label sits above it.
void ScreenCapture::PlaceLabels() {
    for (QLabel* l : {LblPos, lblInfo})
        l->adjustSize();
    const QRectF sel = ToLogical(Selection);
    const QPointF pos(sel.left() + 2, sel.top() - 2 - LblPos->height());
    LblPos->move(pos.toPoint());
    lblInfo->move(QPointF(pos.x(), pos.y() - lblInfo->height()).toPoint());
}

// A live stroke is burnt into m_picture here. Text takes two releases: the first places and shows
// the box and returns with Drawing still set, and the second paints the typed text and commits.
void ScreenCapture::Form_MouseUp(Qt::MouseButton Button, QPointF p) {
    if (Drawing) {
        m_preview = false;
        const QPointF end = ClampIntoSelection(p);
        if (AnnotationTool == QStringLiteral("添加文字")) {
            QFont font = TextEdit->font();
            // Text1 gives the point size when it parses as a positive number, else 11.
            font.setPointSizeF(Text1.toDouble() > 0 ? Text1.toDouble() : 11);
            TextEdit->setFont(font);
            TextEdit->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(CurrentColor.name()));
            if (TextEdit->isHidden()) {
                const QRectF box = ToLogical(QRectF(p, QSizeF(25, 1)));
                TextEdit->setGeometry(int(box.left()), int(box.top()), int(std::ceil(box.width())),
                                      TextEdit->sizeHint().height());
                TextEdit->show();
                TextEdit->setFocus();
                update();
                return;
            }
            // Drawn as typed: Unicode, whatever code page the desktop has.
            QPainter painter(&m_picture);
            painter.setPen(CurrentColor);
            QFont drawFont = font;
            // Points become device pixels at the screen's dpi: 11 pt at 96 dpi and ratio 1 gives
            // lround(14.67) = 15 px, at least 1.
            drawFont.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * Ratio() * logicalDpiY() / 72.0))));
            painter.setFont(drawFont);
            const QPointF at = ToDevice(TextEdit->geometry().topLeft());
            // The text is laid out from the box's top-left to the picture's right and bottom
            // edges.
            painter.drawText(QRectF(at, QSizeF(m_picture.width() - at.x(), m_picture.height() - at.y())),
                             Qt::AlignLeft | Qt::AlignTop, TextEdit->text());
            TextEdit->hide();
            TextEdit->clear();
        } else {
            QPainter painter(&m_picture);
            painter.setPen(QPen(CurrentColor, 1));
            painter.setBrush(Qt::NoBrush);
            const QRectF box = QRectF(StrokeStart, end).normalized();
            if (AnnotationTool == QStringLiteral("添加箭头"))
                Arrow(painter, StrokeStart.x(), StrokeStart.y(), end.x(), end.y(), 10, CurrentColor);
            else if (AnnotationTool == QStringLiteral("添加矩形"))
                painter.drawRect(box);
            else if (AnnotationTool == QStringLiteral("添加椎圆"))
                painter.drawEllipse(box);
        }
        CommitStep();
    }
    // A left release switches to move mode with Anchor at the selection's top-left, the base that
    // Form_MouseMove offsets when dragging.
    if (Button == Qt::LeftButton) {
        SelectionMode = QStringLiteral("move");
        Anchor = Selection.topLeft();
        PlaceToolbar();
    } else if (!RightCancel) {
        close();
    }
    update();
}

void ScreenCapture::CommitStep() {
    Drawing = false;
    // The recorded area is the selection's pixels widened by one on each side, so strokes on the
    // frame's edges are included.
    History.Commit(m_picture, SelectionPixels().adjusted(-1, -1, 1, 1));
    update();
}

// Copying happens only for a press that fell inside the half-open PressRect, and only in move
// mode.
void ScreenCapture::Form_DblClick() {
    if (!PressRect.contains(PressPoint.toPoint()) || PressPoint.x() >= PressRect.right() ||
        PressPoint.y() >= PressRect.bottom() || SelectionMode != QStringLiteral("move"))
        return;
    CopyAndLeave();
}

void ScreenCapture::MDown(double, double) {}

// Each barb point lies back from the tip along the shaft, L/len of its length, plus or minus half
// the perpendicular. For tail (0,0), tip (100,0) and L 10: len 100 and (dx,dy) = (-100,0), so p1 =
// (90,5) and p2 = (90,-5).
void ScreenCapture::Arrow(QPainter& Target, double X0, double Y0, double X1, double Y1, double HeadLength,
                          const QColor& Colour, QPointF* P1, QPointF* P2) {
    const double len = std::sqrt((X1 - X0) * (X1 - X0) + (Y1 - Y0) * (Y1 - Y0));
    // A zero-length arrow draws nothing and leaves P1 and P2 untouched.
    if (len <= 1E-10)
        return;
    const double dx = X0 - X1, dy = Y0 - Y1, L = HeadLength;
    const QPointF p1(X1 + L * (dx + dy / 2) / len, Y1 + L * (dy - dx / 2) / len);
    const QPointF p2(X1 + L * (dx - dy / 2) / len, Y1 + L * (dy + dx / 2) / len);
    if (P1)
        *P1 = p1;
    if (P2)
        *P2 = p2;
    // Saving and restoring keeps the caller's pen for later drawing.
    Target.save();
    Target.setPen(QPen(Colour, 1));
    const QPointF tip(X1, Y1);
    Target.drawLine(p1, tip);
    Target.drawLine(p2, tip);
    Target.drawLine(QPointF(X0, Y0), tip);
    Target.restore();
}

} // namespace qv
