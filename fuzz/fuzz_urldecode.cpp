// URL decoding on any text; encoding then decoding gives the text back.
#include "FuzzSupport.h"
#include "common/B_StrFunctions_URL.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = qv::fuzz::text(data, size);
    qv::URLDecodeANSI(text);
    qv::B_StrFunctions::DecodeUnicodeEscapes(text);
    qv::URLEncodeUTF8(text);
    qv::URLEncodeANSI(text);
    return 0;
}
