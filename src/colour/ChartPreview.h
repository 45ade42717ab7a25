#pragma once
// The chart window's square preview: a persistent picture (what DrawChart drew stays
// until it is drawn again), the point of the last left-button release, clicks, and in
// picture mode a file drag of what the window exports (copy only).
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <functional>

class QMimeData;

namespace qv {

class ChartPreview : public QWidget {
    Q_OBJECT
  public:
    explicit ChartPreview(int side, QWidget *parent = nullptr);

    // The persistent picture, side × side.
    QImage &Picture() { return m_picture; }
    const QImage &Picture() const { return m_picture; }
    // Clears the picture to white.
    void Clear();

    // Whether pressing and moving the left button starts a drag (picture mode).
    void SetDraggable(bool on) { m_draggable = on; }
    bool Draggable() const { return m_draggable; }

    // The owner's handlers: a left release (preview pixels), a click, and the data of a
    // drag about to start (null: no drag).
    std::function<void(QPointF)> Released;
    std::function<void()> Clicked;
    std::function<QMimeData *()> StartDrag;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    QImage m_picture;
    bool m_draggable = false;
    bool m_pressed = false;
    QPoint m_pressAt;
};

} // namespace qv
