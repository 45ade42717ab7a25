#include "text/OcrPositionText.h"

#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/Text.h"
#include "common/clsJson.h"
#include "host/A_CheckAppRun.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv {

bool IsOcrErrorAnswer(const QString& Json) {
    const qsizetype at = Json.indexOf(u"error_msg"_s);
    return at >= 0 && at < 39;
}

namespace {
double number(const std::shared_ptr<JsonMap>& map, const QString& key) {
    return map ? map->Item(key).toText().toDouble() : 0.0;
}
} // namespace

std::optional<draw::ShapeRange> CreateOCRPositionText(const QString& Json, qint32 PictureWidth, qint32 PictureHeight,
                                                      double Left, double Right, double Top, double Bottom,
                                                      bool Stretch) {
    clsJson parser;
    const JsonValue root = parser.Parse(Json);
    const std::shared_ptr<JsonMap> top = root.toMap();
    if (!root.isMap() || !top || number(top, u"words_result_num"_s) <= 0)
        return std::nullopt;
    const double W = std::abs(Right - Left);
    const double H = std::abs(Top - Bottom);
    const double PW = PictureWidth;
    const double PH = PictureHeight;
    const draw::Layer layer = CDRActiveDoc.ActiveLayer();
    draw::ShapeRange result;
    const std::shared_ptr<JsonList> lines = top->Item(u"words_result"_s).toList();
    const qsizetype count = lines ? lines->Count() : 0;
    for (qsizetype i = 1; i <= count; ++i) {
        const std::shared_ptr<JsonMap> line = lines->Item(i).toMap();
        if (!line)
            continue;
        const QString words = line->Item(u"words"_s).toText();
        if (words.isEmpty())
            continue;
        const std::shared_ptr<JsonMap> loc = line->Item(u"location"_s).toMap();
        const double w = number(loc, u"width"_s) * W / PW;
        const double h = number(loc, u"height"_s) * H / PH;
        const double x = Left + number(loc, u"left"_s) * W / PW;
        const double y = Top - number(loc, u"top"_s) * H / PH;

        const draw::Shape text =
            layer.CreateArtisticText(x, y, words, 0, -1, u"黑体"_s, 8, -2, -2, 0, 1);
        draw::TextRange story = text.Text().Story();
        story.SetCharSpacing(20);
        result.Add(text);

        const double tw = text.SizeWidth();
        const double th = text.SizeHeight();
        // A line of blanks has no ink to measure: it keeps its size.
        if (tw <= 0 || th <= 0)
            continue;
        const double rw = w / tw;
        const double rh = h / th;
        const double ax = text.LeftX();
        const double ay = text.TopY();
        if (Stretch) {
            text.StretchEx(ax, ay, rw, rh);
        } else if (rh > rw) {
            text.StretchEx(ax, ay, rw, rw);
        } else {
            text.StretchEx(ax, ay, rh, rh);
            const double width = text.SizeWidth();
            const double d = w - width;
            const qsizetype n = words.size();
            if (d != 0 && n > 1 && width > 0)
                story.SetCharSpacing((d / double(n - 1)) / (width / double(n)));
        }
    }
    return result;
}

} // namespace qv
