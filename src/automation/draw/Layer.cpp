/*
 * Implements the Layer handle: reading and writing the layer node's fields, activating and
 * deleting the layer, and building each kind of new shape on it. Each member resolves m_node
 * through live() before touching the layer. Edits other than Activate run inside a ChangeScope
 * named for the action, and setters and deletion record undo closures with recordUndo. The
 * factories create a node with newShape, convert coordinates from the document unit to millimetres
 * with toMm, fill in type-specific extras and usually the default outline, then hand the node to
 * place, which needs the caller's scope to be open.
 */
#include "automation/draw/Layer.h"

#include "automation/draw/Curve.h"
#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/Geometry.h"
#include "automation/draw/internal/ShapeSlots.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

// Every public member goes through here, so liveLayer resolves the handle before any field is read
// or written.
LayerNode& Layer::live() const { return liveLayer(m_node); }

QString Layer::Name() const { return live().name; }

namespace {
// A value equal to the current one returns before a ChangeScope opens, so no empty undo step is
// recorded.
template <class T> void setLayerField(LayerNode& l, T LayerNode::*field, T value, const QString& name) {
    if (l.*field == value) return;
    DocNode* doc = l.page->doc;
    ChangeScope scope(doc, name);
    // The closure keeps the layer alive through shared_from_this and swaps the saved value with
    // the field, so calling it a second time redoes the change.
    recordUndo(doc, [keep = l.shared_from_this(), field, old = l.*field]() mutable { std::swap((*keep).*field, old); });
    l.*field = value;
}
} // namespace

void Layer::SetName(const QString& name) const { setLayerField(live(), &LayerNode::name, name, u"Layer Name"_s); }
bool Layer::Printable() const { return live().printable; }
void Layer::SetPrintable(bool v) const { setLayerField(live(), &LayerNode::printable, v, u"Layer Printable"_s); }
bool Layer::Visible() const { return live().visible; }
void Layer::SetVisible(bool v) const { setLayerField(live(), &LayerNode::visible, v, u"Layer Visible"_s); }
bool Layer::Editable() const { return live().editable; }
void Layer::SetEditable(bool v) const { setLayerField(live(), &LayerNode::editable, v, u"Layer Editable"_s); }
bool Layer::Master() const { return live().isMaster(); }
bool Layer::IsSpecialLayer() const { return live().kind != LayerNormal; }
bool Layer::IsDesktopLayer() const { return live().kind == LayerDesktop; }
bool Layer::IsGuidesLayer() const { return live().kind == LayerGuides; }
bool Layer::IsGridLayer() const { return live().kind == LayerGrid; }
qv::draw::Page Layer::Page() const { return qv::draw::Page(live().page->shared_from_this()); }

qv::draw::Shapes Layer::Shapes() const {
    // Called only to resolve the handle; its result is unused and the collection is built from
    // m_node.
    live();
    return qv::draw::Shapes::ofLayer(m_node);
}

// Finds this layer by pointer identity and sets the page's activeLayer to its index; it opens no
// ChangeScope and records no undo, and a layer missing from the page's list leaves activeLayer
// unchanged.
void Layer::Activate() const {
    LayerNode& l = live();
    PageNode* p = l.page;
    for (int i = 0; i < int(p->layers.size()); ++i)
        if (p->layers[size_t(i)] == m_node) p->activeLayer = i;
}

