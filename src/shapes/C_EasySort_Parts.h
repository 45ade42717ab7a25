#pragma once
// The parts of one super-sort object that meet its key box (C_EasySort.h), read from the
// object's own members while they are at hand, instead of by a box query per object or
// one query over the whole selection: on selections of thousands of objects each further
// pass over their shapes waits for memory again.
#include "automation/draw/Shape.h"
#include "common/B_Math.h"

#include <QList>

namespace qv {

struct SortKeyParts {
    QList<draw::Shape> Shapes; // in the order a recursive search meets them
    bool Flat = true;          // no part holds shapes of its own
};

// The key box's sides as a box query holds them (the numbers written into its text and
// read back); built once per side that does not change between objects.
struct SortKeyBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    static SortKeyBox Of(const DoubleRect& Box);
};

// What FindShapesInBox(members, Key..., touch, recursive) answers, where the members are
// the group's for a group and the object itself otherwise: the same shapes in the same
// order, each held against the key box with the comparisons of the query (a difference
// within 1e-9 of 0 counts as 0), into Into. False where only the host's search can say
// (Into then holds no promised parts): a shape with members that is not a group (a
// table's cells, an effect group), or a box side that is no finite number. Into is
// emptied first and keeps its memory: a sort reads one object after another into the
// same parts. Host failures pass to the caller.
bool ReadSortKeyParts(const draw::Shape& Object, const SortKeyBox& Key, SortKeyParts& Into);

} // namespace qv
