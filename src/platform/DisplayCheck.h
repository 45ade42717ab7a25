#pragma once
// The program needs a display (X11, for its windows and the global hot keys). Asked
// before the application object is made, so that a start without one ends with one
// plain line instead of Qt's plugin report.
#include <QString>

namespace qv::platform {

// "" when the windows can be shown: a platform other than X11 was chosen through
// QT_QPA_PLATFORM (tests run offscreen), or the X server answers. Otherwise the line
// to tell the user.
QString DisplayProblem();

} // namespace qv::platform
