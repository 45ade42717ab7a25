// ReplaceColor and its steps. What to change is found by host queries, one search per
// kind, and fills of simple shapes go to the whole found range in one call; only table
// cells, text shapes, fountain stops and pattern colours are visited one by one.
#include "colour/C_ColorReplacer.h"

#include "automation/draw/Document.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Table.h"
#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "platform/Door.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

const QString kTables = u"@type='plugin:Table'"_s;
const QString kTexts = u"@type='text:artistic' or @type='text:paragraph'"_s;
const QString kSimpleShapes = u"@type='curve' or @type='rectangle' or @type='ellipse' or @type='polygon' or "
                              u"@type='perfectshape' or @type='connector'"_s;
const QString kShapesWithoutFill = u"@fill.type = 'none'"_s;
const QString kRangesWithoutFill = u"@fill.type='none'"_s;
const QString kWithoutOutline = u"@outline.type='none'"_s;
const QString kDrawnOutline = u"@outline[.type = 'solid' or .type = 'dot-dash' or .type = 'enhanced']"_s;
const QString kPatternFill = u"@Fill.Type='pattern'"_s;
const QString kPowerClips = u"!@com.powerclip.IsNull"_s;

// The template's outline widths (document unit: millimetres under the command wrapper).
constexpr double kNewOutlineWidth = 0.2;

draw::ShapeRange search(const draw::ShapeRange& range, bool recursive, const QString& query) {
    return range.FindShapes(draw::FindArgs{.Recursive = recursive, .Query = query});
}

// A colour condition is "" for a colour of a model no query can name; the host would
// read "" as "every shape", so such a colour finds nothing instead.
draw::ShapeRange searchColour(const draw::ShapeRange& range, bool recursive, const QString& condition) {
    if (condition.isEmpty()) return draw::ShapeRange();
    return search(range, recursive, condition);
}
QList<draw::TextRange> runsOfColour(const draw::TextRange& story, const QString& condition) {
    if (condition.isEmpty()) return {};
    return story.FindRanges(condition).items();
}

// Runs one statement: straight through (a failure ends the caller's work), or with its
// failure ignored so that the next statement goes on.
template <class F> void statement(bool ignoreFailure, F&& f) {
    if (ignoreFailure) platform::IgnoreErrors(f);
    else f();
}

void recolourIfSame(draw::Color target, const draw::Color& find, const draw::Color& replacement) {
    if (target.IsSame(find)) target.CopyAssign(replacement);
}

// Every stop of the fountain equal to find: the start, the middle stops and the end (the
// fountain query finds a fill by any of them, so all of them are recoloured).
void recolourFountain(const draw::Fill& fill, const draw::Color& find, const draw::Color& replacement,
                      bool ignoreFailures) {
    draw::FountainFill fountain;
    statement(ignoreFailures, [&] { fountain = fill.Fountain(); });
    statement(ignoreFailures, [&] { recolourIfSame(fountain.StartColor(), find, replacement); });
    draw::FountainColors stops;
    int count = 0;
    statement(ignoreFailures, [&] {
        stops = fountain.Colors();
        count = stops.Count();
    });
    for (int i = 1; i <= count; ++i)
        statement(ignoreFailures, [&] { recolourIfSame(stops.Item(i).Color(), find, replacement); });
    statement(ignoreFailures, [&] { recolourIfSame(fountain.EndColor(), find, replacement); });
}

void recolourPattern(const draw::Fill& fill, const draw::Color& find, const draw::Color& replacement,
                     bool ignoreFailures) {
    draw::PatternFill pattern;
    statement(ignoreFailures, [&] { pattern = fill.Pattern(); });
    statement(ignoreFailures, [&] { recolourIfSame(pattern.FrontColor(), find, replacement); });
    statement(ignoreFailures, [&] { recolourIfSame(pattern.BackColor(), find, replacement); });
}

void replaceInCells(const draw::Shape& table, const draw::Color& find, const draw::Color& replacement,
                    bool findNone, bool replaceNone) {
    if (findNone && replaceNone) return;
    for (const draw::Cell& cell : table.Custom().Cells()) {
        draw::Fill f = cell.Fill();
        if (findNone) {
            if (f.Type() == 0) f.ApplyUniformFill(replacement);
        } else if (f.UniformColor().IsSame(find)) {
            if (replaceNone) f.ApplyNoFill();
            else f.ApplyUniformFill(replacement);
        }
    }
}

