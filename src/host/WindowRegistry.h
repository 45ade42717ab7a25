#pragma once
// Tool windows by name. The app fills the registry with one factory per window; the
// shell and the tools open windows by name through it, so a door whose window is not
// built does nothing. Each window is a single instance.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace qv {

using FormFactory = std::function<QWidget*()>;

void RegisterFormFactory(const QString& name, FormFactory factory);
bool HasFormFactory(const QString& name);
// The names of every registered window, sorted.
QStringList RegisteredFormNames();
// Forgets every factory and instance pointer (tests).
void ClearFormRegistry();

// The loaded instance, or null.
QWidget* LoadedForm(const QString& name);
// The instance, made (not shown) when not loaded; null when no factory exists.
QWidget* LoadForm(const QString& name);
// Shows the instance without waiting and brings it to the top (BringFormToTop: a modal
// dialog that blocks it stays in front); null when no factory.
QWidget* OpenForm(const QString& name);
// Destroys the loaded instance, if any (its unload handling runs).
void UnloadForm(const QString& name);
// Calls a public slot or invokable of the loaded window by name, without arguments.
// False when the window or the method is missing.
bool InvokeFormMethod(const QString& name, const char* method);

// One-shot commands by name (text to curves, the group commands, the version chooser,
// ...), registered by the modules that own them, so the shell calls them by name.
void RegisterDoorCommand(const QString& name, std::function<void()> command);
// Runs the command; false when none is registered under that name.
bool RunDoorCommand(const QString& name);
bool HasDoorCommand(const QString& name);

} // namespace qv
