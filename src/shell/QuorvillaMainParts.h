/*
 * Three widget types expose public callback fields that the main window fills after construction;
 * until then their events are dropped. QVIcon keeps its own index to pass back, IconStrip adds
 * release and resize events, and InfoStrip carries the text it paints.
 */
#pragma once
// The strips and icons of the main window: thin widgets that pass their mouse events
// to the window's own handlers.
#include <QLabel>
#include <QWidget>
#include <functional>

namespace qv {

class QVIcon : public QLabel {
public:
    QVIcon(int index, QWidget* parent);
    // Called with the icon's index on entering it and on each pointer move over it.
    std::function<void(int)> onMove;
    std::function<void(int)> onClick;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_index;
    // Set by a left press and read and cleared by the following release.
    bool m_pressed = false;
};

class IconStrip : public QWidget {
public:
    explicit IconStrip(QWidget* parent);
    std::function<void()> onMove, onDown, onUp, onDoubleClick, onResize;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

class InfoStrip : public QWidget {
public:
    explicit InfoStrip(QWidget* parent);
    // Painted as it stands; assigning it does not repaint, so whoever changes it must call update.
    QString text;
    std::function<void()> onMove, onDown, onDoubleClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

} // namespace qv
