#pragma once
// A window's frame sizes in pixels. The window manager draws the frame, so it is known
// only once the window is mapped, and not at all without a manager (offscreen, bare X):
// then the usual frame of the desktop stands in (4 pixels border, 30 pixels title). A
// frame without a title bar gets the fallback title height.
#include <QtGlobal>

class QWidget;

namespace qv {

inline constexpr qint32 FallbackBorderWidth = 4;
inline constexpr qint32 FallbackTitleHeight = 30;

// (window width − client width) ÷ 2, rounded half to even.
qint32 GetFormBorderWidth(const QWidget* Form);
// window height − client height − 2 × border width.
qint32 GetFormTitleHeight(const QWidget* Form);

} // namespace qv
