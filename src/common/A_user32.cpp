#include "common/A_user32.h"

#include <QWidget>
#include <cmath>

namespace qv {

namespace {

// The frame the window manager reports, or none when it gave no frame.
bool frame(const QWidget* form, int& dw, int& dh) {
    if (!form || !form->isWindow() || !form->isVisible()) return false;
    const QRect outer = form->frameGeometry(), inner = form->geometry();
    dw = outer.width() - inner.width();
    dh = outer.height() - inner.height();
    return dw > 0 || dh > 0;
}

} // namespace

qint32 GetFormBorderWidth(const QWidget* Form) {
    int dw = 0, dh = 0;
    if (!frame(Form, dw, dh)) return FallbackBorderWidth;
    return qint32(std::nearbyint(dw / 2.0)); // the default rounding mode is half to even
}

qint32 GetFormTitleHeight(const QWidget* Form) {
    int dw = 0, dh = 0;
    if (!frame(Form, dw, dh)) return FallbackTitleHeight;
    const qint32 title = dh - 2 * GetFormBorderWidth(Form);
    // A frame without a title bar (offscreen, some managers before mapping) would lay
    // the window out as if it had none.
    return title > 0 ? title : FallbackTitleHeight;
}

} // namespace qv
