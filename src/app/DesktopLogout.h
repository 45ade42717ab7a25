#pragma once
// The desktop's logout as a road out of the program (platform/DesktopSession.h): what the
// leave keeps is kept when the session manager asks the program to save itself; an unsaved
// drawing is asked about with the drawing host's own question, and 取消 cancels the logout;
// at the session's end ("die") the program leaves as by the tray's 退出, without a farewell
// and without asking again. The logout and the user's own leave (hot key 3, 退出) ask one
// question between them, whichever comes first: its answer is the other's too, and an answer
// that ends the program lets the logout go on. A desktop whose session manager the program
// cannot follow shows the timed notice "未能加入桌面的会话管理器：注销时不会询问是否保存图稿，
// 请在注销前保存。" (ShowInfoMessage, which takes no keyboard), so that the user saves meanwhile.
namespace qv {

class QuorvillaMain;

// Follows the desktop's session manager, when the session has one of the user's own.
// It takes over ShellLeaveHook, calling the hook set before for the leave itself.
// REQUIRES: platform::TakeSessionAddress before the application object was made;
// ShellLeaveHook set; the main window lives until the event loop ends.
void FollowDesktopLogout(QuorvillaMain& mainForm);

} // namespace qv
