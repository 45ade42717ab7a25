#include "host/OpenForms.h"

#include "host/OwnedWindows.h"

#include "platform/OnTopLayer.h"
#include "platform/WaitingWindows.h"
#include "platform/WindowFrame.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QSet>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWindow>

namespace qv {

namespace {
const char* const kHandleProperty = "qvFormHandle";

QHash<qint32, QPointer<QWidget>>& handles() {
    static QHash<qint32, QPointer<QWidget>> map;
    return map;
}

bool isRegistered(const QWidget* form) {
    const QVariant v = form->property(kHandleProperty);
    if (!v.isValid())
        return false;
    const QStringList parts = OpenFormList.split(QChar(0));
    const QString key = QString::number(v.toInt());
    for (qsizetype i = 1; i < parts.size(); i += 3)
        if (parts[i] == key)
            return true;
    return false;
}

// The modal dialogs shown, in the order they were shown: the last one lies in front.
QList<QPointer<QWidget>>& shownModals() {
    static QList<QPointer<QWidget>> dialogs;
    return dialogs;
}

bool isModalDialog(const QWidget* w) {
    return w->isWindow() && w->isModal();
}

// A shown modal dialog, or a window of its own (its parent chain reaches one), which the
// dialog does not block.
bool belongsToModalDialog(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (isModalDialog(w) && w->isVisible())
            return true;
    return false;
}

// A window a modal dialog is put back in front of when it shows: one the window manager
// stacks with the others (not a popup or a tooltip) and that asks for the keyboard. A
// notice that only tells (shown without activating, closing itself) may lie over the
// dialog for its few seconds.
bool coversModalDialogs(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           type != Qt::Desktop && !w->testAttribute(Qt::WA_ShowWithoutActivating) && !belongsToModalDialog(w);
}

// A modal dialog blocks every window of the program, so it is told to the window manager
// as a dialog of the whole program (transient for the program's group) rather than of the
// window that opened it. A window manager keeps a dialog above the windows it belongs to;
// one belonging to a single window it raises only together with that window, so a dialog
// of the drawing host's window (not topmost) stayed under the icon bar and the tool
// windows whenever those were raised or shown again. A dialog shown over another modal
// dialog stays that dialog's own. Told before the native window is shown: the window
// manager reads it when it takes the window.
void belongToTheProgram(QWidget* dialog) {
    QWindow* native = dialog->windowHandle();
    if (!native)
        return;
    const QWindow* owner = native->transientParent();
    if (owner && owner->isVisible() && owner->modality() != Qt::NonModal)
        return;
    native->setTransientParent(nullptr);
}

// See KeepWindowsInFront.
class InFrontFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        if (type == QEvent::MouseButtonPress) {
            if (QWidget* form = widget->window(); form && isRegistered(form))
                SetFormTopMost(form, false);
        } else if (isModalDialog(widget)) {
            shownModals().removeAll(widget);
            if (type == QEvent::Show) {
                shownModals().append(widget);
                belongToTheProgram(widget);
                SetFormTopMost(widget, false);
            }
        } else if (type == QEvent::Show && coversModalDialogs(widget)) {
            // A window shown while a modal dialog is up is mapped on top of its layer once
            // this event is over: the dialogs are raised again after it.
            keepModalDialogsInFrontLater();
        }
        return false;
    }

private:
    void keepModalDialogsInFrontLater() {
        if (m_queued || shownModals().isEmpty())
            return;
        m_queued = true;
        QTimer::singleShot(0, this, [this] {
            m_queued = false;
            KeepModalDialogsInFront();
        });
    }

    bool m_queued = false;
};

bool isResident(const QString& name) {
    return name == u"CalendarPlanInfo" || name == u"FontManagement";
}

QStringList triples() {
    if (OpenFormList.isEmpty())
        return {};
    return OpenFormList.split(QChar(0));
}

// Sets the state of the listed entries named by handle, in one walk; adds none.
void setStates(const QHash<QString, QString>& states) {
    if (states.isEmpty())
        return;
    QStringList parts = triples();
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
        if (const auto it = states.constFind(parts[i + 1]); it != states.constEnd())
            parts[i + 2] = *it;
    OpenFormList = parts.join(QChar(0));
}

