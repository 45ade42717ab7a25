/*
 * Gives the capture overlay the screen under the cursor as an RGB32 image with that screen's
 * geometry. A test hook, kept in one static function object, answers instead while it is set.
 * Setting an empty function brings back the real grab.
 */
#include "platform/ScreenGrab.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace qv::platform {

namespace {

std::function<bool(ScreenGrab&)>& hook() {
    static std::function<bool(ScreenGrab&)> h;
    return h;
}

} // namespace

void SetScreenGrabHook(std::function<bool(ScreenGrab&)> h) {
    hook() = std::move(h);
}

bool GrabScreenUnderCursor(ScreenGrab& Result) {
    if (hook())
        return hook()(Result);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QPixmap pixmap = screen->grabWindow(0);
    if (pixmap.isNull())
        return false;
    Result.Picture = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    // With the ratio set, the picture's logical size matches Geometry: a 3840-pixel-wide grab at
    // ratio 2 spans 1920 logical pixels.
    Result.Picture.setDevicePixelRatio(screen->devicePixelRatio());
    Result.Geometry = screen->geometry();
    return true;
}

} // namespace qv::platform
