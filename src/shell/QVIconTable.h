#pragma once
// Titles, hover texts and doors of the 27 icons of the main window.
#include <QString>

namespace qv {

inline constexpr int QVIconCount = 27;

QString QVIconTitle(int index);
QString QVIconHoverText(int index);
// The window an icon opens, or "" for the icons that run a command of their own
// (0 leave, 2 font list, 16 text to curves, 21 hot-key settings, 26 tutorial).
QString QVIconWindow(int index);

} // namespace qv
