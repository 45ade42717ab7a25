#include "host/InfoMsg.h"

#include "platform/Twips.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QTimer>

namespace qv {

using platform::TwipsToPixels;

InfoMsg::InfoMsg(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("InfoMsg"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The notice only tells; it must not take the focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(TwipsToPixels(WidthTwips), TwipsToPixels(HeightTwips));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 0, TwipsToPixels(LabelWidthTwips), TwipsToPixels(LabelHeightTwips));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setAutoFillBackground(false);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSizeF(20.25);
    font.setBold(true);
    Label1->setFont(font);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label1->setPalette(pal);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &InfoMsg::Timer1_Timer);
}

void InfoMsg::ShowInformation(const QString& Info, qint32 MiniteCount) {
    Timer1->start(1000);
    m_ticksToLive = MiniteCount;
    Label1->setText(Info);
    // Its window is named by what it says (a task list, a screen reader): it has no title bar.
    setWindowTitle(Info);
}

void InfoMsg::Timer1_Timer() {
    TickCount += 1;
    if (TickCount >= m_ticksToLive) {
        Timer1->stop();
        close();
    }
}

} // namespace qv
