// The Base64 decoder on any text; what it decodes encodes back to a text it decodes alike.
#include "FuzzSupport.h"
#include "common/clsBASE64.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::clsBASE64 b;
    QByteArray out;
    if (!b.Decoding(out, qv::fuzz::text(data, size)))
        return 0;
    QString again;
    if (b.Encoding(out, again)) {
        QByteArray back;
        if (!b.Decoding(back, again) || back != out)
            std::abort();
    }
    return 0;
}
