#include "host/WindowRegistry.h"

#include "host/OpenForms.h"
#include "platform/WaitingWindows.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>

namespace qv {

namespace {
struct Registry {
    QHash<QString, FormFactory> factories;
    QHash<QString, QPointer<QWidget>> instances;
    QHash<QString, std::function<void()>> commands;
};
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

void RegisterFormFactory(const QString& name, FormFactory factory) {
    registry().factories.insert(name, std::move(factory));
}

bool HasFormFactory(const QString& name) {
    return registry().factories.contains(name);
}

QStringList RegisteredFormNames() {
    QStringList names = registry().factories.keys();
    names.sort();
    return names;
}

void ClearFormRegistry() {
    registry().factories.clear();
    registry().instances.clear();
    registry().commands.clear();
}

QWidget* LoadedForm(const QString& name) {
    QWidget* w = registry().instances.value(name);
    // Closed for good, its deletion waiting for the command that still runs in it: the
    // door makes a new one.
    if (w && platform::IsDisposed(w)) {
        registry().instances.remove(name);
        return nullptr;
    }
    return w;
}

QWidget* LoadForm(const QString& name) {
    if (QWidget* w = LoadedForm(name))
        return w;
    const auto it = registry().factories.constFind(name);
    if (it == registry().factories.constEnd() || !*it)
        return nullptr;
    QWidget* w = (*it)();
    if (w)
        registry().instances.insert(name, w);
    return w;
}

QWidget* OpenForm(const QString& name) {
    QWidget* w = LoadForm(name);
    if (!w)
        return nullptr;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    BringFormToTop(w);
    return w;
}

void UnloadForm(const QString& name) {
    QPointer<QWidget> w = LoadedForm(name);
    registry().instances.remove(name);
    if (w) {
        w->close();
        // A command may be waiting in it now: then it goes once that has ended.
        platform::DeleteWhenIdle(w);
    }
}

bool InvokeFormMethod(const QString& name, const char* method) {
    QWidget* w = LoadedForm(name);
    if (!w)
        return false;
    const platform::RunningWindow running(w);
    return QMetaObject::invokeMethod(w, method, Qt::DirectConnection);
}

void RegisterDoorCommand(const QString& name, std::function<void()> command) {
    registry().commands.insert(name, std::move(command));
}

bool RunDoorCommand(const QString& name) {
    const auto it = registry().commands.constFind(name);
    if (it == registry().commands.constEnd() || !*it)
        return false;
    // Copy: the command may re-register commands while it runs.
    const std::function<void()> command = *it;
    command();
    return true;
}

bool HasDoorCommand(const QString& name) {
    return registry().commands.contains(name);
}

} // namespace qv
