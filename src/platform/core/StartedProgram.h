#pragma once
// The program file this process was started as. Started through the dynamic loader
// (`/lib64/ld-linux-x86-64.so.2 ./Quorvilla`, as launchers and bundlers do, or to run the
// program with another C library), /proc/self/exe and with it Qt's applicationFilePath()
// name the loader; the loader gives AT_EXECFN the program's path then, and otherwise the
// kernel gives it the path the program was started by.

namespace qv::platform {

// The path the program was started by (AT_EXECFN); relative to the folder it was started
// in when it was started so. Null when the system gave none.
const char* StartedProgramPath();

// Whether /proc/self/exe is the program itself (the same file as StartedProgramPath()):
// false when the program was started through the dynamic loader.
bool ExecutableIsTheProgram();

} // namespace qv::platform
