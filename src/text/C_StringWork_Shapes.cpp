#include "text/C_StringWork_Shapes.h"

#include "automation/draw/Text.h"
#include "text/C_CombineBreakApart.h"

#include <QRegularExpression>
#include <algorithm>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// A story's paragraph breaks as the reader writes them. A story that went through the
// combiner may hold CR LF, which is one break, not two.
QString StoryWithBreaks(const draw::Shape& Text, const QString& Break) {
    static const QRegularExpression breaks(u"\r\n?"_s);
    QString story = Text.Text().Story().Text();
    return story.replace(breaks, Break);
}

// Replaces Shapes by its texts; false when there are none.
bool TakeTexts(draw::ShapeRange& Shapes) {
    if (Shapes.Count() == 0) return false;
    Shapes = Shapes.FindShapes(draw::FindArgs{.Recursive = true, .Query = QString::fromUtf16(TextShapesQuery)});
    return Shapes.Count() > 0;
}

} // namespace

QString GetTextFromCDRShapes(draw::ShapeRange& Shapes, qint32 Horizontal) {
    QString result;
    try {
        if (!TakeTexts(Shapes)) return result;
        TextBandReader reader(Shapes, Horizontal != 0 ? 1 : 0);
        QList<draw::Shape> band;
        bool firstBand = true;
        while (reader.NextBand(band)) {
            if (!firstBand) result += u"\r\n"_s;
            firstBand = false;
            bool bandEmpty = true;
            for (const draw::Shape& text : band) {
                const QString story = StoryWithBreaks(text, u"\r\n"_s);
                if (!bandEmpty) result += u'\t';
                result += story;
                bandEmpty = bandEmpty && story.isEmpty();
            }
        }
    } catch (const std::exception&) {
        // The text read so far.
    }
    return result;
}

bool GetTableFromCDRShapes(draw::ShapeRange& Shapes, qint32 Horizontal, QStringList& Lines, qint32& MaxCol,
                           qint32& MaxRow) {
    MaxCol = -1;
    MaxRow = -1;
    if (!TakeTexts(Shapes)) return false;
    const bool rows = Horizontal != 0;
    qint32& bands = rows ? MaxRow : MaxCol;
    qint32& widest = rows ? MaxCol : MaxRow;
    TextBandReader reader(Shapes, rows ? 1 : 0);
    QList<draw::Shape> band;
    while (reader.NextBand(band)) {
        ++bands;
        QString line;
        for (const draw::Shape& text : band) {
            if (!line.isEmpty()) line += u'\t';
            line += StoryWithBreaks(text, u" "_s);
        }
        widest = std::max(widest, qint32(band.size()) - 1);
        Lines.resize(bands + 1);
        Lines[bands] = line;
    }
    return true;
}

} // namespace qv
