// The drawing host's native file reader on any bytes.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::draw::Document& doc = qv::fuzz::document();
    // The importer takes a path, so the bytes go to a scratch file with the native extension.
    const QString path = qv::fuzz::scratchFile(qv::fuzz::bytes(data, size), QStringLiteral(".qvd"));
    try {
        qv::draw::ShapeRange r = qv::draw::ImportNativeFile(doc.ActiveLayer(), path);
        // The imported shapes are removed so they do not build up on the active layer over later
        // runs.
        r.Delete();
    } catch (const qv::draw::HostError&) {
    }
    return 0;
}
