#include "host/OpenForms.h"

#include "platform/WindowFrame.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QStringList>

namespace qv {

namespace {
const char* const kHandleProperty = "qvFormHandle";

QHash<qint32, QPointer<QWidget>>& handles() {
    static QHash<qint32, QPointer<QWidget>> map;
    return map;
}

bool isResident(const QString& name) {
    return name == u"CalendarPlanInfo" || name == u"FontManagement";
}

QStringList triples() {
    if (OpenFormList.isEmpty())
        return {};
    return OpenFormList.split(QChar(0));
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
    return id;
}

QWidget* FormFromHandle(qint32 handle) {
    return handles().value(handle);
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
    QStringList parts = triples();
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3) {
        QWidget* w = FormFromHandle(parts[i + 1].toInt());
        const bool resident = isResident(parts[i]);
        if (Hide && parts[i + 2] == u"1") {
            if (w)
                w->hide();
            parts[i + 2] = QStringLiteral("0");
        } else if (!Hide && !resident && parts[i + 2] != u"1") {
            if (w) {
                w->showNormal();
                w->raise();
            }
            parts[i + 2] = QStringLiteral("1");
        }
    }
    OpenFormList = parts.join(QChar(0));
}

void CloseAllOpenForms() {
    // Each close removes its own entry from the list: walk a copy.
    const QStringList parts = triples();
    QStringList resident;
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3) {
        QWidget* w = FormFromHandle(parts[i + 1].toInt());
        if (isResident(parts[i])) {
            if (parts[i + 2] == u"1" && w)
                w->hide();
        } else if (parts[i + 2] == u"1" && w) {
            w->close();
        }
    }
    // The resident windows stay listed, the plan list first.
    for (const QString& name : {QStringLiteral("CalendarPlanInfo"), QStringLiteral("FontManagement")})
        for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
            if (parts[i] == name) {
                resident << parts[i] << parts[i + 1] << QStringLiteral("0");
                break;
            }
    OpenFormList = resident.join(QChar(0));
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
    // The topmost flag is set once and kept: setting it hides a shown window, which is
    // shown again at its place (one re-map).
    if (!Form->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        const bool shown = Form->isVisible();
        const QRect place = Form->geometry();
        Form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown) {
            Form->setGeometry(place);
            Form->show();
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
    if (Form->isVisible())
        Form->raise();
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

void RegisterToolWindow(QWidget* form, const QString& name) {
    if (!form)
        return;
    form->setAttribute(Qt::WA_DeleteOnClose, true);
    form->setObjectName(name);
    const qint32 handle = FormHandle(form);
    UpdateOpenFormList(name, handle, QStringLiteral("1"));
    QObject::connect(form, &QObject::destroyed, [name, handle] {
        UpdateOpenFormList(name, handle, QStringLiteral("-1"));
    });
    SetFormTopMost(form, false);
}

} // namespace qv