void replaceTextFills(const draw::TextRange& story, const draw::Color& find, const draw::Color& replacement,
                      bool findNone, bool replaceNone) {
    if (findNone) {
        if (replaceNone) return;
        for (const draw::TextRange& r : story.FindRanges(kRangesWithoutFill)) r.Fill().ApplyUniformFill(replacement);
        return;
    }
    for (const draw::TextRange& r : runsOfColour(story, BuildColorQuery(find, u"Uniform"_s))) {
        if (replaceNone) r.Fill().ApplyNoFill();
        else r.Fill().UniformColor().CopyAssign(replacement);
    }
    // These two take the replacement colour object whatever replaceNone says.
    for (const draw::TextRange& r : runsOfColour(story, BuildColorQuery(find, u"Fountain"_s)))
        recolourFountain(r.Fill(), find, replacement, false);
    for (const draw::TextRange& r : story.FindRanges(kPatternFill)) recolourPattern(r.Fill(), find, replacement, false);
}

// False when the whole text step is to end (find none, replace none, runs without outline).
bool replaceTextOutlines(const draw::TextRange& story, const draw::Color& find, const draw::Color& replacement,
                         bool findNone, bool replaceNone) {
    if (findNone) {
        const QList<draw::TextRange> bare = story.FindRanges(kWithoutOutline).items();
        if (!bare.isEmpty() && replaceNone) return false;
        for (const draw::TextRange& r : bare) {
            draw::Outline o = r.Outline();
            o.SetWidth(kNewOutlineWidth);
            o.Color().CopyAssign(replacement);
        }
        return true;
    }
    for (const draw::TextRange& r : runsOfColour(story, BuildColorQuery(find, u"Outline"_s))) {
        if (replaceNone) r.Outline().SetNoOutline();
        else r.Outline().Color().CopyAssign(replacement);
    }
    return true;
}

void replaceOutlines(const draw::ShapeRange& shapes, const draw::ShapeRange& simple, draw::Outline& tmpl,
                     const draw::Color& find, const draw::Color& replacement, bool findNone, bool replaceNone) {
    if (findNone) {
        // Every top-level shape of the range, not only the simple ones.
        const draw::ShapeRange bare = search(shapes, false, kWithoutOutline);
        if (bare.Count() == 0 || replaceNone) return;
        tmpl.SetWidth(kNewOutlineWidth);
        tmpl.Color().CopyAssign(replacement);
        bare.ApplyOutline(tmpl);
        return;
    }
    // The drawn outlines of the find colour. Only those change, also when they are
    // removed: the user's other outlines stay. The colour narrows first: on a large page
    // the few shapes of the find colour are quicker to test for a drawn outline than
    // every shape is, and the shapes found are the same.
    const draw::ShapeRange ofColour = searchColour(simple, true, BuildColorQuery(find, u"Outline"_s));
    if (ofColour.Count() == 0) return;
    const draw::ShapeRange matching = search(ofColour, false, kDrawnOutline);
    if (matching.Count() == 0) return;
    if (replaceNone) {
        tmpl.SetWidth(0);
        matching.ApplyOutline(tmpl);
    } else {
        matching.SetOutlineProperties(-1, &replacement);
    }
}

} // namespace

