#pragma once
// The timed notice: a borderless window with one line of red bold text in the middle of
// the screen (its window named by that text) that closes itself after a number of one-second
// ticks. Every notice is a
// window of its own, so several can be on screen together; each owns itself and is
// deleted when it closes.
#include <QWidget>

class QLabel;
class QTimer;

namespace qv {

class InfoMsg : public QWidget {
    Q_OBJECT
public:
    // Twips of the window and of its label, as the notice has always been laid out.
    static constexpr int WidthTwips = 5385;
    static constexpr int HeightTwips = 3600;
    static constexpr int LabelWidthTwips = 5295;
    static constexpr int LabelHeightTwips = 3540;

    explicit InfoMsg(QWidget* parent = nullptr);

    // Shows `Info` and starts the one-second timer; the window closes on the tick that
    // brings the count to `MiniteCount` (the first tick when it is 0 or 1).
    void ShowInformation(const QString& Info, qint32 MiniteCount);

    // One tick of the timer; public so that a test can stand in for the clock.
    void Timer1_Timer();

    QLabel* Label1 = nullptr;
    QTimer* Timer1 = nullptr;
    qint32 TickCount = 0;

private:
    qint32 m_ticksToLive = 0;
};

} // namespace qv
