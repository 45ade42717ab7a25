// The SVG import on any bytes.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "automation/draw/formats/SvgImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::draw::Document& doc = qv::fuzz::document();
    try {
        // The bytes go straight to the import with no file; the shapes it makes are deleted, and
        // refusals arrive as a HostError.
        qv::draw::ShapeRange r = qv::draw::ImportSvgData(doc.ActiveLayer(), qv::fuzz::bytes(data, size));
        r.Delete();
    } catch (const qv::draw::HostError&) {
    }
    return 0;
}
