#include "shell/A_QuorvelleUI.h"

#include "host/OpenForms.h"
#include "host/TrayBalloon.h"
#include "platform/Door.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace qv {

namespace {
struct Tray {
    QPointer<QWidget> form;
    QPointer<QSystemTrayIcon> icon; // the icon dies with its window
    QString tip;
};
Tray& tray() {
    static Tray t;
    return t;
}

QSystemTrayIcon::MessageIcon balloonIcon(int kind) {
    switch (kind) {
    case 1: return QSystemTrayIcon::Information;
    case 2: return QSystemTrayIcon::Warning;
    case 3: return QSystemTrayIcon::Critical;
    default: return QSystemTrayIcon::NoIcon;
    }
}

// The record's fields keep their old lengths with the terminating NUL: 128, 256, 64.
QString cut(const QString& s, int field) { return s.left(field - 1); }
} // namespace

void AddTrayIcon(QWidget* form, QMenu* menu, const QString& tip, const QString& balloonTitle,
                 const QString& balloonText, int balloonKind) {
    RemoveTrayIcon();
    tray().form = form;
    tray().tip = cut(tip, 128);
    auto* icon = new QSystemTrayIcon(form ? form->windowIcon() : QIcon(), form);
    tray().icon = icon;
    icon->setToolTip(tray().tip);
    if (menu)
        icon->setContextMenu(menu);
    QObject::connect(icon, &QSystemTrayIcon::activated, [](QSystemTrayIcon::ActivationReason reason) {
        platform::RunDoor(QStringLiteral("托盘"), [reason] {
            if (reason == QSystemTrayIcon::Trigger)
                TrayLeftClick();
        });
    });
    icon->show();
    // The tool windows (the plan reminders) show their balloons through this icon.
    SetTrayBalloonHook(&UpdateTrayBalloon);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        icon->showMessage(cut(balloonTitle, 64), cut(balloonText, 256), balloonIcon(balloonKind), 10000);
}

void RemoveTrayIcon() {
    SetTrayBalloonHook(nullptr);
    if (tray().icon) {
        tray().icon->hide();
        tray().icon->deleteLater();
        tray().icon = nullptr;
    }
}

void UpdateTrayBalloon(const QString& title, const QString& text, qint16 kind) {
    if (tray().icon && QSystemTrayIcon::isSystemTrayAvailable())
        tray().icon->showMessage(cut(title, 64), cut(text, 256), balloonIcon(kind), 10000);
}

bool TrayIconAvailable() {
    return tray().icon && QSystemTrayIcon::isSystemTrayAvailable();
}

QSystemTrayIcon* TrayIcon() { return tray().icon; }

void TrayLeftClick() {
    QWidget* form = tray().form;
    if (!form)
        return;
    if (form->isMinimized() || !form->isVisible()) {
        form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
        form->showNormal();
        SetFormTopMost(form, false);
        BringFormToTop(form);
    } else {
        form->showMinimized();
        if (TrayIconAvailable())
            form->hide();
    }
}

} // namespace qv
