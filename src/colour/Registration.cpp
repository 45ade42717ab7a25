#include "colour/Registration.h"

#include "colour/CDRLuckyWheel.h"
#include "host/WindowRegistry.h"

namespace qv {

void RegisterColourTools() {
    // The pie and rose chart window: icon 6.
    RegisterFormFactory(QString::fromUtf16(CDRLuckyWheel::FormName), [] { return new CDRLuckyWheel; });
}

} // namespace qv
