// Fountain texts applied to a shape: the text's fields read, described, and applied
// twice, which gives the same fill as applying it once; the text read back from the
// shape applies as it reads.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "colour/B_ColorFunctions_Fountain.h"
#include "host/A_CheckAppRun.h"

#include <cstdlib>
#include <stdexcept>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    draw::Document& doc = fuzz::activeDocument();
    const QString text = fuzz::text(data, size);
    ParseFountainText(text);
    try {
        FountainTextToCaption(text);
    } catch (const std::out_of_range&) {
    }
    try {
        const draw::Shape shape = doc.ActiveLayer().CreateRectangle(0, 20, 20, 0);
        ApplyFountainText(text, shape);
        const QString once = GetFountainText(shape);
        ApplyFountainText(text, shape);
        if (GetFountainText(shape) != once)
            std::abort();
        if (!once.isEmpty()) {
            const draw::Shape other = doc.ActiveLayer().CreateEllipse(0, 20, 20, 0);
            ApplyFountainText(once, other);
            if (GetFountainText(other) != once)
                std::abort();
        }
    } catch (const draw::HostError&) {
    }
    fuzz::clearPages(doc);
    return 0;
}
