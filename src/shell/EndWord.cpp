/*
 * Builds a fixed-size farewell dialog that counts down and accepts itself, unless the user stops
 * the count by choosing an option or clicking a picture. The constructor sizes every child from
 * twips and starts Timer1 at once. Clicks on the pictures and the address label arrive through
 * eventFilter, and each handler, like the timer and option slots, runs through platform::RunDoor.
 * The two radio options decide which of two overlapping pictures is visible.
 */
#include "shell/EndWord.h"

#include "common/B_ADODB.h"
#include "platform/Door.h"
#include "platform/ShellOpen.h"
#include "platform/Twips.h"
#include "platform/WindowFrame.h"
#include "shell/ShellIcons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

namespace qv {

using platform::TwipsToPixels;

namespace {

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// A stand-in for a QR picture until the program makes real codes: the three finder
// squares of a code around the caption, so nobody mistakes it for a code to scan.
QPixmap placeholderCode(const QString& caption, int size) {
    // Example for size 110: module is 4, each finder square is 28 pixels with 20 and 12 pixel
    // squares inside, and far is 78. So the top-right and bottom-left squares end one module short
    // of the edge, just as the top-left square starts one module in.
    QPixmap picture(size, size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    const int module = std::max(size / 25, 1);
    auto finder = [&](int x, int y) {
        p.fillRect(x, y, 7 * module, 7 * module, Qt::black);
        p.fillRect(x + module, y + module, 5 * module, 5 * module, Qt::white);
        p.fillRect(x + 2 * module, y + 2 * module, 3 * module, 3 * module, Qt::black);
    };
    const int far = size - 8 * module;
    finder(module, module);
    finder(far, module);
    finder(module, far);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, size - 1, size - 1);
    QFont f = p.font();
    f.setPixelSize(std::max(size / 9, 8));
    p.setFont(f);
    p.setPen(Qt::black);
    // The caption fills the band between the top and bottom rows of finder squares, at a pixel
    // size of a ninth of the picture but never under 8.
    p.drawText(QRect(0, 8 * module, size, size - 16 * module), Qt::AlignCenter | Qt::TextWordWrap, caption);
    return picture;
}

} // namespace

EndWord::EndWord(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EndWord"));
    setWindowTitle(QStringLiteral("感谢您对Trelvan软件的支持！"));
    // A fixed dialog frame with only its close box, kept out of the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(2490), TwipsToPixels(3795));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(twipsRect(60, 60, 660, 660));
    Image2->setScaledContents(true);
    Image2->setPixmap(ProgramIcon().pixmap(64));

    const QString captions[2] = {QStringLiteral("加作者好友"), QStringLiteral("赞助作者")};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(captions[i], this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setGeometry(twipsRect(840, 90 + 330 * i, 1600, 300));
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] {
            platform::RunDoor(QStringLiteral("感谢"), [this, i] { Option1_Click(i); });
        });
    }
    Option1[0]->setChecked(true);

    // Picture 1 belongs to option 0 and picture 0 to option 1.
    const QString pictureCaptions[2] = {captions[1], captions[0]};
    for (int i = 0; i < 2; ++i) {
        Image1[i] = new QLabel(this);
        Image1[i]->setObjectName(QStringLiteral("Image1_%1").arg(i));
        // Both pictures share one rectangle, so only the visible one is seen and clicked.
        Image1[i]->setGeometry(twipsRect(420, 810, 1650, 1650));
        Image1[i]->setPixmap(placeholderCode(pictureCaptions[i], TwipsToPixels(1650)));
        Image1[i]->setCursor(Qt::PointingHandCursor);
        Image1[i]->installEventFilter(this);
    }
    // Showing picture 1 at the start matches option 0 being checked.
    Image1[1]->setVisible(true);
    Image1[0]->setVisible(false);

    m_address = GetConfigValue(QStringLiteral("MakerWebAddress"));
    Label1 = new QLabel(m_address, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(0, 2520, 2490, 300));
    Label1->setAlignment(Qt::AlignCenter);
    QFont linkFont = Label1->font();
    linkFont.setUnderline(true);
    // A long address is made smaller rather than cut.
    while (linkFont.pointSizeF() > 6 && QFontMetrics(linkFont).horizontalAdvance(m_address) > Label1->width() - 6)
        linkFont.setPointSizeF(linkFont.pointSizeF() - 0.5);
    Label1->setFont(linkFont);
    QPalette linkPal = Label1->palette();
    linkPal.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    Label1->setPalette(linkPal);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->installEventFilter(this);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(0, 2880, 2490, 840));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    QPalette redPal = Label2->palette();
    redPal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label2->setPalette(redPal);

    // Load.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] {
        platform::RunDoor(QStringLiteral("感谢"), [this] { Timer1_Timer(); });
    });
    // The count starts when the dialog is constructed, not when it is shown.
    Timer1->start(1000);
}

void EndWord::Timer1_Timer() {
    // Ticks 1 to 3 show 3, 2 and 1, so the label is empty for the first second. Tick 4, about four
    // seconds after construction, stops the timer and accepts, which ends exec in leaveProgram.
    ++m_tickCount;
    if (m_tickCount < 4) {
        Label2->setText(QString::number(4 - m_tickCount) + QStringLiteral("\r\n点击二维码取消关闭"));
        return;
    }
    Timer1->stop();
    accept();
}

void EndWord::Option1_Click(int Index) {
    // Any option click stops the countdown for good; option 0 shows picture 1 and option 1 shows
    // picture 0.
    Timer1->stop();
    Image1[1]->setVisible(Index == 0);
    Image1[0]->setVisible(Index != 0);
}

void EndWord::Image1_Click(int) {
    Timer1->stop();
    Label2->setText(QStringLiteral("感谢您对Trel的关注与支持！"));
}

void EndWord::Label1_Click() { platform::ShellOpen(QUrl(m_address)); }

bool EndWord::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        // A release counts as a click only for the left button and only inside the widget, so
        // pressing and then dragging off does nothing. The event is always passed on and never
        // consumed.
        if (me->button() == Qt::LeftButton && w && w->rect().contains(me->position().toPoint())) {
            if (watched == Label1)
                platform::RunDoor(QStringLiteral("感谢"), [this] { Label1_Click(); });
            for (int i = 0; i < 2; ++i)
                if (watched == Image1[i])
                    platform::RunDoor(QStringLiteral("感谢"), [this, i] { Image1_Click(i); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EndWord::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs on every show, after the base class has handled the event.
    platform::SetFixedFrame(this, true);
}

} // namespace qv
