#pragma once
// Module C_ColorReplacer: colour queries, the colour replacement engine and the colour
// under a click. Select-same, smart centring, the table and text tools and the colour
// windows take these operations from here.
//
// Colours are the drawing host's. A colour read from a shape (Fill.UniformColor,
// Outline.Color, fountain and pattern colours) is live: assigning into it recolours the
// shape, so callers that keep a colour answered here make a copy (CopyAssign/GetCopy).
// Lengths and points are in the document's unit, which the command wrapper leaves at
// millimetres.
#include "automation/draw/Color.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"

#include <QString>
#include <optional>

namespace qv {

// ---- Colour queries -----------------------------------------------------------------------
//
// Pure text builders: they read the colour's model (Type) and channels as whole numbers
// and create, select or change nothing. Models served: 1 Pantone, 2 CMYK, 4 CMY,
// 5 RGB, 6 HSB, 7 HLS, 9 grayscale, 11 YIQ, 12 Lab, 14 Pantone hex, 20 Registration;
// any other model (0, 25, ...) gives "". Pantone, Pantone hex and Registration are
// matched by their CMYK equivalent, read from a copy: the colour passed in keeps its
// model (select-same passes a shape's own, live colour). A host error while reading the
// colour goes to the caller.

// The placeholder the tolerance templates hold where the caller's number goes.
inline constexpr char16_t ColorTolerancePlaceholder[] = u"QuorvillaX";

// The condition that matches the colour exactly (same model, same whole-number channels)
// in the place named by kind, compared case-sensitively: "Outline" (@outline.color),
// "Uniform" (@fill.color), "Fountain" (any stop of a fountain fill: start, middle stops,
// end), "Pattern" (front or back colour of a pattern fill). "" for another kind.
QString BuildColorQuery(const draw::Color& colour, const QString& kind);

// A template matching a fill colour (isFill) or outline colour (otherwise) of the same
// model whose every channel lies within the tolerance of the colour's. The tolerance is
// left as ColorTolerancePlaceholder, once per channel; the caller replaces it.
QString BuildColorToleranceQuery(const draw::Color& colour, bool isFill);

// ---- Colour replacement ---------------------------------------------------------------------
//
// ReplaceColor replaces find by replacement over a range: fills (uniform colours,
// fountain stops, pattern colours) and outlines of simple shapes (curves, rectangles,
// ellipses, polygons, perfect shapes, connectors), fills and outlines of the runs of
// artistic and paragraph texts, fills and texts of table cells, and the contents of
// PowerClips at any depth. Steps, in order: tables, texts, simple shapes, PowerClips
// (each PowerClip's contents by a call of its own). A colour matches only when it is the
// same colour in the same model: an RGB red is not a CMYK red.
//
// No colour (findNone, replaceNone):
//   find  replacement  fills                                  outlines
//   col   col          matching fills, stops, pattern colours,  matching outlines recoloured
//                      table cells get the replacement
//   col   none         matching uniform fills and cells lose   matching outlines of simple
//                      their fill; in texts, matching fountain  shapes and text runs removed
//                      stops and pattern colours still take the
//                      replacement colour
//   none  col          shapes and text runs without fill and   top-level shapes of the range
//                      cells without fill get a uniform fill   without outline get a 0.2
//                                                              outline of the replacement
//                                                              (when the range holds a simple
//                                                              shape); text runs likewise
//   none  none         no change                              no change
//
// Flags: recursive (searches enter groups), fill, outline, text (texts and the texts of
// table cells; cell fills go with fill). The caller opens the command group.
//
// The outline template is taken from CDRActiveDoc's CreateOutline before any work; its
// failure (no document) goes to the caller. After that nothing is thrown: the first
// failure ends the work on this range (the steps after it, PowerClips included, are
// skipped) and the work done so far stays. Answers true when the work ran to its end,
// false when a failure stopped it here or in a PowerClip's contents, so that a window
// can say the replacement stopped.
bool ReplaceColor(const draw::ShapeRange& shapes, const draw::Color& find, const draw::Color& replacement,
                  bool findNone, bool replaceNone, bool recursive, bool fill, bool outline, bool text);

// The steps of ReplaceColor. Host errors go to the caller, except where a step says so.
//
// Tables of the range (recursive flag): with text, their cell texts through
// ReplaceColorInTexts; with fill, every visible cell whose fill matches (see the table
// above; findNone takes cells with fill type 0). Cell borders are not touched.
void ReplaceColorInTables(const draw::ShapeRange& shapes, const draw::Color& find, const draw::Color& replacement,
                          bool findNone, bool replaceNone, bool recursive, bool fill, bool outline, bool text);
// The artistic and paragraph texts among texts (top level), each over its whole story.
// With findNone, outline and replaceNone, a text that has runs without outline ends the
// step for every text after it.
void ReplaceColorInTexts(const draw::ShapeRange& texts, const draw::Color& find, const draw::Color& replacement,
                         bool findNone, bool replaceNone, bool fill, bool outline);
// Uniform fills of the simple shapes (searched recursively), applied to the whole found
// range in one call.
void ReplaceUniformFills(const draw::ShapeRange& simpleShapes, const draw::Color& find,
                         const draw::Color& replacement, bool findNone, bool replaceNone);
// Fountain stops (start, middle stops, end) equal to find; every failure is ignored and
// the next statement goes on.
void ReplaceFountainColors(const draw::ShapeRange& simpleShapes, const draw::Color& find,
                           const draw::Color& replacement);
// Pattern front and back colours equal to find; every failure is ignored.
void ReplacePatternColors(const draw::ShapeRange& simpleShapes, const draw::Color& find,
                          const draw::Color& replacement);

// A new range of the text shape of every visible cell of a table, in the host's cell
// order (row-major, a merged block once); nothing for a null shape or one that is no
// table (type 21).
std::optional<draw::ShapeRange> GetTableCellTextShapes(const draw::Shape& shape);
// A new range of every shape inside every visible cell of a table; nothing for a null
// shape or one that is no table.
std::optional<draw::ShapeRange> GetTableCellShapes(const draw::Shape& shape);
// Every colour the shape uses as one text, "|" before each colour's text, trimmed.
QString GetColorListText(const draw::Shape& shape);

// ---- The colour under a click ---------------------------------------------------------------

// A point of a page as the user's click gives it: millimetres, y up.
struct ClickPoint {
    double X = 0;
    double Y = 0;
};

// The kinds of shape that can carry a picked colour (also what the colour replacer takes
// a colour from in the selection).
inline constexpr char16_t PickableKindsQuery[] =
    u"@type= 'text:paragraph'  or @type= 'text:artistic'  or @type= 'plugin:Table'   or @type= 'extrude'  "
    u"or @type= 'extrude:bevel'  or @type= 'blend'  or @type= 'contour'   or @type= 'dropshadow'  "
    u"or @type= 'rectangle'  or @type= 'polygon'   or @type= 'ellipse'  or @type= 'curve'  "
    u"or @type= 'perfectshape'  or @type= 'brush'   or @type= 'dimension'  or @type= 'connector'  "
    u"or @type= 'symbol'  or @type= 'effect:plugin:Bevel'";

// The shapes of the range (with recursive also the members of its groups) whose box
// holds the point, edges included, by one host query. Nothing (not an empty range) when
// the range holds no shape. Host errors go to the caller.
std::optional<draw::ShapeRange> FindShapesAtPoint(const draw::ShapeRange& shapes, const ClickPoint& point,
                                                  bool recursive);

// The colour a click at the point means among the candidates: a table cell's fill
// (GetTableCellColorAtPoint on the first table of the candidates), else the outline
// colour when the point lies on a filled shape's outline, else its uniform colour, its
// pattern's front colour or its fountain's start colour. Shapes without fill are passed
// over (a table is not: its colours are its cells'). The answer is the shape's own, live
// colour object (callers copy it); with nothing there, or a fill without a single colour,
// a new CMYK 0,0,0,0 and isNone true.
// Sets the active document's unit to millimetres. isNone is true from the start, so a
// caller that ignores a failure still reads "no colour"; nothing for candidates throws.
draw::Color GetColorAtPoint(const std::optional<draw::ShapeRange>& candidates, const ClickPoint& point,
                            bool& isNone);

// A new colour: the fill of the table's cell under the point (a copy of its uniform
// colour, isNone false), or CMYK 0,0,0,0 with isNone true for a cell without fill. A
// point on the border between two rows belongs to the lower row, between two columns to
// the right-hand column. A point on the table's bottom or right edge lies in no cell:
// the host refuses the cell (HostError), and so does this.
draw::Color GetTableCellColorAtPoint(const draw::Shape& table, const ClickPoint& point, bool& isNone);

// Asks for a click in CDRActiveDoc (time-out 100 seconds, snapping, cursor 326) and
// points colour at the colour under it among the shapes of the active page, or of the
// PowerClip the user is editing. Answers isNone: true when no colour was found there.
// A cancelled or timed-out click answers false and leaves colour alone, exactly like a
// colour found: callers that must tell the two apart use the second form. Every failure
// is ignored (colour then stays as it was).
bool PickColorByClick(draw::Color& colour);
// The same; clicked tells whether the user completed the click.
bool PickColorByClick(draw::Color& colour, bool& clicked);

} // namespace qv
