#include "platform/core/StartedProgram.h"

#include <sys/auxv.h>
#include <sys/stat.h>

namespace qv::platform {

const char* StartedProgramPath() {
    return reinterpret_cast<const char*>(getauxval(AT_EXECFN));
}

bool ExecutableIsTheProgram() {
    const char* started = StartedProgramPath();
    struct stat self {}, program {};
    return started && ::stat("/proc/self/exe", &self) == 0 && ::stat(started, &program) == 0 &&
           self.st_dev == program.st_dev && self.st_ino == program.st_ino;
}

} // namespace qv::platform
