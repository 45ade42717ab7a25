#include "platform/core/FailureText.h"

#include "platform/core/AutomationError.h"

#include <QtGlobal>

#include <new>

namespace qv::platform {

namespace {
// Said when a failure has no Chinese text of its own: a fault of the program, not of the
// user's document, so nothing more useful can be told in the notice.
QString internalFailure() { return QStringLiteral("程序内部错误"); }

void logDetail(const QString& detail) {
    if (!detail.isEmpty()) qWarning("failure detail: %s", qUtf8Printable(detail));
}
} // namespace

bool HoldsChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // CJK ideographs and their extension A.
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF)) return true;
    }
    return false;
}

QString UserText(const std::exception& e) {
    if (const auto* a = dynamic_cast<const AutomationError*>(&e)) {
        if (HoldsChinese(a->message())) return a->message();
        logDetail(a->message());
        return internalFailure();
    }
    if (dynamic_cast<const std::bad_alloc*>(&e)) {
        // what() says only "std::bad_alloc": the user needs to know the size asked was too
        // large for the machine, not the name of a type.
        return QStringLiteral("内存不足");
    }
    const QString what = QString::fromUtf8(e.what());
    if (HoldsChinese(what)) return what;
    logDetail(what);
    return internalFailure();
}

QString CurrentUserText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return UserText(e);
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

} // namespace qv::platform
