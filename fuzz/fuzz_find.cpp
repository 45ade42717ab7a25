// Searches answer what the query answers shape by shape: a query that compiles is run
// through FindShapes on a range (top level and recursive), a page and a layer, whose
// index, box columns and look rows must find exactly the shapes that evaluating it on
// each shape finds, in the same order, and fail where that fails.
#include "FuzzSupport.h"
#include "automation/draw/Color.h"
#include "automation/draw/ColorValue.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/Query.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace qv::draw;

namespace {

// Shapes of few colours, so that each colour and kind is met many times, beside texts, a
// table, a group and a PowerClip.
Page& page() {
    static Page p = [] {
        Document& doc = qv::fuzz::document();
        Layer layer = doc.ActiveLayer();
        const ColorValue red = ColorValue::cmyk(0, 100, 100, 0);
        QList<Shape> grouped;
        for (int i = 0; i < 300; ++i) {
            const double x = (i % 20) * 10, y = (i / 20) * 10;
            Shape s = i % 7 == 3 ? layer.CreateEllipse(x, y + 8, x + 8, y) : layer.CreateRectangle(x, y + 8, x + 8, y);
            s.SetName(QStringLiteral("s%1").arg(i));
            if (i % 5 == 0) s.ApplyUniformFill(Color(red));
            else if (i % 5 == 1) s.ApplyUniformFill(Color(ColorValue::cmyk(i % 3 * 7, 20, 30, 0)));
            else if (i % 5 == 2) s.ApplyNoFill();
            else s.ApplyUniformFill(Color(ColorValue::rgb(255, 0, i % 2)));
            if (i % 4 == 0) s.Outline().Color().CopyAssign(Color(red));
            if (i == 1 || i == 2 || i == 5) grouped << s;
        }
        layer.CreateArtisticText(0, 200, QStringLiteral("abc")).Text().Story().Range(0, 1).Fill().ApplyUniformFill(Color(red));
        layer.CreateParagraphText(0, 260, 50, 210, QStringLiteral("para"));
        layer.CreateCustomShape(QStringLiteral("Table"), 100, 260, 160, 210, 2, 2);
        ShapeRange(grouped).Group();
        Shape clip = layer.CreateRectangle(200, 260, 260, 210);
        layer.CreateRectangle(210, 250, 220, 220).AddToPowerClip(clip);
        return doc.ActivePage();
    }();
    return p;
}

// The static ids found, or nullopt where the search failed.
std::optional<QList<qint32>> found(const std::function<ShapeRange()>& search) {
    try {
        QList<qint32> ids;
        for (const Shape& s : search().items()) ids << s.StaticID();
        return ids;
    } catch (const HostError&) {
        return std::nullopt;
    }
}

std::optional<QList<qint32>> scanned(const Query& q, const ShapeRange& all) {
    try {
        QList<qint32> ids;
        for (const Shape& s : all.items())
            if (q.Matches(s)) ids << s.StaticID();
        return ids;
    } catch (const HostError&) {
        return std::nullopt;
    }
}

void same(const std::optional<QList<qint32>>& searched, const std::optional<QList<qint32>>& scan, const char* where,
          const QString& query) {
    if (searched == scan) return;
    std::fprintf(stderr, "%s: the search and the shape-by-shape answer differ (%s / %s) for %s\n", where,
                 searched ? qPrintable(QString::number(searched->size())) : "error",
                 scan ? qPrintable(QString::number(scan->size())) : "error", qPrintable(query));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Page& p = page();
    const QString text = qv::fuzz::text(data, size);
    std::optional<Query> q;
    try {
        q = Query::Compile(text);
    } catch (const HostError&) {
        return 0;
    }
    const Shapes shapes = p.Shapes();
    const ShapeRange all = shapes.All();
    const ShapeRange deep = shapes.FindShapes({.Recursive = true});
    same(found([&] { return all.FindShapes({.Query = text}); }), scanned(*q, all), "range", text);
    same(found([&] { return all.FindShapes({.Recursive = true, .Query = text}); }), scanned(*q, deep), "range, recursive",
         text);
    same(found([&] { return shapes.FindShapes({.Recursive = true, .Query = text}); }), scanned(*q, deep), "page", text);
    same(found([&] { return p.ActiveLayer().Shapes().FindShapes({.Query = text}); }),
         scanned(*q, p.ActiveLayer().Shapes().All()), "layer", text);
    return 0;
}
