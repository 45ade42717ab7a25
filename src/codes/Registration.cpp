#include "codes/Registration.h"

#include "host/WindowRegistry.h"

namespace qv {

void RegisterCodesTools() {
}

} // namespace qv
