// Combining loose texts band by band, and the band reader the text readers share.
#include "text/C_CombineBreakApart.h"

#include "automation/draw/Text.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

TextBandReader::TextBandReader(draw::ShapeRange Texts, qint32 Order) : m_texts(std::move(Texts)), m_order(Order) {
    if (m_texts.Count() == 0) return;
    m_left = m_texts.LeftX();
    m_top = m_texts.TopY();
    m_right = m_texts.RightX();
    m_bottom = m_texts.BottomY();
}

bool TextBandReader::NextBand(QList<draw::Shape>& Band) {
    Band.clear();
    if (m_texts.Count() == 0) return false;
    const draw::Shape first = GetFirstShapeInOrder(m_texts, m_order, 0);
    draw::ShapeRange band =
        m_order == 1 ? FindShapesInBox(m_texts, m_left, first.TopY(), m_right, first.BottomY(), true)
                     : FindShapesInBox(m_texts, first.LeftX(), m_top, first.RightX(), m_bottom, true);
    // A text of no height (or width) overlaps nothing, not even itself; it still makes a
    // band, or the reading would never end.
    if (!band.Contains(first)) band.Add(first);
    m_texts.RemoveRange(band);
    while (band.Count() > 0) {
        const draw::Shape next = GetFirstShapeInOrder(band, m_order, 0);
        Band << next;
        band.Remove(band.IndexOf(next));
    }
    return true;
}

void CombineTwoTexts(const draw::Shape& First, const draw::Shape& Second, const QString& Separator) {
    try {
        draw::TextRange story = Second.Text().Story();
        if (!Separator.isEmpty() && !story.Text().isEmpty()) story.InsertAfter(Separator);
        draw::ShapeRange(QList<draw::Shape>{First, Second}).Combine();
    } catch (const std::exception&) {
        // Quietly: the caller goes on with the next pair.
    }
}

draw::ShapeRange CombineTextsByBands(const draw::ShapeRange& Shapes, bool ByRows, bool JoinInLine,
                                     const QString& Separator) {
    draw::ShapeRange result;
    try {
        const draw::ShapeRange texts =
            Shapes.FindShapes(draw::FindArgs{.Recursive = true, .Query = QString::fromUtf16(TextShapesQuery)});
        if (texts.Count() == 0) return result;
        TextBandReader reader(texts, ByRows ? 1 : 0);
        const QString joint = JoinInLine ? Separator : u"\r\n"_s;
        QList<draw::Shape> band;
        while (reader.NextBand(band)) {
            const draw::Shape head = band.takeFirst();
            for (const draw::Shape& next : band) CombineTwoTexts(next, head, joint);
            result.Add(head);
        }
    } catch (const std::exception&) {
        // What was combined so far stays, and is answered.
    }
    return result;
}

} // namespace qv
