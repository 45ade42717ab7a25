#include "platform/ProgramLeave.h"

#include "platform/ForeignInFront.h"
#include "platform/WaitingWindows.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace qv::platform {

namespace {

// A dialog, or a window of another one: what the user answers, not what the user keeps.
bool isDialog(const QWidget* w) {
    return qobject_cast<const QDialog*>(w) || w->parentWidget();
}

void dismiss(QWidget* w) {
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->done(QDialog::Rejected);
    if (w->isVisible())
        w->hide();
}

} // namespace

void BeginLeaving() {
    GiveUpAnsweringWaits();
    LetDownForTheProgram();
}

void LeaveProgram(const std::function<bool(const QWidget*)>& keptOpen) {
    BeginLeaving();
    // A window that refuses now and closes later ends the program then.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // Copied: a close may show or delete windows.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows << w;
    bool kept = false;
    for (const QPointer<QWidget>& w : windows) {
        if (!w || !w->isVisible() || IsDisposed(w))
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen)
            continue;
        if (keptOpen && keptOpen(w)) {
            kept = true;
            continue;
        }
        if (w->close() || !w || !w->isVisible())
            continue;
        if (isDialog(w))
            dismiss(w);
        else
            kept = true;
    }
    // Not QCoreApplication::quit: Qt asks every window again and gives up at the first
    // dialog that refuses.
    if (!kept)
        QCoreApplication::exit(0);
}

} // namespace qv::platform
