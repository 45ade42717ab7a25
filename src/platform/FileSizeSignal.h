#pragma once
// A write past the file-size limit (`ulimit -f`, RLIMIT_FSIZE) raises SIGXFSZ, whose default
// ends the process: every unsaved document would go with it, and the save that went too far
// would never tell why. Ignored, the write fails with EFBIG instead, the save's atomic
// replacement keeps the old file, and the user reads "文件超出系统允许的大小".

namespace qv::platform {

// Ignores SIGXFSZ for the whole process (and the programs it starts, which inherit it).
// The program's start calls it first.
void IgnoreFileSizeSignal();

} // namespace qv::platform
