#pragma once
// What colour and kind searches read of a shape, kept in one compact row per node key:
// the type, the uniform fill colour and the outline colour as small numbers, and whether
// the shape is alive, has members or holds a PowerClip. A search over many shapes reads
// these rows, which lie in the order the shapes were made, instead of visiting each
// shape's node; a colour is a number here, so a query's answer for it is worked out once
// per search (LookPlan) and not once per shape.
//
// A row follows its shape without any list of followers:
// - its look (type, fill, outline) is forgotten whenever the shape's data is saved for
//   undo (every change of a shape's data is), again when the change under way ends, and
//   when an undo or redo puts other data back;
// - the alive bit is forgotten when the shape comes or goes; the members and PowerClip
//   bits carry the count of changes of members (of any group, table or PowerClip, in any
//   document) they were read at and are read again after one;
// - a row read for a key of a node that is gone is of another generation and read anew.
//
// The host runs on one thread (as NodeKeys does); nothing here is locked.
#include "automation/draw/internal/NodeKeys.h"

#include <QtGlobal>
#include <cstdint>

namespace qv::draw::internal {

struct ShapeNode;
struct DocNode;

struct LookRow {
    static constexpr uint32_t kNone = 0;            // no fill / no outline
    static constexpr uint32_t kDirect = ~uint32_t(0); // the shape's own data must be read
    static constexpr uint16_t kDirectType = 0xffff;
    enum Bits : uint8_t { Alive = 1, Members = 2, Clip = 4 };

    quint64 epoch = 0;       // structure count the bits were read at
    uint32_t gen = 0;        // generation of the key read; 0: nothing read
    uint32_t fill = kNone;   // uniform fill: its colour's number; no fill: kNone
    uint32_t outline = kNone; // drawn outline: its colour's number; none: kNone
    uint16_t type = 0;       // the type and the variant its type name depends on
    uint8_t bits = 0;
    // What of the look is read: kType the type, kColours the fill and outline as well (a
    // query about kinds alone never reads the colours, which lie apart in the node).
    enum Looks : uint8_t { kNothing = 0, kType = 1, kColours = 2 };
    uint8_t looks = kNothing;
};

class LookRows {
public:
    // The row of a key, read from its node where it is out of date (n: the key's node
    // when the caller has it); its fill and outline only when colours is set. A key whose
    // node is gone reads as not alive.
    static const LookRow& of(ShapeKey k, const ShapeNode* n = nullptr, bool colours = true) {
        const uint32_t slot = uint32_t(k);
        const uint8_t want = colours ? LookRow::kColours : LookRow::kType;
        if (slot < s_size) {
            const LookRow& r = s_rows[slot];
            if (r.gen == uint32_t(k >> 32) && r.epoch == s_epoch && (r.looks >= want || !(r.bits & LookRow::Alive)))
                return r;
        }
        return read(k, n, want);
    }
    // The shape's look may change: its row is read again when next asked.
    static void forget(ShapeKey k);
    // Numbers colours anew (every row's look is read again); numbering() counts this.
    static void renumber();
    static quint64 numbering() { return s_numbering; }
    // A group, table or PowerClip gained or lost a member somewhere.
    static void structureChanged() { ++s_epoch; }
    // The shape came or went: its alive bit is read again.
    static void forgetBits(ShapeKey k) {
        if (uint32_t(k) < s_size) s_rows[uint32_t(k)].epoch = 0;
    }
    // Numbers handed to colours so far (plus one for kNone): a bound for per-colour tables.
    static uint32_t colourCount();

    // Saved for undo during a change: forgotten now and again when the change ends
    // (the data is written after it was saved).
    static void changing(DocNode* doc, ShapeKey k);
    static void changeEnded(DocNode* doc);

private:
    static const LookRow& read(ShapeKey k, const ShapeNode* n, uint8_t want);
    static void grow(size_t size);
    static inline quint64 s_epoch = 1;
    static inline quint64 s_numbering = 0;
    // Never freed, as NodeKeys' table: nodes held by statics may change after other
    // statics are gone.
    static inline LookRow* s_rows = nullptr;
    static inline size_t s_size = 0;
};

} // namespace qv::draw::internal
