/*
 * Palette and Palettes are handles on an application's PaletteNode list; nothing here is recorded
 * for undo. Palette members go through open(), which rejects a null handle and a closed palette.
 * Palettes members go through the application node. openPalette is the one place palettes are made
 * or refilled. ColourCollector walks shapes and keeps each colour once, by its string form, for
 * the two CreateFrom methods. The fixed table feeds Color::FixedAssign, and makeDefaultPalette
 * builds the starting CMYK palette.
 */
#include "automation/draw/Palette.h"

#include "automation/draw/Application.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/QueryValue.h"

#include <QSet>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

HostError closedPalette() {
    return HostError(u"调色板已关闭"_s, HostError::ClosedPalette);
}

// The colours shapes use, each once, in the order they are met: a shape's own and its
// members', then the contents of its PowerClips and of its members'.
class ColourCollector {
public:
    // Dead shapes add nothing, and neither do their members or contents.
    void shape(const ShapeNode& n) {
        if (!n.alive) return;
        forEachColourOf(n, [this](const ColorValue& c) { add(c); });
        clipsOf(n);
    }
    std::vector<ColorValue> take() { return std::move(m_out); }

private:
    // Members and contents are held back to front.
    void clipsOf(const ShapeNode& n) {
        // Children and clip contents are stored back to front, so both loops run in reverse to go
        // front to back. Members are recursed into only for their clips, since forEachColourOf
        // already covers their own colours.
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
            if ((*it)->alive) clipsOf(**it);
        for (auto it = n.clip.rbegin(); it != n.clip.rend(); ++it) shape(**it);
    }
    void add(const ColorValue& c) {
        // Two colours whose string forms are equal count as one, even when they come from
        // different shapes.
        const QString key = ColorToString(c);
        if (m_seen.contains(key)) return;
        m_seen.insert(key);
        m_out.push_back(c);
    }
    QSet<QString> m_seen;
    std::vector<ColorValue> m_out;
};

Palette openPalette(const std::shared_ptr<AppNode>& app, const QString& name, std::vector<ColorValue> colours,
                    bool overwrite) {
    // Only the first open palette with that name is refilled, and it keeps its place. Without
    // overwrite a second palette of the same name is appended.
    if (overwrite)
        for (const auto& p : app->palettes)
            if (p->name == name) {
                p->colors = std::move(colours);
                return Palette(p);
            }
    auto p = std::make_shared<PaletteNode>();
    p->name = name;
    p->colors = std::move(colours);
    p->app = app;
    app->palettes.push_back(p);
    return Palette(p);
}

Document activeDocument(const std::shared_ptr<AppNode>& app) {
    const Document doc = Application(app).ActiveDocument();
    if (doc.IsNull()) throw HostError(u"没有活动文档"_s);
    return doc;
}

// Fixed palette 8: spot colours with their process equivalents (C, M, Y, K).
struct FixedColour {
    int c, m, y, k;
};
constexpr FixedColour kFixedPalette8[] = {
    {0, 5, 70, 0},    {5, 0, 65, 10},  {60, 0, 30, 0},  {20, 70, 0, 0},  {35, 0, 85, 45},  {70, 55, 0, 20},
    {0, 45, 20, 60},  {85, 10, 55, 35}, {10, 85, 60, 25}, {45, 30, 90, 5}, {25, 95, 15, 40}, {95, 40, 70, 10},
};
// Twelve entries, so FixedAssign accepts indices 1 to 12.
constexpr int kFixedPalette8Count = int(std::size(kFixedPalette8));

} // namespace

namespace internal {
std::shared_ptr<PaletteNode> makeDefaultPalette(const std::shared_ptr<AppNode>& app) {
    auto p = std::make_shared<PaletteNode>();
    p->name = u"默认 CMYK 调色板"_s;
    p->app = app;
    // Black to white in tenths of black, then every C, M, Y in steps of 20 without black,
    // cyan changing slowest (white is among the greys already).
    for (int k = 100; k >= 0; k -= 10) p->colors.push_back(ColorValue::cmyk(0, 0, 0, k));
    // 6 × 6 × 6 = 216 combinations minus the all-zero one gives 215 more, 226 colours in all. The
    // first is c 0, m 0, y 20.
    for (int c = 0; c <= 100; c += 20)
        for (int m = 0; m <= 100; m += 20)
            for (int y = 0; y <= 100; y += 20)
                if (c + m + y > 0) p->colors.push_back(ColorValue::cmyk(c, m, y, 0));
    return p;
}
} // namespace internal

