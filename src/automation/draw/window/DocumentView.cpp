/*
 * Draws the document's active page into a cached image and turns mouse, wheel and key input into
 * view changes, selection changes and moves. The view is either fitted, with zoom and centre
 * recomputed from the widget and page size on each call, or a stored zoom and centre, and every
 * page↔widget mapping goes through pageToWidget. Document events mark the cache stale and schedule
 * repaints. paintEvent rebuilds the cache when there is none, or when it is stale and optimisation
 * is off, then draws the selection handles and drag feedback over it. waitForUser runs a nested
 * event loop while m_wait is set, and the mouse and key handlers then answer the request instead
 * of editing the selection.
 */
#include "automation/draw/window/DocumentView.h"

#include "automation/draw/Application.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/render/ShapeRenderer.h"
#include "automation/draw/window/PlainPageRenderer.h"
#include "platform/WaitingWindows.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace qv::draw {

namespace {
// Unit code compared with Document::Unit() and passed to ToUnits/FromUnits to convert between the
// document's units and the view's page millimetres.
constexpr int Millimetres = 3;
// Empty pixels kept on each side of the widget when the page or the selection is fitted.
constexpr int MarginPx = 16;
// A press that moves less than this is a click, not a drag.
constexpr double DragThresholdPx = 3;
// Shapes whose Type() equals this are skipped by hit testing, Tab, the rubber band and select-all.
constexpr int TypeGuideline = 9;
// Zoom limits as shares of the actual size.
constexpr double MinZoom = 0.01, MaxZoom = 1000;
// Arrow keys move the selection this far (Shift ten times as far).
constexpr double NudgeMm = 1;

// Packs the modifiers into the bit mask stored in UserInputAnswer::shift: Shift 1, Ctrl 2, Alt 4,
// so Shift+Alt gives 5.
int shiftState(Qt::KeyboardModifiers m) {
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

// Runs f, swallows any std::exception and returns whether f finished; nested around each shape
// inside the loops, so a shape that throws is skipped and the rest are still visited.
template <class F>
bool tryRun(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
} // namespace

// The state of one waitForUser call; it lives on that call's stack, and m_wait points at it only
// while the call runs.
struct DocumentView::Wait {
    UserInputRequest request;
    UserInputAnswer answer;
    QEventLoop* loop = nullptr;
    // Records the outcome (0 answered, 1 cancelled, 2 timed out, as the callers use it) and leaves
    // the nested loop; loop is null-checked, so this may run before a loop is attached.
    void finish(int status) {
        answer.status = status;
        if (loop)
            loop->quit();
    }
};

DocumentView::DocumentView(const Document& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("DocumentView"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(120, 120);
    // The listener may fire after this widget is gone; the QPointer turns such calls into no-ops.
    QPointer<DocumentView> self(this);
    m_listener = m_document.AddListener([self](const DocumentEvent& e) {
        if (self)
            self->documentEvent(e);
    });
}

DocumentView::~DocumentView() {
    // A pending waitForUser is answered cancelled so that its nested loop returns.
    if (m_wait)
        m_wait->finish(1);
    // Under tryRun because the document may already be closed, in which case removing the listener
    // can throw.
    tryRun([&] { m_document.RemoveListener(m_listener); });
}

// Reports false when the application cannot be asked.
bool DocumentView::optimizing() const {
    bool on = false;
    tryRun([&] { on = m_document.Application().Optimization(); });
    return on;
}

void DocumentView::documentEvent(const DocumentEvent& event) {
    if (event.kind == DocumentEvent::Closed) {
        // The pick has nothing left to be made in; the view itself may outlive the
        // document for a while (its deletion waits for every handler to return).
        if (m_wait) {
            // Clears the press, so no drag state carries into later input.
            m_pressed = m_dragging = false;
            m_wait->finish(1);
        }
        // Only queued; when it runs, renderCache finds the document not alive and draws the grey
        // background alone.
        invalidate(false);
        return;
    }
    if (event.kind == DocumentEvent::Refresh) {
        // Refresh repaints at once when visible, whatever EventsEnabled and Optimization say.
        invalidate(true);
        return;
    }
    // Events count as enabled when the application cannot be asked.
    bool events = true;
    tryRun([&] { events = m_document.Application().EventsEnabled(); });
    // Marked stale even when no repaint is queued, so the next paint from any cause redraws the
    // page.
    m_stale = true;
    if (events && !optimizing())
        update();
}

// With now set and the widget visible, it paints synchronously; otherwise update() queues a paint
// event.
void DocumentView::invalidate(bool now) {
    m_stale = true;
    if (now && isVisible())
        repaint();
    else
        update();
}

QSizeF DocumentView::pageSizeMm() const {
    // A4 portrait in millimetres is the fallback when the active page cannot be read.
    QSizeF size(210, 297);
    tryRun([&] {
        const Page page = m_document.ActivePage();
        const double w = page.SizeWidth(), h = page.SizeHeight();
        // Page sizes come in the document's units and are converted only when those differ from
        // the view's millimetres.
        if (m_document.Unit() == Millimetres)
            size = QSizeF(w, h);
        else
            size = QSizeF(m_document.ToUnits(w, Millimetres), m_document.ToUnits(h, Millimetres));
    });
    return size;
}

// Fitted, the zoom follows the widget size: a 500×700 widget leaves 468×668 pixels, and a 210×297
// mm page gives min(2.229, 2.249), about 2.229 pixels a millimetre.
double DocumentView::zoom() const {
    if (!m_fit)
        return m_zoom;
    const QSizeF page = pageSizeMm();
    const double availW = qMax(1, width() - 2 * MarginPx);
    const double availH = qMax(1, height() - 2 * MarginPx);
    // A page with no area falls back to 1 pixel a millimetre.
    return page.width() > 0 && page.height() > 0 ? qMin(availW / page.width(), availH / page.height()) : 1.0;
}

QPointF DocumentView::centreMm() const {
    if (!m_fit)
        return m_centre;
    const QSizeF page = pageSizeMm();
    return QPointF(page.width() / 2, page.height() / 2);
}

// Worked example: scale 2, centre (105, 148.5) mm and a 400×600 widget give offsets (−10, 597), so
// the centre maps to (200, 300) and a point 10 mm higher maps 20 pixels higher.
QTransform DocumentView::pageToWidget() const {
    const double scale = zoom();
    const QPointF c = centreMm();
    // y grows upwards on the page and downwards on the screen.
    return QTransform(scale, 0, 0, -scale, width() / 2.0 - c.x() * scale, height() / 2.0 + c.y() * scale);
}

void DocumentView::setView(double pixelsPerMm, const QPointF& centre) {
    // Clamped to 1 %…100,000 % of actual size; at 96 dpi (3.78 px/mm) that is about 0.038…3780
    // pixels a millimetre.
    const double z = qBound(MinZoom * actualPixelsPerMm(), pixelsPerMm, MaxZoom * actualPixelsPerMm());
    // An unchanged, non-fitted view returns early, so viewChanged is emitted only for real
    // changes; a fitted view always leaves fit here.
    if (!m_fit && qFuzzyCompare(z, m_zoom) && centre == m_centre)
        return;
    m_fit = false;
    m_zoom = z;
    m_centre = centre;
    m_stale = true;
    update();
    emit viewChanged();
}

// Freezes the fitted zoom and centre as stored values, so relative zooms and pans start from what
// is on screen; it must run before m_zoom or m_centre is read.
void DocumentView::leaveFit() {
    if (m_fit) {
        m_zoom = zoom();
        m_centre = centreMm();
        m_fit = false;
    }
}

void DocumentView::zoomBy(double factor, const QPointF& anchor) {
    leaveFit();
    // A negative x marks the default anchor, which is the widget centre.
    const QPointF at = anchor.x() < 0 ? QPointF(width() / 2.0, height() / 2.0) : anchor;
    // Solving widget = half-size + (page − centre)·z for the centre (with y flipped) gives the
    // centre computed below.
    const QPointF fixed = widgetToPage(at);
    // Clamped here as well, so the centre is derived with the same zoom that setView keeps.
    const double z = qBound(MinZoom * actualPixelsPerMm(), m_zoom * factor, MaxZoom * actualPixelsPerMm());
    // The page point under the anchor stays under it.
    const QPointF centre(fixed.x() - (at.x() - width() / 2.0) / z, fixed.y() + (at.y() - height() / 2.0) / z);
    setView(z, centre);
}

void DocumentView::fitPage() {
    // Already fitted: no redraw and no signal.
    if (m_fit)
        return;
    m_fit = true;
    m_stale = true;
    update();
    emit viewChanged();
}

void DocumentView::fitSelection() {
    QRectF box;
    tryRun([&] {
        // box stays null until the first shape; a shape whose box throws ends the loop, keeping
        // the boxes gathered so far.
        for (const Shape& s : m_document.SelectionRange().items())
            box = box.isNull() ? PlainPageRenderer::boxMm(s) : box.united(PlainPageRenderer::boxMm(s));
    });
    if (box.isNull())
        return fitPage();
    // A box with no width or height, such as a straight line, is widened to 1 mm so the division
    // stays finite.
    const double w = qMax(box.width(), 1.0), h = qMax(box.height(), 1.0);
    const double availW = qMax(1, width() - 2 * MarginPx), availH = qMax(1, height() - 2 * MarginPx);
    setView(qMin(availW / w, availH / h), box.center());
}

// Logical DPI over 25.4 mm an inch, e.g. 96 dpi gives 3.78 pixels a millimetre; the qMax keeps it
// above zero.
double DocumentView::actualPixelsPerMm() const { return qMax(1, logicalDpiX()) / 25.4; }

void DocumentView::actualSize() {
    leaveFit();
    // The centre stays where it is; only the zoom changes.
    setView(actualPixelsPerMm(), m_centre);
}

void DocumentView::panBy(double dx, double dy) {
    leaveFit();
    // Pixels become millimetres at the present zoom; x is subtracted and y added because page y
    // grows upwards, so the page follows the pointer: dragging 60 pixels down at 2 px/mm raises
    // the centre by 30 mm.
    setView(m_zoom, QPointF(m_centre.x() - dx / m_zoom, m_centre.y() + dy / m_zoom));
}

void DocumentView::moveSelection(double dxMm, double dyMm) {
    tryRun([&] {
        const ShapeRange selected = m_document.SelectionRange();
        // Nothing selected, or a zero offset, adds no undo step.
        if (selected.Count() == 0 || (dxMm == 0 && dyMm == 0))
            return;
        // Begin and End bracket the move as one undo step; the inner tryRun makes sure
        // EndCommandGroup still runs when Move throws.
        m_document.BeginCommandGroup(QStringLiteral("移动"));
        tryRun([&] {
            // Millimetres are converted to the document's units before Move.
            selected.Move(m_document.FromUnits(dxMm, Millimetres), m_document.FromUnits(dyMm, Millimetres));
        });
        m_document.EndCommandGroup();
    });
}

void DocumentView::selectNextShape(bool backwards) {
    tryRun([&] {
        QList<Shape> candidates;
        const Shapes shapes = m_document.ActivePage().Shapes();
        // Shapes are indexed from 1.
        for (int i = 1; i <= shapes.Count(); ++i) {
            const Shape s = shapes.Item(i);
            tryRun([&] {
                // Candidates are shapes on visible, non-grid layers that are not of type
                // TypeGuideline, the same filter that shapeAt uses.
                if (s.Type() != TypeGuideline && s.Layer().Visible() && !s.Layer().IsGridLayer())
                    candidates << s;
            });
        }
        if (candidates.isEmpty())
            return;
        const ShapeRange selected = m_document.SelectionRange();
        int at = -1;
        // Forward starts from the last selected shape and backwards from the first; a selected
        // shape that is not a candidate gives −1.
        if (selected.Count() > 0)
            at = candidates.indexOf(backwards ? selected.Item(1) : selected.Item(selected.Count()));
        const int n = int(candidates.size());
        // Wraps around: with 4 candidates and the selection at index 2, forward gives 3 and
        // backwards (2+3)%4 = 1; with no match, forward starts at 0 and backwards at the last.
        const int next = at < 0 ? (backwards ? n - 1 : 0) : (at + (backwards ? n - 1 : 1)) % n;
        candidates[next].CreateSelection();
    });
    // Outside tryRun, so the handles are repainted even when selecting fails.
    update();
}

void DocumentView::selectAll() {
    tryRun([&] {
        ShapeRange all;
        const Shapes shapes = m_document.ActivePage().Shapes();
        for (int i = 1; i <= shapes.Count(); ++i) {
            const Shape s = shapes.Item(i);
            tryRun([&] {
                if (s.Type() != TypeGuideline && s.Layer().Visible() && !s.Layer().IsGridLayer())
                    all.Add(s);
            });
        }
        // When nothing qualifies, the selection is left as it was.
        if (all.Count() > 0)
            all.CreateSelection();
    });
    update();
}

bool DocumentView::pressOnSelection(const QPointF& pageMm) const {
    bool on = false;
    tryRun([&] {
        // Three widget pixels of slack expressed in millimetres: at 3 px/mm that is 1 mm; the 1e-9
        // floor keeps the division finite.
        const double slack = 3 / qMax(1e-9, zoom());
        for (const Shape& s : m_document.SelectionRange().items())
            if (PlainPageRenderer::boxMm(s).adjusted(-slack, -slack, slack, slack).contains(pageMm))
                on = true;
    });
    return on;
}

QPointF DocumentView::widgetToPage(const QPointF& widgetPos) const {
    return pageToWidget().inverted().map(widgetPos);
}

Shape DocumentView::shapeAt(const QPointF& pageMm) const {
    Shape hit;
    tryRun([&] {
        // IsOnShape takes document units, while boxMm and pageMm are in millimetres.
        const double x = m_document.FromUnits(pageMm.x(), Millimetres);
        const double y = m_document.FromUnits(pageMm.y(), Millimetres);
        // A few pixels of slack around thin shapes, in page millimetres.
        const double slack = 3 / qMax(1e-9, pageToWidget().m11());
        const Shapes shapes = m_document.ActivePage().Shapes();
        const int count = shapes.Count();
        // Stops at the first hit in the page's item order.
        for (int i = 1; i <= count && hit.IsNull(); ++i) {
            const Shape s = shapes.Item(i);
            tryRun([&] {
                if (s.Type() == TypeGuideline || !s.Layer().Visible() || s.Layer().IsGridLayer())
                    return;
                // The cheap box test runs first, so IsOnShape is asked only near the shape.
                if (!PlainPageRenderer::boxMm(s).adjusted(-slack, -slack, slack, slack).contains(pageMm))
                    return;
                // Any non-zero IsOnShape result counts as a hit.
                if (s.IsOnShape(x, y) != 0)
                    hit = s;
            });
        }
    });
    return hit;
}

void DocumentView::clickAt(const QPointF& pageMm, bool shift) {
    Shape hit = shapeAt(pageMm);
    // On empty page, a plain click clears the selection and a Shift click keeps it.
    if (hit.IsNull()) {
        if (!shift)
            m_document.ClearSelection();
        return;
    }
    if (!shift)
        hit.CreateSelection();
    else if (hit.Selected())
        hit.RemoveFromSelection();
    else
        hit.AddToSelection();
}

void DocumentView::selectInBand(const QRectF& bandMm, bool shift) {
    // Normalised, so a band dragged up or to the left still contains shapes.
    const QRectF band = bandMm.normalized();
    ShapeRange inside;
    tryRun([&] {
        const Shapes shapes = m_document.ActivePage().Shapes();
        const int count = shapes.Count();
        for (int i = 1; i <= count; ++i) {
            const Shape s = shapes.Item(i);
            tryRun([&] {
                if (s.Type() == TypeGuideline || !s.Layer().Visible() || s.Layer().IsGridLayer())
                    return;
                // A shape counts only when its whole box lies in the band, not when it merely
                // crosses it.
                if (band.contains(PlainPageRenderer::boxMm(s)))
                    inside.Add(s);
            });
        }
    });
    // With Shift and nothing inside, the selection stays unchanged.
    if (shift)
        inside.AddToSelection();
    else if (inside.Count() > 0)
        inside.CreateSelection();
    else
        m_document.ClearSelection();
}

UserInputAnswer DocumentView::waitForUser(const UserInputRequest& request) {
    // A second request while one waits is answered cancelled at once, leaving the first untouched.
    if (m_wait) {
        UserInputAnswer busy;
        busy.status = 1;
        return busy;
    }
    Wait wait;
    wait.request = request;
    QEventLoop loop;
    wait.loop = &loop;
    m_wait = &wait;
    // A press begun before the request must not finish as a drag or click inside it.
    m_pressed = m_dragging = false;
    setCursor(Qt::CrossCursor);
    setFocus(Qt::OtherFocusReason);

    QTimer timer;
    timer.setSingleShot(true);
    // A time-out of zero or less waits without limit; the milliseconds are capped at INT_MAX, the
    // largest value QTimer::start takes.
    if (request.timeoutSeconds > 0) {
        connect(&timer, &QTimer::timeout, &loop, [&wait] { wait.finish(2); });
        timer.start(int(qMin(request.timeoutSeconds * 1000.0, 2147483647.0)));
    }
    // The view may be deleted while the nested loop runs, so afterwards the members are touched
    // only if self still points at it.
    QPointer<DocumentView> self(this);
    // Closing the window whose command asked, or this view's window, or taking this view
    // away (its document's tab closed) cancels the click.
    const platform::WaitScope scope([&wait] { wait.finish(1); }, this);
    // If the scope already reports cancellation, the loop is never entered.
    if (scope.Cancelled())
        wait.answer.status = 1;
    else
        loop.exec(QEventLoop::DialogExec);
    if (self) {
        m_wait = nullptr;
        m_pressed = m_dragging = false;
        unsetCursor();
        update();
    }
    // Copied out before the stack Wait goes away.
    UserInputAnswer answer = wait.answer;
    // Any status other than 0 returns zeroed coordinates and modifiers, so a cancelled or
    // timed-out answer carries nothing from a partial press.
    if (answer.status != 0)
        answer = UserInputAnswer{answer.status, 0, 0, 0, 0, 0};
    return answer;
}

void DocumentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new size changes the fitted zoom and the visible area, so the cache goes stale and the
    // scroll bars are told.
    m_stale = true;
    emit viewChanged();
}

void DocumentView::renderCache() {
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels so the picture stays sharp on high-density screens.
    QImage image(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // The grey shows where there is no page.
    image.fill(QColor(160, 160, 160));
    QPainter painter(&image);
    tryRun([&] {
        if (!m_document.IsAlive())
            return;
        const QTransform toWidget = pageToWidget();
        // Only the page area inside the widget is passed on, so the renderer can skip shapes
        // outside it.
        const QRectF visibleMm = toWidget.inverted().mapRect(QRectF(rect()));
        RenderOptions options;
        options.guides = true;
        options.visibleMm = visibleMm;
        ShapeRenderer(toWidget).paintPage(painter, m_document.ActivePage(), options);
    });
    // The painter must end before the image is copied into m_cache.
    painter.end();
    m_cache = image;
    m_stale = false;
    ++m_renderCount;
}

void DocumentView::paintEvent(QPaintEvent*) {
    // While a command runs with optimisation on, the last picture stands.
    if (m_cache.isNull() || (m_stale && !optimizing()))
        renderCache();
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_cache);

    const QTransform toWidget = pageToWidget();
    tryRun([&] {
        if (!m_document.IsAlive())
            return;
        const ShapeRange selected = m_document.SelectionRange();
        painter.setPen(QPen(Qt::black, 0));
        for (const Shape& s : selected.items()) {
            tryRun([&] {
                const QRectF box = toWidget.mapRect(PlainPageRenderer::boxMm(s));
                // Eight handles per selected shape, the four corners and four edge midpoints of
                // its box, each drawn as a 6×6-pixel square.
                const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(),
                                           QPointF(box.center().x(), box.top()),
                                           QPointF(box.center().x(), box.bottom()),
                                           QPointF(box.left(), box.center().y()),
                                           QPointF(box.right(), box.center().y())};
                for (const QPointF& c : corners)
                    painter.fillRect(QRectF(c - QPointF(3, 3), QSizeF(6, 6)), Qt::black);
            });
        }
    });
    if (m_dragging && m_moving) {
        // Where the selection goes: its boxes at the pointer's offset.
        const QPointF offset = m_currentPos - m_pressPos;
        painter.setPen(QPen(Qt::blue, 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        tryRun([&] {
            for (const Shape& s : m_document.SelectionRange().items())
                painter.drawRect(toWidget.mapRect(PlainPageRenderer::boxMm(s)).translated(offset));
        });
    } else if (m_dragging) {
        // Otherwise the drag is a rubber band from the press point to the pointer, in widget
        // pixels.
        painter.setPen(QPen(Qt::blue, 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(m_pressPos, m_currentPos).normalized());
    }
}

void DocumentView::mousePressEvent(QMouseEvent* event) {
    // While a request waits, a middle press does not pan; it fails the left-button check and goes
    // to QWidget.
    if (event->button() == Qt::MiddleButton && !m_wait) {
        m_panning = true;
        m_currentPos = event->position();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = m_currentPos = event->position();
    m_moving = false;
    // During a wait the press selects nothing.
    if (!m_wait) {
        // A press on a shape that is not selected selects it, so that one drag moves it.
        const QPointF at = widgetToPage(m_pressPos);
        const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
        if (!shift && !pressOnSelection(at)) {
            const Shape hit = shapeAt(at);
            if (!hit.IsNull())
                tryRun([&] { hit.CreateSelection(); });
        }
        // Decided after the press may have selected a shape, so pressing an unselected shape and
        // dragging moves it in one gesture; with Shift held it never moves.
        m_moving = !shift && pressOnSelection(at);
        update();
    }
    // A click request is answered on the press, in page millimetres; clearing m_pressed makes the
    // release do nothing.
    if (m_wait && m_wait->request.kind == UserInputRequest::Click) {
        const QPointF p = widgetToPage(event->position());
        m_wait->answer.x1 = p.x();
        m_wait->answer.y1 = p.y();
        m_wait->answer.shift = shiftState(event->modifiers());
        m_pressed = false;
        m_wait->finish(0);
    }
}

void DocumentView::mouseMoveEvent(QMouseEvent* event) {
    // Emitted on every move, whether pressed, dragging or panning.
    emit pointerMoved(widgetToPage(event->position()));
    if (m_panning) {
        const QPointF d = event->position() - m_currentPos;
        m_currentPos = event->position();
        panBy(d.x(), d.y());
        return;
    }
    if (!m_pressed)
        return;
    m_currentPos = event->position();
    // Manhattan distance: a move of (2, 1) pixels counts as 3 and starts a drag.
    if (!m_dragging && (m_currentPos - m_pressPos).manhattanLength() >= DragThresholdPx)
        m_dragging = true;
    if (m_dragging)
        update();
}

void DocumentView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && m_panning) {
        m_panning = false;
        unsetCursor();
        return;
    }
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_currentPos = event->position();
    // Recomputed with the release point, since the pointer may cross the threshold with no move
    // event in between.
    const bool dragged = m_dragging || (m_currentPos - m_pressPos).manhattanLength() >= DragThresholdPx;
    m_pressed = m_dragging = false;
    const QPointF a = widgetToPage(m_pressPos);
    const QPointF b = widgetToPage(m_currentPos);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // During a wait the release never edits the selection; only an Area request is answered.
    if (m_wait) {
        if (m_wait->request.kind == UserInputRequest::Area) {
            // A click without a drag is an empty area, which callers may take as "done".
            m_wait->answer.x1 = a.x();
            m_wait->answer.y1 = a.y();
            m_wait->answer.x2 = dragged ? b.x() : a.x();
            m_wait->answer.y2 = dragged ? b.y() : a.y();
            m_wait->answer.shift = shiftState(event->modifiers());
            m_wait->finish(0);
        }
        update();
        return;
    }
    const bool moving = m_moving;
    m_moving = false;
    tryRun([&] {
        // b − a is in page millimetres with y up, so dragging upward moves the selection up.
        if (dragged && moving)
            moveSelection(b.x() - a.x(), b.y() - a.y());
        else if (dragged)
            selectInBand(QRectF(a, b), shift);
        else
            clickAt(a, shift);
    });
    update();
}

void DocumentView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_wait) {
        m_pressed = m_dragging = false;
        m_wait->finish(1);
        return;
    }
    if (!m_wait) {
        // Shift multiplies the nudge by ten: 1 mm or 10 mm.
        const double step = event->modifiers().testFlag(Qt::ShiftModifier) ? 10 * NudgeMm : NudgeMm;
        switch (event->key()) {
        case Qt::Key_Escape: tryRun([&] { m_document.ClearSelection(); }); update(); return;
        case Qt::Key_Left: moveSelection(-step, 0); return;
        case Qt::Key_Right: moveSelection(step, 0); return;
        // Up is +y because page y grows upwards.
        case Qt::Key_Up: moveSelection(0, step); return;
        case Qt::Key_Down: moveSelection(0, -step); return;
        default: break;
        }
    }
    // Keys not handled above, and during a wait every key but Esc, go on to QWidget.
    QWidget::keyPressEvent(event);
}

bool DocumentView::event(QEvent* event) {
    // Tab steps through the shapes here instead of moving the focus on.
    if (event->type() == QEvent::KeyPress && !m_wait) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Backtab, or Tab with Shift held, steps backwards.
            selectNextShape(key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::event(event);
}

void DocumentView::wheelEvent(QWheelEvent* event) {
    const QPoint steps = event->angleDelta();
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        // One wheel notch is 120 units of angleDelta and zooms by 1.25; two notches give 1.5625,
        // one notch back gives 0.8.
        if (steps.y() != 0)
            zoomBy(std::pow(1.25, steps.y() / 120.0), event->position());
    } else if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        // Shift turns the vertical wheel into horizontal scrolling at half a pixel per unit, so
        // one notch moves 60 pixels.
        panBy(steps.y() / 2.0, 0);
    } else {
        // A plain wheel scrolls both ways; a forward turn (positive y) moves the view up the page.
        panBy(steps.x() / 2.0, steps.y() / 2.0);
    }
    event->accept();
}

} // namespace qv::draw
