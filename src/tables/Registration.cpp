#include "tables/Registration.h"

#include "host/WindowRegistry.h"

namespace qv {

void RegisterTablesTools() {
}

} // namespace qv
