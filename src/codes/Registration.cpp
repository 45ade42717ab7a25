#include "codes/Registration.h"

#include "codes/QRCodeCreater.h"
#include "host/WindowRegistry.h"

namespace qv {

void RegisterCodesTools() {
    // The QR window: icon 10.
    RegisterFormFactory(QString::fromUtf16(QRCodeCreater::FormName), [] { return new QRCodeCreater; });
}

} // namespace qv