void Layer::Delete() const {
    LayerNode& l = live();
    PageNode* p = l.page;
    // Any layer whose kind is not LayerNormal is refused before anything changes.
    if (l.kind != LayerNormal) throw HostError(u"特殊图层不能删除"_s);
    // Counts normal layers: an ordinary page must keep at least one, while the master page may
    // lose its last normal layer.
    int normal = 0;
    for (auto& x : p->layers) normal += x->kind == LayerNormal;
    if (!p->master && normal <= 1) throw HostError(u"页面的最后一个图层不能删除"_s);
    DocNode* doc = p->doc;
    ChangeScope scope(doc, u"Delete Layer"_s);
    const ShapeList doomed = l.shapes.toList(); // deleting empties the very list it would walk
    // The layer's shapes are deleted first, inside the same change scope as the layer's removal.
    deleteMany(doc, doomed);
    const auto it = std::find(p->layers.begin(), p->layers.end(), m_node);
    const int index = int(it - p->layers.begin());
    const int oldActive = p->activeLayer;
    p->layers.erase(it);
    l.alive = false;
    // Keeps activeLayer on the same layer when that layer sat after the removed one. Example: with
    // layers A, B, C and active 2 (C), deleting index 1 gives active 1, still C. Deleting index 2
    // with active 2 also gives 1, and an active 0 stays 0.
    if (p->activeLayer >= index && p->activeLayer > 0) --p->activeLayer;
    // The closure toggles on each call: the first (undo) reinserts the layer at its old index,
    // marks it alive and restores oldActive; the next (redo) removes it again and restores
    // newActive.
    recordUndo(doc, [page = p->shared_from_this(), layer = m_node, index, oldActive, newActive = p->activeLayer,
                     gone = true]() mutable {
        auto& ls = page->layers;
        if (gone) {
            ls.insert(ls.begin() + index, layer);
            layer->alive = true;
            page->activeLayer = oldActive;
        } else {
            ls.erase(std::remove(ls.begin(), ls.end(), layer), ls.end());
            layer->alive = false;
            page->activeLayer = newActive;
        }
        gone = !gone;
    });
}

// ---- creating shapes ----------------------------------------------------------------------

namespace internal {
// Built once by the lambda on first use and shared by the factories here: outline type 1, width
// 0.2, colour CMYK 0,0,0,100.
const OutlineData& defaultOutline() {
    static const OutlineData o = [] {
        OutlineData x;
        x.type = 1;
        x.width = 0.2;
        x.color = ColorValue::cmyk(0, 0, 0, 100);
        return x;
    }();
    return o;
}

// Only the arguments actually given carry over. An empty font, a size of 0 or less, and a bold or
// italic of -2 keep the CharFormat defaults; any other bold or italic value is true unless it is
// 0. The text fill is always uniform CMYK 0,0,0,100.
CharFormat textFormat(int languageId, int charSet, const QString& font, double size, int bold, int italic,
                      int underline) {
    CharFormat f;
    if (!font.isEmpty()) f.font = font;
    if (size > 0) f.size = size;
    if (bold != -2) f.bold = bold != 0;
    if (italic != -2) f.italic = italic != 0;
    f.underline = underline;
    f.charSet = charSet;
    f.languageId = languageId;
    f.fill.type = FillUniform;
    f.fill.uniform = ColorValue::cmyk(0, 0, 0, 100);
    return f;
}

// Wraps the whole text in one run with format f; an empty text gives a run of length 0.
TextData textData(const QString& text, const CharFormat& f, int alignment) {
    TextData t;
    t.text = text;
    t.runs.push_back(TextRun{0, int(text.size()), f});
    t.alignment = alignment;
    return t;
}

// Unlike place, this opens its own ChangeScope, named by change, around inserting the node and
// making it the active shape.
void placeMadeShape(const std::shared_ptr<LayerNode>& layer, const ShapePtr& node, const QString& change) {
    LayerNode& l = liveLayer(layer);
    DocNode* doc = l.page->doc;
    ChangeScope scope(doc, change);
    insertMadeIntoLayer(doc, &l, node);
    setActiveShape(doc, node);
}

// Reparents the members under a new group in list order. slotHint is read before each push, so it
// holds the member's 0-based child index. The group itself is not placed in any layer.
ShapePtr madeGroup(DocNode* doc, const ShapeList& members) {
    ShapePtr group = newShape(doc, TypeGroup);
    for (const ShapePtr& m : members) {
        m->parent = group.get();
        m->inClip = false;
        m->slotHint = group->children.size();
        group->children.push_back(m);
    }
    return group;
}
} // namespace internal

namespace {

// Converts both corners to millimetres and normalises the box, so the corners may come in any
// order: (10,5)-(2,8) gives the same box as (2,5)-(10,8).
QRectF boxOf(DocNode* doc, double x1, double y1, double x2, double y2) {
    return QRectF(QPointF(toMm(doc, x1), toMm(doc, y1)), QPointF(toMm(doc, x2), toMm(doc, y2))).normalized();
}

// Places a new shape in front of the layer and makes it the active shape.
Shape place(LayerNode& l, const ShapePtr& node) {
    insertIntoLayer(l.page->doc, &l, node);
    setActiveShape(l.page->doc, node);
    return Shape(node);
}

DocNode* docOf(LayerNode& l) { return l.page->doc; }

} // namespace

