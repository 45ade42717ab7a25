#include "colour/Registration.h"

#include "host/WindowRegistry.h"

namespace qv {

void RegisterColourTools() {
}

} // namespace qv
