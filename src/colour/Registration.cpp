#include "colour/Registration.h"

#include "colour/ColorReplacer.h"
#include "host/WindowRegistry.h"

namespace qv {

void RegisterColourTools() {
    // Icon 17 and hot key 11 open it by this name.
    RegisterFormFactory(QString::fromUtf16(ColorReplacer::FormName), [] { return new ColorReplacer; });
}

} // namespace qv
