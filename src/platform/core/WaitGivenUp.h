#pragma once
// A command's wait for an outside program given up: the window whose command waited was
// closed, or the program is being left. Thrown through the command, which ends there without
// a word (RunDoor and the application's notify pass it over): the user did not ask for it to
// go on, and telling them that it "failed" would be untrue. Deliberately no std::exception,
// so that the commands' own catches of failures let it through.
namespace qv::platform {

struct WaitGivenUp {};

} // namespace qv::platform
