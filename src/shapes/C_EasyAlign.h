#pragma once
// Smart centring: shapes sit in cells that frame shapes draw (lines, rectangles, table
// outlines); each shape is moved, with every other shape whose centre lies in the same
// cell, to the cell's centre or laid out in lines inside it. Around that core: sorting a
// set of shapes into frames, texts and tables, the text alignment of a table's cells,
// the alignment picker's captions and the conversion of cell alignment codes between
// the drawing host ("CDR"), the spreadsheet ("EXCEL"), the word processor ("WORD") and
// the grid control ("FLEXCELL").
//
// No state is kept between calls. Coordinates are document millimetres, y up. Frames
// are found by the host's query engine (two box queries per side of a cell), never by
// walking every frame.
//
// PowerClips: the host has no container object around a PowerClip's contents; the
// top-level content shapes answer ParentGroup null. A grouped text inside a PowerClip
// therefore climbs to the top-level content shape that holds it and stops there, which
// is where a climb that stops at the content container ends too. The container is
// compared by StaticID only when it exists (a member of a null handle throws).
#include "automation/draw/ShapeRange.h"
#include "common/B_Math.h"

#include <QString>
#include <QtGlobal>

namespace qv {

// Host text alignment codes: horizontal 0 none, 1 left, 2 right, 3 centre, 4 and 5
// justified; vertical 0 top, 1 middle, 2 bottom, 3 justified.

// The host codes of the picker's captions: "水平左对齐" 1, "水平中对齐" 3, "水平右对齐" 2
// (horizontal); "垂直顶对齐" 0, "垂直中对齐" 1, "垂直底对齐" 2 (vertical). Any other
// caption leaves its code as it is.
void MapAlignmentCaption(const QString& HCaption, const QString& VCaption, qint32& HCode, qint32& VCode);

// The story alignment and the frame's vertical alignment of the text of every selected
// cell of a table (type 21), or of every cell when none is selected. Nothing for any
// other shape; a cell that refuses is skipped; never throws.
void SetTableCellTextAlignment(const draw::Shape& Table, qint32 HCode, qint32 VCode);

// Converts a horizontal and a vertical alignment code from one convention to another
// ("CDR", "EXCEL", "WORD", "FLEXCELL", compared exactly). A code outside the mapping
// leaves its result as the caller set it; the grid's one code (target "FLEXCELL") goes
// into Result1 and Result2 is left alone. The horizontal result is written before the
// vertical code is looked at. Pairs of kinds without a mapping (WORD to anything but
// CDR, unknown kinds) write nothing.
void ConvertCellAlignment(const QString& Source, const QString& Target, qint32 HCode, qint32 VCode,
                          qint32& Result1, qint32& Result2);

// The cell around a shape (centre CX, CY; box L, T, R, B) among the frames: per side, in
// the order top, left, right, bottom, the nearest edge of the frames lying wholly beyond
// the centre and facing the shape (else that side of the frames' joint box), then the
// nearest edge of a frame enclosing the centre line whose side lies between the centre
// and that edge. A side where neither query finds a frame sets its direction's flag
// (vertical for top and bottom, horizontal for left and right) to false; both start true.
// Host failures pass to the caller.
DoubleRect FindEnclosingCell(const draw::ShapeRange& Frames, double CX, double CY, double L, double T, double R,
                             double B, bool& VBounded, bool& HBounded);

// Sorts Source into frames, texts and tables.
// Find-texts mode (GivenTexts false): Tables := the source's tables (top level), Texts :=
// every text among the rest (recursively); with IncludePowerClips the contents of the
// PowerClips among the rest join in, level by level; a grouped text is replaced by its
// outermost group (inside a PowerClip: its top-level content shape).
// Given-texts mode: Texts is the caller's range of shapes to centre, whatever their kind;
// Tables := the tables among its top-level shapes; PowerClips as above.
// Both: Source's shapes are added to Frames (a second call adds to a first one's); the
// texts leave the frames; a text with effects is grouped in the document with the shapes
// its drop-shadow, contour or extrude effects generated, and the group takes its place
// among the texts; the tables join the frames; texts inside the tables leave both.
// Nothing happens when Source is empty. Host failures pass to the caller.
void ClassifyFramesTextsTables(const draw::ShapeRange& Source, draw::ShapeRange& Frames, draw::ShapeRange& Texts,
                               draw::ShapeRange& Tables, bool GivenTexts, bool IncludePowerClips);

// Moves every shape of Shapes into the cell the frames draw around it, together with
// the shapes whose centres lie in the same cell (each such group moved once): with
// Rearrange laid out in lines (ArrangeShapesInRect) and centred in the directions that
// are both bounded and wanted; without it moved as one block so that its centre is the
// cell's centre in both directions. A shape whose centre lies outside its cell stays.
// Sets the active document's unit to millimetres. The first failure ends the work
// quietly: what was moved stays moved, the shapes not handled stay in Shapes; otherwise
// Shapes ends empty. With no frames nothing moves.
void CenterShapesInCells(const draw::ShapeRange& Frames, draw::ShapeRange& Shapes, bool CenterH, bool CenterV,
                         bool LinesAreRows, qint32 PerLine, double GapX, double GapY, bool CenterLines,
                         bool Rearrange);

} // namespace qv
