#pragma once
// An X server of the test process's own (Xvfb, 1366 × 768), for the cases that end it under
// the program: the display's end as the program meets it when a session ends.
#include <QProcess>

namespace qv::e2e {

// Starts one on the first display number free and names it in DISPLAY; null when none
// started. Test processes running at the same time never share a number: each claims its
// number with a lock before its server takes it, held until the server ended (or the process
// did).
QProcess* StartOwnXServer();

// Ends the server (as a session's end does) and waits for it, then lets its number go; false
// when it did not end.
bool EndOwnXServer(QProcess* server);

// A test process's main on an X server of its own: the server started in `server` (a case
// that ends it starts the next there), every test run, the server ended.
int RunAllTestsOnOwnXServer(int argc, char** argv, QProcess*& server);

} // namespace qv::e2e
