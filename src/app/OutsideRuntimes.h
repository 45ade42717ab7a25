#pragma once
// What the program holds of runtimes that are not its own, let go of while those still
// live. LibreOffice's UNO runtime, Qt's X connection and the SQL drivers' libraries end in
// the exit handlers or with the application object, in an order the program does not
// choose; an object of theirs that a static of the program held until then was released
// into a runtime already gone (the office suite's connection: a segmentation fault after
// main returned, every time the program had used the office).
//
// The holders of those objects (the office suite, the spooler, the hot keys) are never
// destroyed by the exit handlers: a process that ends without reaching the end of main
// (Qt's exit(1) from inside the event loop when the X server goes or the program's X
// connection is killed) leaves what they hold to go with the process, and ends with Qt's
// exit code instead of a crash in the exit handlers.
namespace qv {

// Once, at the end of main, after the windows closed on the way out were deleted and while
// the application object still exists: uninstalls the office suite (its connection to the
// office, and so the last handle into UNO), ends the global hot keys (grabbed on Qt's X
// connection), closes the spooler's connection to the CUPS server and the database
// connections still open. The user's office goes on running.
void LetGoOfOutsideRuntimes();

} // namespace qv
