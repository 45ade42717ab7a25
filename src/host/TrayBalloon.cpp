#include "host/TrayBalloon.h"

namespace qv {

namespace {
TrayBalloonHook& hook() {
    static TrayBalloonHook h;
    return h;
}
} // namespace

void SetTrayBalloonHook(TrayBalloonHook h) { hook() = std::move(h); }

bool HasTrayBalloonHook() { return static_cast<bool>(hook()); }

bool ShowTrayBalloon(const QString& title, const QString& text, qint16 kind) {
    // A copy: the hook may clear itself while it runs.
    const TrayBalloonHook h = hook();
    if (!h)
        return false;
    h(title, text, kind);
    return true;
}

} // namespace qv
