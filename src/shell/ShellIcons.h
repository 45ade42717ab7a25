#pragma once
// The pictures of the main window: 27 icons, the introduction picture and the window
// icon, drawn by the program itself.
#include <QIcon>
#include <QPixmap>

namespace qv {

// Icon `index` (0..26), `size` pixels square.
QPixmap QVIconPicture(int index, int size);
QPixmap IntroductionPicture(const QSize& size);
QIcon ProgramIcon();

} // namespace qv
