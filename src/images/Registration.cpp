#include "images/Registration.h"

#include "host/WindowRegistry.h"
#include "automation/imaging/GimpEditor.h"
#include "images/CDRKonckOut.h"
#include "images/Favorites.h"
#include "images/Knockout.h"
#include "images/PhotoShopWork.h"
#include "images/ScreenCapture.h"

namespace qv {

void RegisterImagesTools() {
    // Icon 12 opens the cut-out editor by this name.
    RegisterFormFactory(QString::fromUtf16(Knockout::FormName), [] { return new Knockout; });
    // Icon 13 opens the mask cut-out by this name; icon 22 and hot key 5 the round trip.
    RegisterFormFactory(QString::fromUtf16(CDRKonckOut::FormName), [] { return new CDRKonckOut; });
    RegisterFormFactory(QString::fromUtf16(PhotoShopWork::FormName), [] { return new PhotoShopWork; });
    // The round trip's editor is GIMP, as for the text tools.
    imaging::UseGimpEditor();
    // The table, OCR and favourites windows open the capture overlay by this name.
    RegisterFormFactory(QString::fromUtf16(ScreenCapture::FormName), [] { return new ScreenCapture; });
    // Icon 19 and hot key 20 open the favourites by this name; the capture window's
    // hand-off calls it back by the same name.
    RegisterFormFactory(QString::fromUtf16(Favorites::FormName), [] { return new Favorites; });
}

} // namespace qv
