#pragma once
// The desktop's logout as a road out of the program (platform/DesktopSession.h): what the
// leave keeps is kept when the session manager asks the program to save itself; an unsaved
// drawing is asked about with the drawing host's own question, and 取消 cancels the logout;
// at the session's end ("die") the program leaves as by the tray's 退出, without a farewell
// and without asking again.
namespace qv {

class QuorvillaMain;

// Follows the desktop's session manager, when the session has one of the user's own.
// REQUIRES: platform::TakeSessionAddress before the application object was made; the main
// window lives until the event loop ends.
void FollowDesktopLogout(QuorvillaMain& mainForm);

} // namespace qv
