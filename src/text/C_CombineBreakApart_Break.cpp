// Breaking texts apart at delimiters, into lines, words and characters, and texts and
// curves into strokes.
#include "text/C_CombineBreakApart.h"

#include "automation/draw/Document.h"
#include "automation/draw/Text.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"

#include <QStringList>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// The shapes the stroke breaker takes apart, as the query has always been written.
const QString kStrokeShapesQuery =
    u"@type='curve' or @type='text:artistic' or @type='text:paragraph'or @type='Rectangle' or @type='Ellipse'"_s;

void UseMillimetres() { CDRActiveDoc.SetUnit(3); }

// A paragraph text becomes artistic before the host breaks it apart, so that its pieces
// are lines of artistic text; then the pieces.
draw::ShapeRange BreakApartAsArtistic(const draw::Shape& Text) {
    draw::Text text = Text.Text();
    if (!text.IsArtistic()) text.ConvertToArtistic();
    return Text.BreakApartEx();
}

void BreakTexts(const draw::ShapeRange& Shapes, const QString& Delimiters, bool KeepDelimiters, bool NoSpaceBreak,
                bool SingleChars) {
    try {
        UseMillimetres();
        if (Shapes.Count() == 0) return;
        draw::ShapeRange queue =
            Shapes.FindShapes(draw::FindArgs{.Recursive = true, .Query = QString::fromUtf16(TextShapesQuery)});
        while (queue.Count() > 0) {
            draw::ShapeRange one;
            one.Add(queue.Item(1));
            queue.Remove(1);
            BreakOneText(one, Delimiters, KeepDelimiters, NoSpaceBreak, SingleChars);
            if (one.Count() > 1) queue.AddRange(one);
        }
    } catch (const std::exception&) {
        // Quietly: the texts broken so far stay broken.
    }
}

} // namespace

qint32 StoryFindFrom(const draw::TextRange& Story, const QString& Find, qint32 From) {
    if (From < 1) From = 1;
    return Story.Find(Find, From - 1, false) + 1;
}

qint32 GetTextBreakKind(const draw::Shape& Text) {
    const draw::TextRange story = Text.Text().Story();
    if (story.LinesCount() > 1) return 1;
    QString trimmed = story.Text();
    while (trimmed.startsWith(u' ')) trimmed.remove(0, 1);
    while (trimmed.endsWith(u' ')) trimmed.chop(1);
    return trimmed.contains(u' ') ? 2 : 0;
}

void BreakOneText(draw::ShapeRange& R, const QString& Delimiters, bool KeepDelimiters, bool NoSpaceBreak,
                  bool SingleChars) {
    const draw::Shape shape = R.Item(1);
    draw::TextRange story = shape.Text().Story();
    if (!Delimiters.trimmed().isEmpty()) {
        for (const QString& d : Delimiters.split(u' ', Qt::SkipEmptyParts)) {
            qint32 from = 1;
            do {
                const qint32 hit = StoryFindFrom(story, d, from);
                if (hit == 0) break;
                const qint32 at = hit - 1; // the host's 0-based position
                if (KeepDelimiters) story.Range(at, at + qint32(d.size())).InsertAfter(u" "_s);
                else story.Range(at, at + qint32(d.size())).SetText(u" "_s);
                from = hit + qint32(d.size());
            } while (from < story.Length());
        }
    }
    switch (GetTextBreakKind(shape)) {
    case 1:
        R.RemoveAll();
        R.AddRange(BreakApartAsArtistic(shape));
        break;
    case 2:
        if (NoSpaceBreak) break;
        if (SingleChars) {
            R.RemoveAll();
            R.AddRange(BreakApartAsArtistic(shape));
        } else {
            // The words are final: they do not go back to the queue.
            BreakApartAsArtistic(shape);
        }
        break;
    default:
        if (SingleChars) BreakApartAsArtistic(shape);
        break;
    }
}

void BreakTextAtDelimiters(const draw::ShapeRange& Shapes, const QString& Delimiters, bool KeepDelimiters,
                           bool NoSpaceBreak) {
    BreakTexts(Shapes, Delimiters, KeepDelimiters, NoSpaceBreak, false);
}

void BreakTextIntoCharacters(const draw::ShapeRange& Shapes, const QString& Delimiters, bool KeepDelimiters,
                             bool NoSpaceBreak) {
    BreakTexts(Shapes, Delimiters, KeepDelimiters, NoSpaceBreak, true);
}

void CombineHoles(draw::ShapeRange& Pieces) {
    SortShapesByArea(Pieces);
    while (Pieces.Count() > 0) {
        draw::Shape outline = Pieces.Item(1);
        Pieces.Remove(1);
        int i = 1;
        while (i <= Pieces.Count()) {
            const draw::Shape piece = Pieces.Item(i);
            // Inside only: a centre on the outline itself belongs to a stroke of its own.
            if (outline.IsOnShape(piece.CenterX(), piece.CenterY()) == 2) {
                Pieces.Remove(i);
                outline = draw::ShapeRange(QList<draw::Shape>{outline, piece}).Combine();
            } else {
                ++i;
            }
        }
    }
}

void BreakTextIntoStrokes(const draw::ShapeRange& Shapes) {
    try {
        UseMillimetres();
        if (Shapes.Count() == 0) return;
        draw::ShapeRange found = Shapes.FindShapes(draw::FindArgs{.Recursive = true, .Query = kStrokeShapesQuery});
        found = found.UngroupAllEx();
        found.ConvertToCurves();
        found = found.UngroupAllEx();
        draw::ShapeRange pieces;
        for (const draw::Shape& s : found.items()) pieces.AddRange(s.BreakApartEx());
        const std::optional<draw::ShapeRange> clusters = GroupByUnionIntersection(pieces, 0, 0, 0, 0, false);
        if (!clusters) return;
        for (const draw::Shape& cluster : clusters->items()) {
            draw::ShapeRange members = cluster.UngroupAllEx();
            CombineHoles(members);
        }
    } catch (const std::exception&) {
        // Quietly: the strokes made so far stay.
    }
}

} // namespace qv
