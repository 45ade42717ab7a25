#include "images/Registration.h"

#include "host/WindowRegistry.h"
#include "images/Favorites.h"
#include "images/Knockout.h"

namespace qv {

void RegisterImagesTools() {
    // Icon 12 opens the cut-out editor by this name.
    RegisterFormFactory(QString::fromUtf16(Knockout::FormName), [] { return new Knockout; });
    // Icon 19 and hot key 20 open the favourites by this name; the capture window's
    // hand-off calls it back by the same name.
    RegisterFormFactory(QString::fromUtf16(Favorites::FormName), [] { return new Favorites; });
}

} // namespace qv
