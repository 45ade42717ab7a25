#include "shapes/Registration.h"

#include "host/WindowRegistry.h"
#include "shapes/EasyAlign.h"
#include "shapes/EasyAlignDistribute.h"
#include "shapes/EasyGroup.h"
#include "shapes/EasySort.h"
#include "shapes/EasyBounding.h"
#include "shapes/PageManagement.h"
#include "shapes/SelectSame.h"

namespace qv {

void RegisterShapesTools() {
    // Icon 18 and hot keys 12 and 13 open it by this name.
    RegisterFormFactory(QString::fromUtf16(SelectSame::FormName), [] { return new SelectSame; });
    // Icon 4 and hot key 16 open the smart-centring window by this name.
    RegisterFormFactory(QString::fromUtf16(EasyAlign::FormName), [] { return new EasyAlign; });
    // Icon 15 opens the align-and-distribute window by this name.
    RegisterFormFactory(QString::fromUtf16(EasyAlignDistribute::FormName), [] { return new EasyAlignDistribute; });
    // Icon 9 and hot key 19.
    RegisterFormFactory(QString::fromUtf16(EasySort::FormName), [] { return new EasySort; });
    // Icon 3, and hot key 24, which then calls ShowEasyGroupTop.
    RegisterFormFactory(QString::fromUtf16(EasyGroup::FormName), [] { return new EasyGroup; });
    // Icon 11 and hot key 17.
    RegisterFormFactory(QString::fromUtf16(EasyBounding::FormName), [] { return new EasyBounding; });
    // Icon 25.
    RegisterFormFactory(QString::fromUtf16(PageManagement::FormName), [] { return new PageManagement; });
}

} // namespace qv