bool ReplaceColor(const draw::ShapeRange& shapes, const draw::Color& find, const draw::Color& replacement,
                  bool findNone, bool replaceNone, bool recursive, bool fill, bool outline, bool text) {
    draw::Outline tmpl = CDRActiveDoc.CreateOutline();
    try {
        ReplaceColorInTables(shapes, find, replacement, findNone, replaceNone, recursive, fill, outline, text);
        if (text) {
            const draw::ShapeRange texts = search(shapes, recursive, kTexts);
            if (texts.Count() > 0) ReplaceColorInTexts(texts, find, replacement, findNone, replaceNone, fill, outline);
        }
        const draw::ShapeRange simple = search(shapes, recursive, kSimpleShapes);
        if (simple.Count() > 0) {
            if (fill) {
                ReplaceUniformFills(simple, find, replacement, findNone, replaceNone);
                if (!findNone && !replaceNone) {
                    ReplaceFountainColors(simple, find, replacement);
                    ReplacePatternColors(simple, find, replacement);
                }
            }
            if (outline) replaceOutlines(shapes, simple, tmpl, find, replacement, findNone, replaceNone);
        }
        bool finished = true;
        for (const draw::Shape& container : search(shapes, recursive, kPowerClips).items())
            finished &= ReplaceColor(container.PowerClip().Shapes().All(), find, replacement, findNone, replaceNone,
                                     recursive, fill, outline, text);
        return finished;
    } catch (const std::exception&) {
        return false;
    }
}

void ReplaceColorInTables(const draw::ShapeRange& shapes, const draw::Color& find, const draw::Color& replacement,
                          bool findNone, bool replaceNone, bool recursive, bool fill, bool outline, bool text) {
    const draw::ShapeRange tables = search(shapes, recursive, kTables);
    for (const draw::Shape& table : tables.items()) {
        if (text)
            ReplaceColorInTexts(*GetTableCellTextShapes(table), find, replacement, findNone, replaceNone, fill,
                                outline);
        if (fill) replaceInCells(table, find, replacement, findNone, replaceNone);
    }
}

void ReplaceColorInTexts(const draw::ShapeRange& texts, const draw::Color& find, const draw::Color& replacement,
                         bool findNone, bool replaceNone, bool fill, bool outline) {
    const draw::ShapeRange found = search(texts, false, kTexts);
    for (const draw::Shape& shape : found.items()) {
        // The whole story: the host's ranges end before their end index.
        const draw::TextRange story = shape.Text().Story();
        if (fill) replaceTextFills(story, find, replacement, findNone, replaceNone);
        if (outline && !replaceTextOutlines(story, find, replacement, findNone, replaceNone)) return;
    }
}

void ReplaceUniformFills(const draw::ShapeRange& simpleShapes, const draw::Color& find,
                         const draw::Color& replacement, bool findNone, bool replaceNone) {
    const draw::ShapeRange found = findNone ? search(simpleShapes, true, kShapesWithoutFill)
                                            : searchColour(simpleShapes, true, BuildColorQuery(find, u"Uniform"_s));
    if (found.Count() == 0) return;
    if (replaceNone) found.ApplyNoFill();
    else found.ApplyUniformFill(replacement);
}

void ReplaceFountainColors(const draw::ShapeRange& simpleShapes, const draw::Color& find,
                           const draw::Color& replacement) {
    draw::ShapeRange found;
    statement(true, [&] { found = searchColour(simpleShapes, true, BuildColorQuery(find, u"Fountain"_s)); });
    for (const draw::Shape& s : found.items()) {
        draw::Fill f;
        statement(true, [&] { f = s.Fill(); });
        recolourFountain(f, find, replacement, true);
    }
}

void ReplacePatternColors(const draw::ShapeRange& simpleShapes, const draw::Color& find,
                          const draw::Color& replacement) {
    draw::ShapeRange found;
    statement(true, [&] { found = search(simpleShapes, true, kPatternFill); });
    for (const draw::Shape& s : found.items()) {
        draw::Fill f;
        statement(true, [&] { f = s.Fill(); });
        recolourPattern(f, find, replacement, true);
    }
}

std::optional<draw::ShapeRange> GetTableCellTextShapes(const draw::Shape& shape) {
    if (shape.IsNull() || shape.Type() != 21) return std::nullopt;
    draw::ShapeRange out;
    for (const draw::Cell& cell : shape.Custom().Cells()) out.Add(cell.TextShape());
    return out;
}

std::optional<draw::ShapeRange> GetTableCellShapes(const draw::Shape& shape) {
    // A cell of this host holds one shape, its text: the shapes inside the cells are the
    // cells' text shapes.
    return GetTableCellTextShapes(shape);
}

QString GetColorListText(const draw::Shape& shape) {
    return shape.Evaluate(u"@colors.foreach('',$lasteval + '|' + $item.tostring)"_s).trimmed();
}

} // namespace qv
