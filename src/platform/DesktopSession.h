#pragma once
// The desktop's session manager (X11's XSMP, which KDE Plasma, Xfce, LXQt and GNOME's session
// for X11 programs speak): a logout reaches the program as "save yourself" (with the leave
// coming: shutdown, and whether the user may be asked) and then "die", after which the X
// server goes away.
//
// The program speaks XSMP itself instead of leaving it to Qt: Qt answered "save yourself" at
// once without asking about the unsaved drawing, and turned "die" into a quit that the icon
// bar refuses (it only hides to the tray), so the program outlived the logout.
//
// - "Save yourself" keeps at once what the leave keeps (`keep`). When the leave is coming, the
//   user may be asked and there is unsaved work, the program asks the session manager for its
//   turn and then asks the user (`askAboutUnsavedWork`); a "keep it open" answer cancels the
//   logout, and the program goes on as before.
// - "Die" ends the program (`end`): at once, without asking again.
// - A program that ends while the session manager waits for its answer (the user left it
//   from the question) says it is done and lets the logout go on: there is nothing left to
//   keep open.
// - Only a session manager of the user's own is spoken to, and that is known before the first
//   byte is sent (SessionManagerSocket): one on this machine (the local transports of
//   SESSION_MANAGER) whose socket file is the user's and whose listener runs as the user
//   (SO_PEERCRED on a connection that sends nothing). libICE is handed that checked file
//   itself, so that neither an abstract socket name (which any account can take) nor a file
//   put in its place later is ever connected to; once connected, the peer is checked again.
//   Another account's listener gets no byte, and the program runs on without a session
//   manager.
// - The session manager lets in only a client that shows the cookie it filed in the user's ICE
//   authority file under the id of the listener reached; libICE looks it up by the id it
//   connects with, the held file's own: for the moment of the connection the cookies are filed
//   under that id too (SessionManagerCookies).
// - A desktop whose session manager the program cannot follow (none of the user's own, no
//   cookie that lets it in, refused) is told to the user at once (`notFollowed`): a logout
//   will then end the program without asking about unsaved work, and the user may save
//   meanwhile. A desktop without a session manager says nothing.
//
// The handlers run from the program's event loop, never inside the session library's own
// message processing: asking the user is a modal wait, during which more messages (a
// cancelled logout, "die") come in.
#include <QString>
#include <functional>

namespace qv::platform {

struct DesktopSessionHooks {
    // Writes at once what the program keeps for its next start.
    std::function<void()> keep;
    // Whether anything would be lost at the end (a drawing with unsaved changes).
    std::function<bool()> hasUnsavedWork;
    // Asks the user about the unsaved work, as the leave asks, and calls `answered` once: with
    // false when the user kept it open (the logout is then cancelled), else true. It may call
    // it later, from the event loop, when a question already on the screen answers for the
    // logout too (the leave's); an exception it lets out counts as kept open.
    std::function<void(std::function<void(bool goOn)> answered)> askAboutUnsavedWork;
    // Ends the program, asking nothing more.
    std::function<void()> end;
    // Tells the user that the desktop's session manager is not followed (a logout will not ask
    // about unsaved work), without taking the keyboard or waiting for an answer.
    std::function<void()> notFollowed;
};

// Takes the session manager's address out of the environment before the application object
// is made, so that Qt does not answer the session manager itself; the address is kept for
// FollowDesktopSession, and the programs the program starts later (the office, the image
// editor) get it back, since they are sessions' clients of their own.
// REQUIRES: called before the QGuiApplication is constructed; ReturnSessionAddress after.
void TakeSessionAddress();
void ReturnSessionAddress();

// Connects to the session manager kept by TakeSessionAddress, if any and if it is the user's
// own, and follows it until the program ends. The check and the connection are made
// meanwhile, on a thread of their own: a session manager that never answers (or never takes
// the check's connection) holds nothing. Says on the error output why a session manager was
// not followed, and calls `notFollowed` from the event loop then. False when there is none on
// this machine to connect to.
// REQUIRES: the application object exists; the hooks stay valid while the program runs.
bool FollowDesktopSession(DesktopSessionHooks hooks);

// Closes the connection to the session manager (the program's end); a logout still waiting
// for the program's answer is told that the program is done and does not cancel it.
void LeaveDesktopSession();

} // namespace qv::platform
