#include "vardata/Registration.h"

#include "host/WindowRegistry.h"
#include "vardata/EasyCopy.h"

namespace qv {

void RegisterVardataTools() {
    // The variable-data window: icon 1 and hot key 21.
    RegisterFormFactory(QString::fromUtf16(vardata::EasyCopy::FormName), [] { return new vardata::EasyCopy; });
}

} // namespace qv
