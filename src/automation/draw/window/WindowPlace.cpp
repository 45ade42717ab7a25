/*
 * Stores a window's place as text and puts it back within a screen. FromText reads the nine-number
 * form that ToText writes; any other non-empty text is decoded as a Base64 Qt geometry blob.
 * Either way the result is a client rectangle plus frame margins, with platform::FrameAllowance
 * used wherever no usable frame was measured. OnThisDesktop then adjusts the frame to what this
 * desktop adds, and FittedInto uses it to keep the client and its frame inside an area. PlaceOf
 * takes a new place from a live window only while it is in the normal state.
 */
#include "automation/draw/window/WindowPlace.h"

#include "platform/WindowFrame.h"

#include <QByteArray>
#include <QDataStream>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace qv::draw {

namespace {

// QRect's right and bottom are inclusive, so a frame (0,0)-(809,629) round a client
// (5,25)-(804,624) gives margins 5, 25, 5, 5.
QMargins marginsBetween(const QRect& frame, const QRect& client) {
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// A negative side means the client reaches past the frame, which no real frame allows.
bool possibleFrame(const QMargins& m) {
    return m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

// A frame measured round a window: none measured is no frame, or none put round it yet.
bool measuredFrame(const QMargins& m) { return possibleFrame(m) && !m.isNull(); }

// QWidget::saveGeometry() (versions 1 to 3): the frame, the normal client area, the screen,
// maximised, full screen, and more that is not needed here.
std::optional<WindowPlace> fromQtGeometry(const QByteArray& blob) {
    QDataStream stream(blob);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    QRect frame, normal;
    qint32 screen = 0;
    quint8 maximized = 0, fullScreen = 0;
    stream >> magic >> major >> minor >> frame >> normal >> screen >> maximized >> fullScreen;
    // A short or damaged stream, a major version outside 1 to 3, or an empty normal area rejects
    // the blob.
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || major < 1 || major > 3 ||
        !normal.isValid())
        return std::nullopt;
    WindowPlace place;
    place.client = normal;
    place.maximized = maximized != 0;
    const QMargins measured = marginsBetween(frame, normal);
    // A frame measured while maximised or full screen is not the normal window's frame, so the
    // allowance stands in for it.
    place.frame = !maximized && !fullScreen && measuredFrame(measured) ? measured : platform::FrameAllowance;
    return place;
}

} // namespace

QString WindowPlace::ToText() const {
    QStringList parts;
    for (int n : {client.x(), client.y(), client.width(), client.height(), maximized ? 1 : 0, frame.left(),
                  frame.top(), frame.right(), frame.bottom()})
        parts << QString::number(n);
    return parts.join(u'|');
}

std::optional<WindowPlace> WindowPlace::FromText(const QString& text) {
    const QStringList parts = text.split(u'|');
    // Empty text is no place; any other count of parts is tried as a Base64 blob, and
    // fromQtGeometry rejects one that does not decode.
    if (parts.size() != 9)
        return text.isEmpty() ? std::nullopt : fromQtGeometry(QByteArray::fromBase64(text.toLatin1()));
    int n[9] = {};
    for (int i = 0; i < 9; ++i) {
        bool ok = false;
        n[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    WindowPlace place;
    place.client = QRect(n[0], n[1], n[2], n[3]);
    place.maximized = n[4] != 0;
    place.frame = QMargins(n[5], n[6], n[7], n[8]);
    // A zero or negative size rejects the place, but a bad frame only falls back to the allowance.
    if (!place.client.isValid())
        return std::nullopt;
    if (!possibleFrame(place.frame))
        place.frame = platform::FrameAllowance;
    return place;
}

WindowPlace WindowPlace::OnThisDesktop() const {
    WindowPlace place = *this;
    const QMargins room = platform::FrameRoom();
    // With no window manager the stored frame is dropped. A place kept without a frame gets this
    // desktop's room. Otherwise the measured frame stays.
    if (room.isNull() || frame.isNull())
        place.frame = room;
    return place;
}

QRect WindowPlace::FittedInto(const QRect& area) const {
    // Area 1920x1080 at 0,0 with frame 5,25,5,5 leaves 1910x1050. A 2000x900 client at (100,100)
    // then gets size 1910x900, x=max(min(100,5),5)=5 and y=max(min(100,175),25)=100.
    const QSize most(std::max(area.width() - frame.left() - frame.right(), 1),
                     std::max(area.height() - frame.top() - frame.bottom(), 1));
    const QSize size = client.size().boundedTo(most);
    // The top left corner wins over the bottom right one: the title bar stays on the screen.
    const int x = std::max(std::min(client.x(), area.right() + 1 - frame.right() - size.width()),
                           area.left() + frame.left());
    const int y = std::max(std::min(client.y(), area.bottom() + 1 - frame.bottom() - size.height()),
                           area.top() + frame.top());
    return {QPoint(x, y), size};
}

WindowPlace PlaceOf(const QWidget& window, const WindowPlace& last) {
    WindowPlace place = last;
    const Qt::WindowStates state = window.windowState();
    // The maximised flag is always taken from the window now; in any non-normal state the client
    // and frame stay `last`'s.
    place.maximized = state & Qt::WindowMaximized;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return place;
    place.client = window.geometry();
    const QMargins measured = marginsBetween(window.frameGeometry(), window.geometry());
    // A window not framed yet keeps `last`'s frame, unless there is no window manager, in which
    // case it keeps none.
    if (measuredFrame(measured))
        place.frame = measured;
    else if (platform::FrameRoom().isNull())
        place.frame = {};
    return place;
}

} // namespace qv::draw