// The list follows what the user sees: a listed window that shows, by whatever road (its
// own icon or hot key, hot key 0, a tool that opens it), is marked shown, and one hidden
// by itself (not merely with the window it sits in) is marked hidden. So hot key 0 hides
// every window on the screen, and hot key 1 finds it.
class ListedWindowWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !isRegistered(w))
            return false;
        const QString key = QString::number(w->property(kHandleProperty).toInt());
        if (type == QEvent::Show)
            setStates({{key, QStringLiteral("1")}});
        else if (w->isHidden())
            setStates({{key, QStringLiteral("0")}});
        return false;
    }
};

void watchListedWindow(QWidget* w) {
    static QPointer<ListedWindowWatch> watch;
    if (!watch)
        watch = new ListedWindowWatch(qApp);
    w->installEventFilter(watch);
}
} // namespace

qint32 FormHandle(const QWidget* form) {
    if (!form)
        return 0;
    const QVariant v = form->property(kHandleProperty);
    if (v.isValid())
        return v.toInt();
    static qint32 next = 1000;
    const qint32 id = ++next;
    auto* w = const_cast<QWidget*>(form);
    w->setProperty(kHandleProperty, id);
    handles().insert(id, w);
    QObject::connect(w, &QObject::destroyed, [id] { handles().remove(id); });
    watchListedWindow(w);
    return id;
}

QWidget* FormFromHandle(qint32 handle) {
    QWidget* w = handles().value(handle);
    return platform::IsDisposed(w) ? nullptr : w;
}

void UpdateOpenFormList(const QString& Name, qint32 hWnd, const QString& State) {
    const QStringList parts = triples();
    const QString key = QString::number(hWnd);
    QStringList out;
    bool matched = false;
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3) {
        QString state = parts[i + 2];
        if (parts[i + 1] == key) {
            matched = true;
            if (State == u"-1")
                continue;
            state = State;
        }
        out << parts[i] << parts[i + 1] << state;
    }
    if (State != u"-1" && !matched)
        out << Name << key << State;
    OpenFormList = out.join(QChar(0));
}

void ShowHideOpenForms(bool Hide) {
    const QStringList parts = triples();
    QHash<QString, QString> states;
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3) {
        QWidget* w = FormFromHandle(parts[i + 1].toInt());
        if (Hide) {
            if (parts[i + 2] == u"1") {
                if (w)
                    w->hide();
                states.insert(parts[i + 1], QStringLiteral("0"));
            }
        } else if (!isResident(parts[i]) && parts[i + 2] != u"1") {
            if (w) {
                w->showNormal();
                w->raise();
            }
            states.insert(parts[i + 1], QStringLiteral("1"));
        }
    }
    setStates(states);
    if (!Hide) {
        BringBackOwnedWindows(true);
        return;
    }
    // Once every listed window is off the screen, so that a dialog of one is not kept for
    // another still to hide. Also the dialogs of a window hidden before (a resident window
    // hidden by hot key 1, a tool window whose dialog came back alone with the icon bar):
    // they would stay alone on the screen.
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
        MinimiseOwnedWindows(FormFromHandle(parts[i + 1].toInt()));
}

void CloseAllOpenForms() {
    // Each close removes its own entry from the list: walk a copy.
    const QStringList parts = triples();
    QSet<QString> refused;
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3) {
        QWidget* w = FormFromHandle(parts[i + 1].toInt());
        if (!w)
            continue;
        if (isResident(parts[i]))
            w->hide();
        // Hidden ones too: a window left out of the list would stay loaded, out of reach of
        // every hot key, and a dialog it waits in would block the program.
        else if (!w->close())
            refused.insert(parts[i + 1]);
    }
    // The resident windows stay listed, the plan list first, and so does a window that
    // refused to close.
    QStringList kept;
    for (const QString& name : {QStringLiteral("CalendarPlanInfo"), QStringLiteral("FontManagement")})
        for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
            if (parts[i] == name) {
                kept << parts[i] << parts[i + 1] << QStringLiteral("0");
                break;
            }
    const QStringList now = triples();
    for (qsizetype i = 0; i + 2 < now.size(); i += 3)
        if (refused.contains(now[i + 1]) && FormFromHandle(now[i + 1].toInt()))
            kept << now[i] << now[i + 1] << now[i + 2];
    OpenFormList = kept.join(QChar(0));
}

