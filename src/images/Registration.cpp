#include "images/Registration.h"

#include "host/WindowRegistry.h"

namespace qv {

void RegisterImagesTools() {
}

} // namespace qv
