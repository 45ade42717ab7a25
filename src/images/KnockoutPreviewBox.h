#pragma once
// The cut-out editor's preview box (ImagePreview) and the figures laid over it
// (PenCircle, CalcLine, CropArea, SelectRect).
//
// The box keeps a picture of its own (Canvas) that the redraw paints and that the box
// shows when it is repainted; colour picking reads that picture. Its mouse and key
// events come out as signals in preview pixels for the window's handlers; input methods
// are off on it, so that letters arrive as keys while a Chinese input method is active.
// It takes drops of files and picture addresses (KnockoutDrops.h).
#include "images/KnockoutDrops.h"

#include <QColor>
#include <QImage>
#include <QLine>
#include <QWidget>

namespace qv {

class KnockoutPreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit KnockoutPreviewBox(QWidget* parent = nullptr);

    // The picture the box shows, the box's size once bound.
    QImage Canvas;
    // Makes Canvas anew at the box's current size, cleared to white.
    void BindCanvas();

    // The colour of the box at (x, y) as a window colour (0x00BBGGRR); -1 outside.
    qint32 PointColor(int x, int y) const;

signals:
    // Buttons and modifiers are Qt's; x and y preview pixels.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, float x, float y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void DblClick();
    void KeyDown(int key, Qt::KeyboardModifiers shift, bool autoRepeat);
    void KeyUp(int key, Qt::KeyboardModifiers shift);
    void LostFocus();
    // A drop of files or of a picture address, read as it arrived.
    void Dropped(const qv::KnockoutDrop& drop);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// One figure over the preview: a circle or rectangle filling its own geometry, or a
// line between two points of the preview. It lets the mouse through.
class KnockoutOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Figure { Circle, Rectangle, Line };
    KnockoutOverlay(Figure figure, QWidget* preview);

    Figure Shape() const { return m_figure; }
    // Border colour, dotted or solid, 1 pixel.
    QColor BorderColor = QColor(0, 0, 0);
    bool Dotted = true;
    // Drawn inverted: the pixels under the border show in their opposite colour, so the
    // figure stays visible on any picture (the border colour is then not used).
    bool Inverted = false;

    void SetBorderColor(const QColor& color);
    // A line's two ends, preview pixels; the figure's geometry follows them.
    void SetLine(QPoint from, QPoint to);
    QLine Line() const { return m_line; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Figure m_figure;
    QLine m_line;
};

} // namespace qv
