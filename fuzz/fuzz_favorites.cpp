// The favourites' stored addresses: whatever is stored, only an http or https address
// with a host comes out to be opened.
#include "FuzzSupport.h"
#include "images/Favorites.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QUrl url = qv::FavoriteWebAddress(qv::fuzz::text(data, size));
    if (url.isValid()) {
        const QString scheme = url.scheme();
        if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
            std::abort();
    }
    return 0;
}
