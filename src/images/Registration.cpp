#include "images/Registration.h"

#include "host/WindowRegistry.h"
#include "images/Knockout.h"
#include "images/ScreenCapture.h"

namespace qv {

void RegisterImagesTools() {
    // Icon 12 opens the cut-out editor by this name.
    RegisterFormFactory(QString::fromUtf16(Knockout::FormName), [] { return new Knockout; });
    // The table, OCR and favourites windows open the capture overlay by this name.
    RegisterFormFactory(QString::fromUtf16(ScreenCapture::FormName), [] { return new ScreenCapture; });
}

} // namespace qv
