#pragma once
// Every door into the system's logic (an icon, a hot key, a button, a timer) runs its
// command through RunDoor, so that no exception reaches Qt's event loop: a failure is
// told to the user and the program goes on. What a door forgets, the program's
// application object (GuardedApplication) catches as it delivers the event.
#include <QString>
#include <functional>

namespace qv::platform {

// Runs `command`; on an exception shows a message box naming `doorName` and the
// failure, in Chinese (platform::UserText; a door name without Chinese is left out).
// Answers whether the command ran to its end.
bool RunDoor(const QString& doorName, const std::function<void()>& command);

// Tells the user, in the message box RunDoor shows, that the door named `doorName`
// failed with the exception being handled.
// REQUIRES: called inside a catch block.
void TellDoorFailure(const QString& doorName);

// Runs one step whose failure the caller chooses to ignore; answers whether it ran.
bool IgnoreErrors(const std::function<void()>& step);

} // namespace qv::platform