Shape Layer::CreateRectangle(double left, double top, double right, double bottom, double radiusUL,
                             double radiusUR, double radiusLR, double radiusLL) const {
    LayerNode& l = live();
    DocNode* doc = docOf(l);
    ChangeScope scope(doc, u"Create Rectangle"_s);
    auto n = newShape(doc, TypeRectangle);
    n->d.rect = boxOf(doc, left, top, right, bottom);
    if (radiusUL != 0 || radiusUR != 0 || radiusLL != 0 || radiusLR != 0) {
        RectangleData& corners = n->d.extras.mut().rectangle;
        corners.radius[0] = toMm(doc, radiusUL);
        corners.radius[1] = toMm(doc, radiusUR);
        corners.radius[2] = toMm(doc, radiusLL);
        corners.radius[3] = toMm(doc, radiusLR);
    }
    n->d.outline = defaultOutline();
    return place(l, n);
}

// The bottom-left corner and the size become opposite corners, with y pointing up: x 10, y 20,
// width 30, height 40 gives left 10, top 60, right 40, bottom 20.
Shape Layer::CreateRectangle2(double x, double y, double width, double height, double radiusUL, double radiusUR,
                              double radiusLR, double radiusLL) const {
    return CreateRectangle(x, y + height, x + width, y, radiusUL, radiusUR, radiusLR, radiusLL);
}

Shape Layer::CreateEllipse(double left, double top, double right, double bottom, double startAngle,
                           double endAngle, bool pie) const {
    LayerNode& l = live();
    DocNode* doc = docOf(l);
    ChangeScope scope(doc, u"Create Ellipse"_s);
    auto n = newShape(doc, TypeEllipse);
    n->d.rect = boxOf(doc, left, top, right, bottom);
    EllipseData& ellipse = n->d.extras.mut().ellipse;
    ellipse.startAngle = startAngle;
    ellipse.endAngle = endAngle;
    // The arc is partial unless the two angles differ by a whole multiple of 360. 90 and 90, or 0
    // and 360, give type 0; 0 and 90 give type 2 when pie is set and 1 otherwise.
    const bool partial = std::fmod(std::abs(endAngle - startAngle), 360.0) != 0;
    ellipse.type = partial ? (pie ? 2 : 1) : 0;
    n->d.outline = defaultOutline();
    return place(l, n);
}

Shape Layer::CreateEllipse2(double centerX, double centerY, double radius1, double radius2, double startAngle,
                            double endAngle, bool pie) const {
    // A zero second radius makes a circle: centre (50,50) with radius1 20 gives the box from
    // (30,70) to (70,30).
    if (radius2 == 0) radius2 = radius1;
    return CreateEllipse(centerX - radius1, centerY + radius2, centerX + radius1, centerY - radius2, startAngle,
                         endAngle, pie);
}

Shape Layer::CreatePolygon(double left, double top, double right, double bottom, int sides, int type) const {
    LayerNode& l = live();
    if (sides < 3) throw HostError(u"多边形至少要有3条边"_s);
    DocNode* doc = docOf(l);
    ChangeScope scope(doc, u"Create Polygon"_s);
    auto n = newShape(doc, TypePolygon);
    n->d.rect = boxOf(doc, left, top, right, bottom);
    n->d.extras.mut().polygon.sides = sides;
    n->d.extras.mut().polygon.type = std::clamp(type, 0, 2);
    n->d.outline = defaultOutline();
    return place(l, n);
}

Shape Layer::CreatePerfectShape(const QString& kind, double left, double top, double right, double bottom) const {
    LayerNode& l = live();
    DocNode* doc = docOf(l);
    ChangeScope scope(doc, u"Create Perfect Shape"_s);
    auto n = newShape(doc, TypePerfectShape);
    n->d.rect = boxOf(doc, left, top, right, bottom);
    n->d.extras.mut().perfectShapeKind = kind;
    n->d.outline = defaultOutline();
    return place(l, n);
}

Shape Layer::CreateCurve(const qv::draw::Curve& curve) const {
    LayerNode& l = live();
    if (curve.IsNull()) throw HostError(u"曲线为空"_s);
    DocNode* doc = docOf(l);
    ChangeScope scope(doc, u"Create Curve"_s);
    auto n = newShape(doc, TypeCurve);
    n->d.curve = curve.slot()->share();
    n->d.outline = defaultOutline();
    return place(l, n);
}

