#pragma once
// The program's icon in the notification area: a balloon once at start-up, a left
// click hides or shows the main window, a right click offers "退出".
#include <QString>
#include <QWidget>

class QMenu;
class QSystemTrayIcon;

namespace qv {

// Adds the icon for `form` with its tip and a balloon (kind 1 = information) shown for
// 10 seconds. `menu` is popped up by a right click. Without a notification area the
// icon is absent and the program goes on. While the icon exists, the tool windows' tray
// balloons (host/TrayBalloon.h) come to UpdateTrayBalloon.
void AddTrayIcon(QWidget* form, QMenu* menu, const QString& tip, const QString& balloonTitle,
                 const QString& balloonText, int balloonKind);
void RemoveTrayIcon();
void UpdateTrayBalloon(const QString& title, const QString& text, qint16 kind);

// Whether the icon is really in a notification area: hiding the main window is only
// allowed then, else nothing would bring it back but hot key 0.
bool TrayIconAvailable();
// The left click: show a minimised or hidden main window on top at its place, else
// minimise and hide it.
void TrayLeftClick();
// The icon itself (null when not added).
QSystemTrayIcon* TrayIcon();

} // namespace qv
