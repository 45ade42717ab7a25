#pragma once
// The angle dial of the fountain page: a white square with a blue pie from 3 o'clock
// counter-clockwise through the angle. The pointer's press, moves and release go to the
// owner in the dial's own twips from its top left, so the owner's handlers work the same
// for a user's mouse and a test.
#include <QWidget>
#include <functional>

namespace qv {

class AngleDial : public QWidget {
    Q_OBJECT
public:
    explicit AngleDial(QWidget* parent = nullptr);

    double Angle() const { return m_angle; }
    // Draws the pie through `angle` degrees (counter-clockwise, 0 at 3 o'clock).
    void SetAngle(double angle);

    std::function<void()> MouseDown;
    std::function<void(double x, double y)> MouseMove;
    std::function<void(double x, double y)> MouseUp;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    double m_angle = 0;
};

} // namespace qv
