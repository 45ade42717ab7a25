#include "automation/draw/internal/LookRows.h"

#include "automation/draw/internal/KeySlots.h"
#include "automation/draw/internal/Nodes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace qv::draw::internal {

namespace {

struct Colours {
    // More distinct colours than this and the numbering starts again (every row's look
    // is read anew), so that a long run meeting ever new colours holds a bounded table.
    static constexpr uint32_t kMost = uint32_t(1) << 20;
    KeySlots ids;
    uint32_t next = 1;
};
Colours& colours() {
    static auto* c = new Colours();
    return *c;
}

// A colour without a name, its channels and tint in the ranges colours use, packed into
// one word (never 0); 0 for any other colour, which is read from the shape instead.
quint64 packed(const ColorValue& c) {
    if (!c.name.isEmpty() || c.model < 0 || c.model > 31 || c.tint < 0 || c.tint > 127) return 0;
    quint64 p = quint64(c.model) << 7 | quint64(c.tint);
    for (int v : c.v) {
        if (v < -512 || v > 511) return 0;
        p = p << 10 | quint64(v + 512);
    }
    return p | (quint64(1) << 63);
}

uint32_t colourNumber(const ColorValue& c) {
    const quint64 p = packed(c);
    if (!p) return LookRow::kDirect;
    Colours& cs = colours();
    const uint32_t at = cs.ids.find(p);
    if (at != KeySlots::kAbsent) return at;
    if (cs.next >= Colours::kMost) LookRows::renumber();
    cs.ids.insert(p, cs.next);
    return cs.next++;
}

uint16_t typeKey(const ShapeNode& n) {
    const int t = n.d.type;
    if (t < 0 || t >= 0x3fff) return LookRow::kDirectType;
    const int variant = t == TypeText ? int(n.d.artistic) : t == TypeExtrude ? int(n.d.subKind == 1) : 0;
    return uint16_t(t << 2 | variant);
}

void readLooks(LookRow& r, const ShapeNode& n, uint8_t want) {
    const quint64 numbering = LookRows::numbering();
    r.type = typeKey(n);
    if (want < LookRow::kColours) {
        r.looks = LookRow::kType;
        return;
    }
    if (n.d.type == TypeText) { // a text's look is its first run's
        r.fill = r.outline = LookRow::kDirect;
    } else {
        const FillData& f = n.d.fill;
        r.fill = f.type == FillNone      ? LookRow::kNone
                 : f.type == FillUniform ? colourNumber(f.uniform)
                                         : LookRow::kDirect;
        const OutlineData& o = n.d.outline;
        r.outline = o.type == 0 ? LookRow::kNone : colourNumber(o.color);
        // The numbering started again between the two colours: both are numbered anew.
        if (LookRows::numbering() != numbering) {
            readLooks(r, n, want);
            return;
        }
    }
    r.looks = LookRow::kColours;
}

} // namespace

void LookRows::grow(size_t size) {
    const size_t want = std::max<size_t>({size, s_size * 2, 4096});
    auto* bigger = static_cast<LookRow*>(std::realloc(static_cast<void*>(s_rows), sizeof(LookRow) * want));
    if (!bigger) throw std::bad_alloc();
    std::uninitialized_default_construct(bigger + s_size, bigger + want);
    s_rows = bigger;
    s_size = want;
}

void LookRows::renumber() {
    colours().ids.clear();
    colours().next = 1;
    ++s_numbering;
    for (size_t i = 0; i < s_size; ++i) s_rows[i].looks = LookRow::kNothing;
}

const LookRow& LookRows::read(ShapeKey k, const ShapeNode* n, uint8_t want) {
    const uint32_t slot = uint32_t(k);
    if (slot >= s_size) grow(size_t(slot) + 1);
    LookRow& r = s_rows[slot];
    const uint32_t gen = uint32_t(k >> 32);
    if (r.gen != gen) r = LookRow{.gen = gen};
    if (r.epoch != s_epoch) {
        if (!n) n = NodeKeys::find(k);
        r.bits = 0;
        if (n && n->alive)
            r.bits = uint8_t(LookRow::Alive | (n->children.empty() ? 0 : LookRow::Members) |
                             (n->clip.empty() ? 0 : LookRow::Clip));
        r.epoch = s_epoch;
    }
    if (r.looks < want && (r.bits & LookRow::Alive)) {
        if (!n) n = NodeKeys::find(k);
        if (n) readLooks(r, *n, want);
    }
    return r;
}

void LookRows::forget(ShapeKey k) {
    const uint32_t slot = uint32_t(k);
    if (slot < s_size) s_rows[slot].looks = LookRow::kNothing;
}

uint32_t LookRows::colourCount() { return colours().next; }

void LookRows::changing(DocNode* doc, ShapeKey k) {
    forget(k);
    if (doc && doc->undo.changeDepth > 0) doc->lookPending.push_back(k);
}

void LookRows::changeEnded(DocNode* doc) {
    for (ShapeKey k : doc->lookPending) forget(k);
    doc->lookPending.clear();
}

} // namespace qv::draw::internal
