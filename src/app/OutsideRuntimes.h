#pragma once
// What the program holds of runtimes that are not its own, let go of while those still
// live. LibreOffice's UNO runtime, Qt's X connection and the SQL drivers' libraries end in
// the exit handlers or with the application object, in an order the program does not
// choose; an object of theirs that a static of the program held until then was released
// into a runtime already gone (the office suite's connection: a segmentation fault after
// main returned, every time the program had used the office).
namespace qv {

// Once, at the end of main, after the windows closed on the way out were deleted and while
// the application object still exists: uninstalls the office suite (its connection to the
// office, and so the last handle into UNO), ends the global hot keys (grabbed on Qt's X
// connection) and closes the database connections still open. The user's office goes on
// running.
void LetGoOfOutsideRuntimes();

} // namespace qv
