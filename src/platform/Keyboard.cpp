/*
 * IsAltDown asks a function installed by tests when one is set, otherwise Qt's live modifier
 * query, and answers false without an application object.
 */
#include "platform/Keyboard.h"

#include <QGuiApplication>

namespace qv::platform {

namespace {
std::function<bool()>& source() {
    static std::function<bool()> s;
    return s;
}
} // namespace

bool IsAltDown() {
    if (source())
        return source()();
    if (!QGuiApplication::instance())
        return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void SetAltStateSource(std::function<bool()> s) { source() = std::move(s); }

} // namespace qv::platform
