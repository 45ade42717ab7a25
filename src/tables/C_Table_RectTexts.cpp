// Loose texts placed into closed shapes that stand for the cells of a table.
#include "tables/C_Table.h"

#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"
#include "text/C_CombineBreakApart.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// The texts placed in a shape whose StaticID is (Same) or is not (!Same) the one given.
QString placedQuery(qint32 staticId, bool same) {
    return u"@com.Text.Frame.IsInsideContainer = true and @com.Text.Frame.container.staticid"_s +
           (same ? u"= '"_s : u"<> '"_s) + QString::number(staticId) + u"'"_s;
}

// Whether each shape is a text placed in no shape. Both placed queries pass over such
// texts: only a range holding another shape needs them asked (each query a new text,
// compiled afresh, costs more than the box search that found the texts).
bool allLooseTexts(const draw::ShapeRange& texts) {
    constexpr int kText = 6;
    for (const draw::Shape& s : texts.items())
        if (s.Type() != kText || s.Text().Frame().IsInsideContainer())
            return false;
    return true;
}

} // namespace

void FillTextIntoRectTable(const draw::ShapeRange& TBRng, draw::ShapeRange& TxTRng) {
    try {
        for (const draw::Shape& cell : TBRng.items()) {
            if (TxTRng.Count() == 0)
                return;
            const qint32 id = cell.StaticID();
            draw::ShapeRange texts =
                FindShapesByCenterInBox(TxTRng, cell.LeftX(), cell.TopY(), cell.RightX(), cell.BottomY(), true);
            const bool loose = allLooseTexts(texts);
            // A text placed in a neighbouring shape stays there, and stays to be placed.
            if (!loose)
                texts.RemoveRange(texts.FindShapes({.Query = placedQuery(id, false)}));
            TxTRng.RemoveRange(texts);
            if (texts.Count() == 0)
                continue;
            draw::Shape target = loose ? draw::Shape() : texts.FindShape({.Query = placedQuery(id, true)});
            const bool placed = !target.IsNull();
            if (!placed)
                target = GetFirstShapeInOrder(texts, 1, 0);
            texts.Remove(texts.IndexOf(target));
            while (texts.Count() > 0) {
                const draw::Shape next = GetFirstShapeInOrder(texts, 1, 0);
                texts.Remove(texts.IndexOf(next));
                CombineTwoTexts(next, target, u"\r\n"_s);
            }
            if (!placed)
                target.Text().PlaceTextInside(cell);
        }
    } catch (const std::exception&) {
        // The first failure ends the placing; what was placed stays in its shape.
    }
}

} // namespace qv
