#pragma once
// Enters this folder's windows and one-shot commands in the window registry
// (host/WindowRegistry.h), so that the shell's icons and hot keys and the other tools
// reach them by name. main() calls it once before the shell starts.
namespace qv {
void RegisterVardataTools();
} // namespace qv