Shape Layer::CreateLineSegment(double x1, double y1, double x2, double y2) const {
    LayerNode& l = live();
    DocNode* doc = docOf(l);
    ChangeScope scope(doc, u"Create Line"_s);
    auto n = newShape(doc, TypeCurve);
    CurveData c;
    // A single subpath that starts at the first point and has one node at the second.
    const size_t line = c.startSubPath(QPointF(toMm(doc, x1), toMm(doc, y1)));
    c.appendNode(line, {{}, {}, QPointF(toMm(doc, x2), toMm(doc, y2)), false});
    n->d.curve = Cow<CurveData>(c);
    n->d.outline = defaultOutline();
    return place(l, n);
}

Shape Layer::CreateArtisticText(double left, double bottom, const QString& text, int languageId, int charSet,
                                const QString& font, double size, int bold, int italic, int underline,
                                int alignment) const {
    LayerNode& l = live();
    DocNode* doc = docOf(l);
    ChangeScope scope(doc, u"Create Text"_s);
    auto n = newShape(doc, TypeText);
    n->d.artistic = true;
    // An alignment of 0 is stored as 1. The origin is the start of the first baseline, and an
    // artistic text's shape rect is left unset.
    TextData t = textData(text, textFormat(languageId, charSet, font, size, bold, italic, underline),
                          alignment == 0 ? 1 : alignment);
    t.origin = QPointF(toMm(doc, left), toMm(doc, bottom));
    n->d.text = Cow<TextData>(std::move(t));
    return place(l, n);
}

Shape Layer::CreateParagraphText(double left, double top, double right, double bottom, const QString& text,
                                 int languageId, int charSet, const QString& font, double size, int bold,
                                 int italic, int underline, int alignment) const {
    LayerNode& l = live();
    DocNode* doc = docOf(l);
    ChangeScope scope(doc, u"Create Text"_s);
    auto n = newShape(doc, TypeText);
    n->d.artistic = false;
    TextData t = textData(text, textFormat(languageId, charSet, font, size, bold, italic, underline),
                          alignment == 0 ? 1 : alignment);
    // Unlike artistic text, the layout box goes into the TextData frame, normalised by boxOf, and
    // not into the shape's rect.
    t.paragraph = true;
    t.frame = boxOf(doc, left, top, right, bottom);
    n->d.text = Cow<TextData>(std::move(t));
    return place(l, n);
}

Shape Layer::CreateBitmap(const QImage& image, double left, double top, double right, double bottom) const {
    LayerNode& l = live();
    if (image.isNull()) throw HostError(u"图片为空"_s);
    DocNode* doc = docOf(l);
    ChangeScope scope(doc, u"Create Bitmap"_s);
    auto n = newShape(doc, TypeBitmap);
    n->d.rect = boxOf(doc, left, top, right, bottom);
    BitmapData b;
    b.image = image;
    // Grayscale8 and Grayscale16 images get mode 2, and every other format gets 4.
    b.mode = (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16) ? 2 : 4;
    // Resolution is pixels per inch across the box: 300 pixels over a box 25.4 mm wide gives 300.
    // A box with zero width or height leaves that resolution at its default.
    if (n->d.rect.width() > 0) b.resolutionX = image.width() * 25.4 / n->d.rect.width();
    if (n->d.rect.height() > 0) b.resolutionY = image.height() * 25.4 / n->d.rect.height();
    b.transparent = image.hasAlphaChannel();
    n->d.bitmap = Cow<BitmapData>(b);
    return place(l, n);
}

Shape Layer::CreateGuide(double x1, double y1, double x2, double y2) const {
    LayerNode& l = live();
    DocNode* doc = docOf(l);
    const QPointF a(toMm(doc, x1), toMm(doc, y1)), b(toMm(doc, x2), toMm(doc, y2));
    if (a == b) throw HostError(u"辅助线需要两个不同的点"_s);
    // Folds the direction into 0..180 degrees, so a line and its reverse agree: from (0,0) to
    // (0,-10), atan2 gives -90, adding 360 gives 270, and mod 180 gives 90.
    const double angle = std::fmod(std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / M_PI + 360, 180.0);
    return CreateGuideAngle(x1, y1, angle);
}

