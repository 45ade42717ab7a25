#include "output/Registration.h"

#include "host/WindowRegistry.h"

namespace qv {

void RegisterOutputTools() {
}

} // namespace qv
