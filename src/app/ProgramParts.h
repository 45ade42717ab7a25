#pragma once
// The program's parts by name: the shell's own windows, the one-shot door commands and
// every tool folder's windows, entered in the window registry. main() calls it once
// before the shell loads; tests call it to open every window the user can reach.
namespace qv {

void RegisterProgramParts();

} // namespace qv
