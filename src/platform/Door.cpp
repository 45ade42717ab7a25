#include "platform/Door.h"

#include "platform/core/FailureText.h"
#include "platform/core/WaitGivenUp.h"
#include "platform/Ui.h"

namespace qv::platform {

void TellDoorFailure(const QString& doorName) {
    const QString failure = CurrentUserText();
    // Some doors are named by their control ("ChartPic", "Grid1"): a name the user cannot
    // read is left out of the notice and kept for standard error.
    const bool readable = HoldsChinese(doorName);
    if (!readable) qWarning("door %s failed", qUtf8Printable(doorName));
    try {
        ui().MsgBox((readable ? doorName + QStringLiteral(" ") : QString()) + QStringLiteral("执行失败：") + failure,
                    vbExclamation);
    } catch (...) {
        // The Ui itself failed: nothing more can be told.
    }
}

bool RunDoor(const QString& doorName, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const WaitGivenUp&) {
        // The user closed the window, or leaves: nothing to tell.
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
