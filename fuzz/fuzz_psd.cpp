// The Photoshop reader on any bytes.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "automation/draw/formats/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The application is set up before the reader runs.
    qv::fuzz::application();
    try {
        // The reader takes the bytes directly, with no scratch file.
        qv::draw::ReadPsd(qv::fuzz::bytes(data, size));
    } catch (const qv::draw::HostError&) {
    }
    return 0;
}
