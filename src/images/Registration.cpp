#include "images/Registration.h"

#include "host/WindowRegistry.h"
#include "images/Knockout.h"

namespace qv {

void RegisterImagesTools() {
    // Icon 12 opens the cut-out editor by this name.
    RegisterFormFactory(QString::fromUtf16(Knockout::FormName), [] { return new Knockout; });
}

} // namespace qv
