/*
 * Returns an empty string when windows can be shown (another Qt platform was chosen, or the X
 * server answers), else one line telling the user why not.
 */
#include "platform/DisplayCheck.h"

#include <xcb/xcb.h>

namespace qv::platform {

QString DisplayProblem() {
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    // An unset variable still means X11 by default, so only a platform name not starting with
    // "xcb" skips the check.
    if (!chosen.isEmpty() && !chosen.startsWith(QStringLiteral("xcb")))
        return {};
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("Quorvilla 需要图形显示（X11）才能运行：没有设置 DISPLAY，请在桌面会话中启动。");
    // A null display name makes xcb use DISPLAY; the connection is only a probe and is closed at
    // once.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool failed = !c || xcb_connection_has_error(c);
    if (c)
        xcb_disconnect(c);
    if (failed)
        return QStringLiteral("Quorvilla 需要图形显示（X11）才能运行：无法连接到显示“") + display +
               QStringLiteral("”。");
    return {};
}

} // namespace qv::platform
