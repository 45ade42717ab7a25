#include "platform/ShellOpen.h"

#include <QDesktopServices>

namespace qv::platform {

namespace {
std::function<bool(const QUrl&)>& hook() {
    static std::function<bool(const QUrl&)> h;
    return h;
}
} // namespace

bool ShellOpen(const QUrl& url) {
    if (hook())
        return hook()(url);
    return QDesktopServices::openUrl(url);
}

void SetShellOpenHook(std::function<bool(const QUrl&)> h) { hook() = std::move(h); }

} // namespace qv::platform
