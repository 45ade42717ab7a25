#pragma once
// The page area of a document window: shows the document's active page fitted into the
// widget, selects shapes by click and by rubber band, and serves the document's
// GetUserClick/GetUserArea requests by waiting for the mouse.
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

    // What a click at a page point does: the front-most shape there becomes the selection
    // (with `shift`, it is added or taken away); a click on nothing clears it.
    void clickAt(const QPointF& pageMm, bool shift);
    // What a rubber band does: the top-level shapes lying wholly inside it become the
    // selection (with `shift`, they are added).
    void selectInBand(const QRectF& bandMm, bool shift);
    // The front-most top-level shape of the active page under a page point, or null.
    Shape shapeAt(const QPointF& pageMm) const;

    // Waits for the user's click or dragged area, for at most the request's time-out
    // (0: no limit). Esc cancels; closing the view cancels. Coordinates in page mm.
    // One request at a time: a second one while the first waits is answered cancelled.
    UserInputAnswer waitForUser(const UserInputRequest& request);
    bool isWaitingForUser() const { return m_wait != nullptr; }

    // How many times the page picture was drawn (tests of the redraw rules).
    int renderCount() const { return m_renderCount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Wait;
    void documentEvent(const DocumentEvent& event);
    void invalidate(bool now);
    void renderCache();
    bool optimizing() const;
    QSizeF pageSizeMm() const;

    Document m_document;
    int m_listener = 0;
    QImage m_cache;
    bool m_stale = true;
    int m_renderCount = 0;

    // Mouse: the press point and the band while dragging.
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    QPointF m_currentPos;

    Wait* m_wait = nullptr;
};

} // namespace qv::draw
