// The JSON reader on any text; what it reads is written back and read again.
#include "FuzzSupport.h"
#include "common/clsJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::clsJson json;
    const qv::JsonValue v = json.Parse(qv::fuzz::text(data, size));
    const QString again = json.toString(v);
    if (!again.isEmpty())
        qv::clsJson().Parse(again);
    return 0;
}
