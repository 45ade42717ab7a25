#include "platform/Door.h"

#include "platform/Ui.h"
#include "platform/core/AutomationError.h"

#include <exception>
#include <new>

namespace qv::platform {

namespace {
QString failureText() {
    try {
        throw;
    } catch (const AutomationError& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        // what() says only "std::bad_alloc": the user needs to know the size asked was too
        // large for the machine, not the name of a type.
        return QStringLiteral("内存不足");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}
} // namespace

void TellDoorFailure(const QString& doorName) {
    const QString failure = failureText();
    try {
        ui().MsgBox(doorName + QStringLiteral(" 执行失败：") + failure, vbExclamation);
    } catch (...) {
        // The Ui itself failed: nothing more can be told.
    }
}

bool RunDoor(const QString& doorName, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (...) {
        TellDoorFailure(doorName);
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