PaletteNode& Palette::open() const {
    // A null handle throws a HostError without the ClosedPalette code.
    if (!m_node) throw HostError(u"调色板为空"_s);
    if (!m_node->open) throw closedPalette();
    return *m_node;
}

QString Palette::Name() const { return open().name; }
int Palette::ColorCount() const { return int(open().colors.size()); }

Collection<Color> Palette::Colors() const {
    const PaletteNode& p = open();
    QList<qv::draw::Color> out;
    out.reserve(qsizetype(p.colors.size()));
    for (const ColorValue& c : p.colors) out.append(qv::draw::Color(c));
    return Collection<qv::draw::Color>(std::move(out));
}

Color Palette::Color(int index) const {
    const PaletteNode& p = open();
    // 1-based: with 226 colours, index 226 is the last and 0 throws.
    if (index < 1 || index > int(p.colors.size()))
        throw HostError(u"颜色%1超出1到%2的范围"_s.arg(index).arg(p.colors.size()));
    return qv::draw::Color(p.colors[size_t(index - 1)]);
}

void Palette::AddColor(const qv::draw::Color& colour) const {
    PaletteNode& p = open();
    const ColorValue v = colour.value();
    if (v.model == ColorNone) throw HostError(u"无色不能添加到调色板"_s);
    p.colors.push_back(v);
}

void Palette::Close() const {
    // open() runs first, so closing an already closed palette throws. The node is dropped from the
    // list only while its application still exists.
    open().open = false;
    if (const auto app = m_node->app.lock()) {
        auto& list = app->palettes;
        list.erase(std::remove(list.begin(), list.end(), m_node), list.end());
    }
}

int Palettes::Count() const { return int(Application(m_app).live().palettes.size()); }

Palette Palettes::Item(int index) const {
    const auto& list = Application(m_app).live().palettes;
    if (index < 1 || index > int(list.size()))
        throw HostError(u"调色板%1超出1到%2的范围"_s.arg(index).arg(list.size()));
    return Palette(list[size_t(index - 1)]);
}

QList<Palette> Palettes::items() const {
    QList<Palette> out;
    for (const auto& p : Application(m_app).live().palettes) out.append(Palette(p));
    return out;
}

Palette Palettes::Create(const QString& name) const {
    // Called only for its check on the application. With overwrite false, a repeated name gives a
    // second palette.
    Application(m_app).live();
    return openPalette(m_app, name, {}, false);
}

Palette Palettes::CreateFromSelection(const QString& name, bool overwrite) const {
    ColourCollector collect;
    for (const Shape& s : activeDocument(m_app).SelectionRange().items()) collect.shape(s.live());
    return openPalette(m_app, name, collect.take(), overwrite);
}

Palette Palettes::CreateFromDocument(const QString& name, bool overwrite) const {
    ColourCollector collect;
    for (const Page& page : activeDocument(m_app).Pages())
        for (const Layer& layer : page.Layers())
            for (const Shape& s : layer.Shapes().All().items()) collect.shape(s.live());
    return openPalette(m_app, name, collect.take(), overwrite);
}

// Any palette ID other than 8 reports no colours.
int FixedPaletteColorCount(int paletteId) { return paletteId == KnownFixedPalette ? kFixedPalette8Count : 0; }

void Color::FixedAssign(int paletteId, int index) {
    if (paletteId != KnownFixedPalette) throw HostError(u"没有固定调色板%1"_s.arg(paletteId));
    if (index < 1 || index > kFixedPalette8Count)
        throw HostError(u"颜色%1超出1到%2的范围"_s.arg(index).arg(kFixedPalette8Count));
    const FixedColour& f = kFixedPalette8[index - 1];
    ColorValue v = ColorValue::cmyk(f.c, f.m, f.y, f.k);
    // The CMYK values are built first and the model is switched afterwards, so the spot colour
    // keeps its process equivalents.
    v.model = ColorPantone;
    // The number in the name is 1000 plus the index, so index 3 is named with 1003.
    v.name = u"FOCOLTONE %1"_s.arg(1000 + index);
    setValue(v);
}

} // namespace qv::draw
