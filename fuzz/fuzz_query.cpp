// The query language: any text compiles or is refused with a HostError; what compiles
// runs on a few shapes.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Query.h"
#include "automation/draw/Shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto shapes = [] {
        qv::draw::Layer layer = qv::fuzz::document().ActiveLayer();
        return std::vector<qv::draw::Shape>{layer.CreateRectangle(0, 10, 10, 0), layer.CreateEllipse(5, 20, 25, 0),
                                            layer.CreateArtisticText(1, 1, QStringLiteral("文字"))};
    }();
    try {
        const qv::draw::Query q = qv::draw::Query::Compile(qv::fuzz::text(data, size));
        for (const qv::draw::Shape& s : shapes) {
            q.Matches(s);
            q.Evaluate(s);
        }
    } catch (const qv::draw::HostError&) {
    }
    return 0;
}
