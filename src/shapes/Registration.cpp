#include "shapes/Registration.h"

#include "host/WindowRegistry.h"
#include "shapes/SelectSame.h"

namespace qv {

void RegisterShapesTools() {
    // Icon 18 and hot keys 12 and 13 open it by this name.
    RegisterFormFactory(QString::fromUtf16(SelectSame::FormName), [] { return new SelectSame; });
}

} // namespace qv