Shape Layer::CreateGuideAngle(double x, double y, double angle) const {
    LayerNode& l = live();
    DocNode* doc = docOf(l);
    LayerNode* guides = nullptr;
    // Searches the master page for a guides layer; with several, the last one wins, and with none
    // the guideline goes to this layer.
    for (auto& m : doc->masterPage->layers)
        if (m->kind == LayerGuides) guides = m.get();
    ChangeScope scope(doc, u"Create Guideline"_s);
    auto n = newShape(doc, TypeGuideline);
    n->d.extras.mut().guide.point = QPointF(toMm(doc, x), toMm(doc, y));
    // The double fmod maps any angle, negatives included, into 0..180: -30 gives 150 and 200 gives
    // 20.
    n->d.extras.mut().guide.angle = std::fmod(std::fmod(angle, 180.0) + 180.0, 180.0);
    return place(guides ? *guides : l, n);
}

Shape Layer::CreateSymbol(double x, double y, const QString& name) const {
    LayerNode& l = live();
    DocNode* doc = docOf(l);
    const SymbolDef* def = nullptr;
    for (const auto& s : doc->symbols)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) def = &s;
    if (!def) throw HostError(u"没有名为“%1”的符号"_s.arg(name));
    ChangeScope scope(doc, u"Create Symbol"_s);
    auto n = newShape(doc, TypeSymbol);
    n->d.symbolId = def->id;
    const QRectF b = unitedBox(def->shapes);
    // Shifts the symbol so the centre of its definition's united box lands on (x, y): a centre at
    // (5,5) mm and a target of (20,30) mm give a shift of (15,25).
    n->d.xf = QTransform::fromTranslate(toMm(doc, x) - b.center().x(), toMm(doc, y) - b.center().y());
    return place(l, n);
}

Shape Layer::CreateCustomShape(const QString& kind, double left, double top, double right, double bottom,
                               int columns, int rows) const {
    if (kind.compare(u"Table"_s, Qt::CaseInsensitive) != 0)
        throw HostError(u"未知的自定义对象“%1”"_s.arg(kind));
    if (columns < 1 || rows < 1) throw HostError(u"表格至少要有一行一列"_s);
    LayerNode& l = live();
    DocNode* doc = docOf(l);
    const QRectF box = boxOf(doc, left, top, right, bottom);
    if (!(box.width() > 0 && box.height() > 0)) throw HostError(u"表格必须有宽度和高度"_s);
    ChangeScope scope(doc, u"Create Table"_s);
    auto n = newShape(doc, TypeCustom);
    n->d.rect = box;
    TableData t;
    // Columns and rows start out equal: a 100 by 60 mm box with 4 columns and 3 rows gets widths
    // of 25 mm and heights of 20 mm.
    t.colWidths.assign(size_t(columns), n->d.rect.width() / columns);
    t.rowHeights.assign(size_t(rows), n->d.rect.height() / rows);
    t.cells.resize(size_t(columns) * size_t(rows));
    OutlineData border = defaultOutline();
    for (auto& c : t.cells)
        for (auto& b : c.borders) b = border;
    n->d.table = Cow<TableData>(t);
    n->d.outline = defaultOutline();
    // One paragraph text per cell position, row-major; their frames follow the grid.
    const CharFormat f = textFormat(0, 0, {}, 10, -2, -2, 0);
    double y = n->d.rect.bottom(); // top edge (y up)
    for (int r = 0; r < rows; ++r) {
        double x = n->d.rect.left();
        const double h = t.rowHeights[size_t(r)];
        for (int c = 0; c < columns; ++c) {
            const double w = t.colWidths[size_t(c)];
            auto cell = newShape(doc, TypeText);
            cell->d.artistic = false;
            TextData td = textData({}, f, 1);
            td.paragraph = true;
            // Each frame hangs below the running top edge; in that example, the first cell spans x
            // from left to left+25 and y from top-20 to top.
            td.frame = QRectF(x, y - h, w, h);
            cell->d.text = Cow<TextData>(td);
            cell->parent = n.get();
            n->children.push_back(cell);
            x += w;
        }
        y -= h;
    }
    return place(l, n);
}

} // namespace qv::draw
