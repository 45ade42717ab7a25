#include "vardata/Registration.h"

#include "host/WindowRegistry.h"

namespace qv {

void RegisterVardataTools() {
}

} // namespace qv