QSize FramedSize(const QWidget* Form) {
    const QRect frame = Form->frameGeometry();
    // Before the window manager has framed the window, room is kept for a frame, so
    // that the title bar too lands on the screen.
    if (frame == Form->geometry())
        return frame.size().grownBy(platform::FrameAllowance);
    return frame.size();
}

void SetFormTopMost(QWidget* Form, bool Center) {
    if (!Form)
        return;
    const Qt::WindowFlags flags = Form->windowFlags();
    if (!flags.testFlag(Qt::WindowStaysOnTopHint)) {
        if (QWindow* native = Form->windowHandle()) {
            // Told to the native window as it is: QWidget::setWindowFlags would hide a shown
            // window and show it again, and the click that made it topmost would lose its
            // release.
            Form->overrideWindowFlags(flags | Qt::WindowStaysOnTopHint);
            native->setFlags(Form->windowFlags());
        } else {
            Form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        }
    }
    if (Center) {
        const QScreen* screen = Form->screen() ? Form->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            const QSize size = FramedSize(Form);
            Form->move(area.x() + std::max((area.width() - size.width()) / 2, 0),
                       area.y() + std::max((area.height() - size.height()) / 2, 0));
        }
    }
    if (Form->isVisible()) {
        Form->raise();
        // Asked every time, as the flag alone does not keep it: the window manager may
        // have taken the window without its on-top state (shown again after hot key 0 or
        // the tray hid and minimised it), or the user may have taken it out of the layer.
        platform::RequestOnTopLayer(Form);
        if (!belongsToModalDialog(Form))
            KeepModalDialogsInFront();
    }
}

bool KeepModalDialogsInFront() {
    QList<QPointer<QWidget>>& dialogs = shownModals();
    dialogs.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    // Copied: a raise delivers no event, but the list must not change under the loop.
    const QList<QPointer<QWidget>> inOrder = dialogs;
    for (const QPointer<QWidget>& dialog : inOrder) {
        dialog->raise();
        platform::RequestOnTopLayer(dialog);
    }
    return !inOrder.isEmpty();
}

void BringFormToTop(QWidget* Form) {
    if (!Form || !Form->isVisible())
        return;
    Form->raise();
    // A window that a modal dialog blocks cannot take the keyboard: asking for it would
    // only take it from the dialog.
    if (!belongsToModalDialog(Form) && KeepModalDialogsInFront())
        return;
    Form->activateWindow();
}

void KeepInsideScreen(QWidget* Form) {
    if (!Form)
        return;
    const QScreen* screen = QGuiApplication::screenAt(Form->geometry().center());
    if (!screen)
        screen = Form->screen() ? Form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame(Form->frameGeometry().topLeft(), FramedSize(Form));
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.x() || y != frame.y())
        Form->move(x, y);
}

void KeepWindowsInFront() {
    static QPointer<InFrontFilter> filter;
    if (filter || !qApp)
        return;
    filter = new InFrontFilter(qApp);
    qApp->installEventFilter(filter);
}

void RegisterToolWindow(QWidget* form, const QString& name) {
    if (!form)
        return;
    form->setAttribute(Qt::WA_DeleteOnClose, true);
    form->setObjectName(name);
    const qint32 handle = FormHandle(form);
    UpdateOpenFormList(name, handle, QStringLiteral("1"));
    // A window closed while a command still runs in it is deleted only when that command
    // ends: it leaves the list at its close, so hot keys 0 and 1 pass it by.
    if (!platform::OnWindowDisposed)
        platform::OnWindowDisposed = [](QWidget* w) {
            if (const QVariant id = w->property(kHandleProperty); id.isValid())
                UpdateOpenFormList(QString(), id.toInt(), QStringLiteral("-1"));
        };
    QObject::connect(form, &QObject::destroyed, [name, handle] {
        UpdateOpenFormList(name, handle, QStringLiteral("-1"));
    });
    SetFormTopMost(form, false);
}

} // namespace qv
