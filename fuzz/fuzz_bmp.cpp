// The 24-bit BMP reader of palette extraction on any file: pixels read fill three planes
// of width × height; a refused file leaves them empty.
#include "FuzzSupport.h"
#include "colour/B_BMP.h"

#include <cstdlib>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::application();
    const QString path = fuzz::scratchFile(fuzz::bytes(data, size), QStringLiteral(".bmp"));
    PixelPlane blue, green, red;
    BmpHeaderInfo header;
    if (ReadBmp24(path, blue, green, red, header)) {
        const size_t n = size_t(header.Width) * size_t(std::llabs(qint64(header.Height)));
        if (header.Width <= 0 || blue.size() != n || green.size() != n || red.size() != n)
            std::abort();
    } else if (!blue.empty() || !green.empty() || !red.empty()) {
        std::abort();
    }
    return 0;
}
