/*
 * An Outline is a handle over an OutlineSlot: each getter reads the slot's current OutlineData
 * through need, which refuses an empty handle, and each setter copies the data, changes it and
 * sets it back through edit. Widths are stored in millimetres and converted to and from the
 * document's units. Type and width are kept in step, so type 0 means no outline with a width of
 * zero.
 */
#include "automation/draw/Outline.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Slots.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {
const std::shared_ptr<OutlineSlot>& need(const std::shared_ptr<OutlineSlot>& s) {
    if (!s) throw HostError(u"轮廓为空"_s);
    return s;
}
// Read-modify-write: all of a setter's changes reach the slot in one set call.
template <class F> void edit(const std::shared_ptr<OutlineSlot>& s, F f) {
    OutlineData o = need(s)->get();
    f(o);
    s->set(o);
}
} // namespace

int Outline::Type() const { return need(m_slot)->get().type; }
void Outline::SetType(int type) {
    // Type 0 zeroes the width. Switching to an outline type while the width is not positive gives
    // it 0.2 mm.
    if (type < 0 || type > 2) throw HostError(u"轮廓类型%1超出0到2的范围"_s.arg(type));
    edit(m_slot, [&](OutlineData& o) {
        o.type = type;
        if (type == 0) o.width = 0;
        else if (o.width <= 0) o.width = 0.2;
    });
}
double Outline::Width() const {
    const OutlineData o = need(m_slot)->get();
    // With no outline the answer is 0, whatever width is stored.
    return o.type == 0 ? 0 : fromMm(m_slot->document(), o.width);
}
void Outline::SetWidth(double width) {
    if (width < 0) throw HostError(u"轮廓宽度不能为负数"_s);
    const double mm = toMm(need(m_slot)->document(), width);
    edit(m_slot, [&](OutlineData& o) {
        o.width = mm;
        // A width of 0 turns the outline off. A positive width on an outline that is off turns it
        // on as type 1, in CMYK black if it had no colour.
        if (mm <= 0) o.type = 0;
        else if (o.type == 0) {
            o.type = 1;
            if (o.color.model == ColorNone) o.color = ColorValue::cmyk(0, 0, 0, 100);
        }
    });
}
Color Outline::Color() const {
    auto c = std::make_shared<OutlineColorSlot>();
    // need throws first for an empty outline; the colour object holds this outline's slot.
    c->outline = need(m_slot);
    return qv::draw::Color(c);
}
void Outline::SetNoOutline() {
    edit(m_slot, [](OutlineData& o) {
        o.type = 0;
        o.width = 0;
    });
}
bool Outline::ScaleWithShape() const { return need(m_slot)->get().scaleWithShape; }
void Outline::SetScaleWithShape(bool v) {
    edit(m_slot, [&](OutlineData& o) { o.scaleWithShape = v; });
}
bool Outline::BehindFill() const { return need(m_slot)->get().behindFill; }
void Outline::SetBehindFill(bool v) {
    edit(m_slot, [&](OutlineData& o) { o.behindFill = v; });
}
int Outline::LineCaps() const { return need(m_slot)->get().lineCaps; }
void Outline::SetLineCaps(int v) {
    edit(m_slot, [&](OutlineData& o) { o.lineCaps = v; });
}
int Outline::LineJoin() const { return need(m_slot)->get().lineJoin; }
void Outline::SetLineJoin(int v) {
    edit(m_slot, [&](OutlineData& o) { o.lineJoin = v; });
}
int Outline::DashStyle() const { return need(m_slot)->get().dashStyle; }
void Outline::SetDashStyle(int v) {
    edit(m_slot, [&](OutlineData& o) {
        // Choosing a style drops any custom pattern and its offset.
        o.dashStyle = v;
        o.dashes.clear();
        o.dashOffset = 0;
    });
}
QList<double> Outline::DashPattern() const {
    const auto& d = need(m_slot)->get().dashes;
    return QList<double>(d.begin(), d.end());
}
double Outline::DashOffset() const { return need(m_slot)->get().dashOffset; }
void Outline::SetDashPattern(const QList<double>& dashesAndGaps, double offset) {
    std::vector<double> d;
    // Non-finite lengths are dropped and negative ones become 0. An odd count is repeated to make
    // pairs, so 3,1,2 becomes 3,1,2,3,1,2, and a pattern summing to 0 is cleared.
    for (double len : dashesAndGaps)
        if (std::isfinite(len)) d.push_back(std::max(len, 0.0));
    if (d.size() % 2) d.insert(d.end(), d.begin(), d.end());
    double sum = 0;
    for (double len : d) sum += len;
    if (sum <= 0) d.clear();
    edit(m_slot, [&](OutlineData& o) {
        o.dashes = d;
        // The offset is 0 when there is no pattern or it is not finite. Setting a pattern while
        // the style is 0 switches the style to 3.
        o.dashOffset = d.empty() || !std::isfinite(offset) ? 0 : offset;
        if (!d.empty() && o.dashStyle == 0) o.dashStyle = 3;
    });
}
// Both outlines must be non-empty; the other outline's data is copied whole.
void Outline::CopyAssign(const Outline& other) { need(m_slot)->set(need(other.m_slot)->get()); }

} // namespace qv::draw
