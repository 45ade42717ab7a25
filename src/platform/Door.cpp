#include "platform/Door.h"

#include "platform/Ui.h"
#include "platform/core/AutomationError.h"

#include <exception>

namespace qv::platform {

bool RunDoor(const QString& doorName, const std::function<void()>& command) {
    QString failure;
    try {
        command();
        return true;
    } catch (const AutomationError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("未知错误");
    }
    try {
        ui().MsgBox(doorName + QStringLiteral(" 执行失败：") + failure, vbExclamation);
    } catch (...) {
        // The Ui itself failed: nothing more can be told.
    }
    return false;
}

bool IgnoreErrors(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace qv::platform
