#pragma once
// The cells of a table read from loose shapes: each time the first shape left in reading
// order, with the shapes left whose boxes overlap its box with a positive area (the box
// query with touch), makes one cell: its box is the cells' joint box grown by the
// tolerances, its text the texts of its shapes (inside groups too) joined by CR LF in
// reading order.
//
// The answers are those of the host's queries. The shapes' boxes are read once and kept in
// a grid, so that finding a cell's shapes costs a look at its neighbours instead of a query
// over every shape left; a shape lying so close to the box that the query's fuzzy
// comparison (1e-9) or the rounding of its numbers could tip it is decided by the query
// itself, on that shape alone. Shapes of other units than millimetres, or whose boxes are
// no finite numbers, are read by the queries throughout.
#include "automation/draw/Document.h"
#include "tables/C_Table.h"

#include <QList>
#include <QString>
#include <vector>

namespace qv {

namespace draw {
class ShapeRange;
}

// A range's shapes, each read once: box (left, top, right, bottom, millimetres), kind and
// a text's story, with the keys and documents the reading-order index takes.
struct LooseShapes {
    QList<draw::Shape> shapes;
    std::vector<double> box;
    std::vector<int> type;
    std::vector<QString> story;
    std::vector<quint64> keys; // filled only when the reading-order index is built
    QList<draw::Document> docs;
    // No shape holds others, none is a guideline, each has a width and a height well
    // above 0, and no side is -0: the reader's clean-up queries find nothing, and the
    // range's joint box is the least and greatest of the sides.
    bool plain = true;
};

// Reads the range's shapes into Read; false (Read then half filled) when a shape's
// document is in another unit than millimetres or a box has a side that is no finite
// number. Host failures pass to the caller.
bool ReadLooseShapes(const draw::ShapeRange& Shapes, LooseShapes& Read);

// Appends the cells (their boxes and texts; lines and numbers are left to the caller) and
// takes every cell shape out of Shapes. Host failures pass to the caller, Shapes then
// holding the shapes of no cell yet.
void ReadLooseCells(draw::ShapeRange& Shapes, QVector<CellBox>& Cells, qint32 ReadingOrder, double TolLeft,
                    double TolRight, double TolTop, double TolBottom);
// The same from the shapes as ReadLooseShapes read them (true), Shapes unchanged since;
// their stories move into the cells.
void ReadLooseCells(draw::ShapeRange& Shapes, LooseShapes& Read, QVector<CellBox>& Cells, qint32 ReadingOrder,
                    double TolLeft, double TolRight, double TolTop, double TolBottom);

} // namespace qv
