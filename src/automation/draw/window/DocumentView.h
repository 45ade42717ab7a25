#pragma once
// The page area of a document window: shows the document's active page at any zoom
// (fitted into the widget until the user zooms or pans), selects shapes by click, by
// rubber band and by Tab, moves the selection by dragging it and by the arrow keys (each
// move one undo step), and serves the document's GetUserClick/GetUserArea requests by
// waiting for the mouse.
//
// Zoom: Ctrl+wheel about the pointer; the wheel scrolls (Shift+wheel sideways); a
// middle-button drag pans. The page picture is drawn for the visible area only and kept
// until the document or the view changes.
//
// It redraws from the document's change events, except while the application's
// Optimization is on (then only a Refresh, or Optimization going off, redraws) and while
// its EventsEnabled is off (then it only follows Refresh).
#include "automation/draw/Document.h"
#include "automation/draw/UserInput.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QWidget>

class QEventLoop;

namespace qv::draw {

class DocumentView : public QWidget {
    Q_OBJECT
public:
    explicit DocumentView(const Document& document, QWidget* parent = nullptr);
    ~DocumentView() override;

    const Document& document() const { return m_document; }

    // Page millimetres (y up) → widget pixels, for the active page at the present size.
    QTransform pageToWidget() const;
    QPointF widgetToPage(const QPointF& widgetPos) const;

    // The view: pixels a millimetre and the page point (mm, y up) at the widget's centre.
    double zoom() const;
    QPointF centreMm() const;
    bool fitsPage() const { return m_fit; }
    void setView(double pixelsPerMm, const QPointF& centreMm);
    // Zooms by a factor keeping the page point under `anchor` (widget pixels) in place;
    // without an anchor about the centre. The zoom stays between 1 % and 100,000 %.
    void zoomBy(double factor, const QPointF& anchor = QPointF(-1, -1));
    void fitPage();
    // Fits the selection's box; nothing selected fits the page.
    void fitSelection();
    // 100 %: a millimetre of the page is a millimetre of the screen.
    void actualSize();
    void panBy(double dxPixels, double dyPixels);
    // Pixels a millimetre at 100 %.
    double actualPixelsPerMm() const;

    // Moves the selection by (dx, dy) millimetres as one undo step.
    void moveSelection(double dxMm, double dyMm);
    // Tab through the top-level shapes of the active page, front to back (back with
    // `backwards`); the one after the selected one becomes the selection.
    void selectNextShape(bool backwards);
    // Every top-level shape of the active page's visible layers becomes the selection.
    void selectAll();

    // What a click at a page point does: the front-most shape there becomes the selection
    // (with `shift`, it is added or taken away); a click on nothing clears it.
    void clickAt(const QPointF& pageMm, bool shift);
    // What a rubber band does: the top-level shapes lying wholly inside it become the
    // selection (with `shift`, they are added).
    void selectInBand(const QRectF& bandMm, bool shift);
    // The front-most top-level shape of the active page under a page point, or null.
    Shape shapeAt(const QPointF& pageMm) const;

    // Waits for the user's click or dragged area, for at most the request's time-out
    // (0: no limit). Esc cancels; so do closing the document, taking the view away (its
    // tab closed, even while its deletion is held) and closing the window of the command
    // that asked. Coordinates in page mm.
    // One request at a time: a second one while the first waits is answered cancelled.
    UserInputAnswer waitForUser(const UserInputRequest& request);
    bool isWaitingForUser() const { return m_wait != nullptr; }

    // How many times the page picture was drawn (tests of the redraw rules).
    int renderCount() const { return m_renderCount; }

signals:
    // The pointer moved over the view (page millimetres, y up).
    void pointerMoved(const QPointF& pageMm);
    // Zoom or scroll position changed.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Wait;
    void documentEvent(const DocumentEvent& event);
    void invalidate(bool now);
    void renderCache();
    bool optimizing() const;
    QSizeF pageSizeMm() const;
    void leaveFit();
    bool pressOnSelection(const QPointF& pageMm) const;

    Document m_document;
    int m_listener = 0;
    QImage m_cache;
    bool m_stale = true;
    int m_renderCount = 0;

    // Mouse: the press point and the band (or the moved selection) while dragging.
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_moving = false;  // the press was on the selection: a drag moves it
    bool m_panning = false; // middle button
    QPointF m_pressPos;
    QPointF m_currentPos;

    // View: fitted to the page, or a zoom and a centre of the user's.
    bool m_fit = true;
    double m_zoom = 1;
    QPointF m_centre;

    Wait* m_wait = nullptr;
};

} // namespace qv::draw
