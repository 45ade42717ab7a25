#include "text/Registration.h"

#include "host/WindowRegistry.h"

namespace qv {

void RegisterTextTools() {
}

} // namespace qv
