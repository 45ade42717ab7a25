// The plotter (HPGL) import on any bytes.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "automation/draw/formats/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::draw::Document& doc = qv::fuzz::document();
    const QByteArray input = qv::fuzz::bytes(data, size);
    // Only the first 512 bytes are sniffed and the answer is ignored, so this exercises the check
    // itself.
    qv::draw::LooksLikeHpgl(input.left(512));
    const QString path = qv::fuzz::scratchFile(input, QStringLiteral(".plt"));
    try {
        // Import runs whatever the sniff said; a HostError is the expected refusal, and the result
        // is deleted afterwards.
        qv::draw::ShapeRange r = qv::draw::ImportHpglFile(doc.ActiveLayer(), path);
        r.Delete();
    } catch (const qv::draw::HostError&) {
    }
    return 0;
}
