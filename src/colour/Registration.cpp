#include "colour/Registration.h"

#include "colour/CDRLuckyWheel.h"
#include "colour/ColorReplacer.h"
#include "host/WindowRegistry.h"

namespace qv {

void RegisterColourTools() {
    // The pie and rose chart window: icon 6.
    RegisterFormFactory(QString::fromUtf16(CDRLuckyWheel::FormName), [] { return new CDRLuckyWheel; });
    // Icon 17 and hot key 11 open it by this name.
    RegisterFormFactory(QString::fromUtf16(ColorReplacer::FormName), [] { return new ColorReplacer; });
}

} // namespace qv
