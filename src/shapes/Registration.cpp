#include "shapes/Registration.h"

#include "host/WindowRegistry.h"

namespace qv {

void RegisterShapesTools() {
}

} // namespace qv
