#include "automation/draw/NativeFile.h"

#include "automation/draw/Application.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/NativeCodec.h"
#include "automation/draw/internal/Operations.h"
#include "automation/draw/internal/RangeData.h"

#include <QCborStreamReader>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

QLatin1String K(const char* k) { return QLatin1String(k); }

QCborMap encodeLayer(const LayerNode& l, const ShapeList& shapes) {
    QCborMap m;
    m[K("name")] = l.name;
    m[K("kind")] = l.kind;
    m[K("printable")] = l.printable;
    m[K("visible")] = l.visible;
    m[K("editable")] = l.editable;
    QCborArray a;
    for (const auto& s : shapes)
        if (s->alive) a << encodeShape(*s);
    m[K("shapes")] = a;
    return m;
}

QCborMap encodePage(const PageNode& p) {
    QCborMap m;
    m[K("width")] = p.width;
    m[K("height")] = p.height;
    if (!p.name.isEmpty()) m[K("name")] = p.name;
    m[K("activeLayer")] = p.activeLayer;
    QCborArray layers;
    for (const auto& l : p.layers) layers << encodeLayer(*l, l->shapes);
    m[K("layers")] = layers;
    return m;
}

QCborArray encodeSymbols(const DocNode& d, const QSet<qint32>* only) {
    QCborArray a;
    for (const auto& s : d.symbols) {
        if (only && !only->contains(s.id)) continue;
        QCborArray shapes;
        for (const auto& n : s.shapes) shapes << encodeShape(*n);
        a.append(QCborMap{{K("id"), s.id}, {K("name"), s.name}, {K("shapes"), shapes}});
    }
    return a;
}

void collectSymbolIds(const DocNode& d, const ShapeNode& n, QSet<qint32>& ids) {
    if (n.d.type == TypeSymbol && !ids.contains(n.d.symbolId)) {
        ids.insert(n.d.symbolId);
        for (const auto& s : d.symbols)
            if (s.id == n.d.symbolId)
                for (const auto& x : s.shapes) collectSymbolIds(d, *x, ids);
    }
    for (const auto& c : n.children) collectSymbolIds(d, *c, ids);
    for (const auto& c : n.clip) collectSymbolIds(d, *c, ids);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw HostError(u"Cannot write \"%1\": %2"_s.arg(path, f.errorString()));
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw HostError(u"Cannot write \"%1\": %2"_s.arg(path, f.errorString()));
}

QCborMap readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw HostError(u"Cannot open \"%1\": %2"_s.arg(path, f.errorString()));
    QCborParserError err;
    const QCborValue v = QCborValue::fromCbor(f.readAll(), &err);
    if (err.error != QCborError::NoError || !v.isMap() || v[K("format")].toString() != QLatin1String(kNativeMagic))
        throw HostError(u"\"%1\" is not a drawing of this program"_s.arg(path));
    if (v[K("version")].toInteger() > kNativeVersion)
        throw HostError(u"\"%1\" was written by a newer version"_s.arg(path));
    return v.toMap();
}

// Hooks effect groups to their control shapes once every node exists.
void linkEffects(DecodeContext& ctx) {
    QHash<qint32, ShapeNode*> byId;
    for (ShapeNode* n : ctx.made) byId.insert(n->staticId, n);
    for (ShapeNode* n : ctx.made)
        if (n->d.effect.kind >= 0)
            if (ShapeNode* c = byId.value(n->d.effect.controlId)) c->effects.push_back(n->shared_from_this());
}

ShapeList decodeShapes(const QCborArray& a, DecodeContext& ctx) {
    ShapeList out;
    out.reserve(size_t(a.size()));
    for (const auto& v : a) out.push_back(decodeShape(v, ctx));
    return out;
}

void placeAll(LayerNode* layer, const ShapeList& shapes) {
    layer->shapes = shapes;
    for (auto& s : layer->shapes) {
        s->parent = nullptr;
        setLayerRecursive(s.get(), layer);
        setAliveRecursive(s.get(), true);
    }
}

std::shared_ptr<PageNode> decodePage(const QCborValue& v, DocNode* doc, bool master, DecodeContext& ctx) {
    auto p = std::make_shared<PageNode>();
    p->doc = doc;
    p->master = master;
    p->alive = true;
    p->width = v[K("width")].toDouble(210);
    p->height = v[K("height")].toDouble(297);
    p->name = v[K("name")].toString();
    p->activeLayer = int(v[K("activeLayer")].toInteger(0));
    for (const auto& lv : v[K("layers")].toArray()) {
        auto l = std::make_shared<LayerNode>();
        l->page = p.get();
        l->alive = true;
        l->name = lv[K("name")].toString();
        l->kind = int(lv[K("kind")].toInteger());
        l->printable = lv[K("printable")].toBool(true);
        l->visible = lv[K("visible")].toBool(true);
        l->editable = lv[K("editable")].toBool(true);
        placeAll(l.get(), decodeShapes(lv[K("shapes")].toArray(), ctx));
        p->layers.push_back(l);
    }
    if (p->layers.empty()) throw HostError(u"The file holds a page without layers"_s);
    p->activeLayer = std::clamp(p->activeLayer, 0, int(p->layers.size()) - 1);
    return p;
}

} // namespace

void WriteNativeFile(const Document& document, const QString& path, const ShapeRange* range) {
    const DocNode& d = document.live();
    QCborMap root;
    root[K("format")] = QLatin1String(kNativeMagic);
    root[K("version")] = kNativeVersion;
    root[K("name")] = d.name;
    root[K("unit")] = d.unit;
    root[K("referencePoint")] = d.referencePoint;
    if (range) {
        // The shapes of the range on one page of the active page's size.
        ShapeList items;
        for (const auto& s : range->items()) items.push_back(s.node());
        sortBackToFront(items);
        const PageNode* active = activePageOf(const_cast<DocNode*>(&d));
        LayerNode layer;
        layer.name = u"Layer 1"_s;
        QCborMap page;
        page[K("width")] = active->width;
        page[K("height")] = active->height;
        page[K("activeLayer")] = 0;
        page[K("layers")] = QCborArray{encodeLayer(layer, items)};
        root[K("pages")] = QCborArray{page};
        root[K("activePage")] = 0;
        QSet<qint32> used;
        for (const auto& s : items) collectSymbolIds(d, *s, used);
        root[K("symbols")] = encodeSymbols(d, &used);
    } else {
        root[K("master")] = encodePage(*d.masterPage);
        QCborArray pages;
        for (const auto& p : d.pages) pages << encodePage(*p);
        root[K("pages")] = pages;
        root[K("activePage")] = d.activePage;
        root[K("symbols")] = encodeSymbols(d, nullptr);
        QCborArray props;
        for (const auto& p : d.properties) props.append(QCborArray{p.name, p.id, p.value});
        root[K("properties")] = props;
        QCborMap fills, outlines;
        for (auto it = d.namedFills.begin(); it != d.namedFills.end(); ++it) fills[it.key()] = encodeFill(it.value());
        for (auto it = d.namedOutlines.begin(); it != d.namedOutlines.end(); ++it)
            outlines[it.key()] = encodeOutline(it.value());
        root[K("namedFills")] = fills;
        root[K("namedOutlines")] = outlines;
    }
    writeFile(path, QCborValue(root).toCbor());
}

Document ReadNativeFile(const Application& app, const QString& path) {
    AppNode& a = app.live();
    const QCborMap root = readFile(path);
    auto doc = makeDocument(&a, QFileInfo(path).fileName());
    DecodeContext ctx;
    ctx.doc = doc.get();
    ctx.keepIds = true;
    doc->unit = int(root[K("unit")].toInteger(3));
    doc->referencePoint = int(root[K("referencePoint")].toInteger(9));
    if (root[K("master")].isMap()) {
        auto master = decodePage(root[K("master")], doc.get(), true, ctx);
        doc->masterPage = master;
    }
    doc->pages.clear();
    for (const auto& pv : root[K("pages")].toArray()) doc->pages.push_back(decodePage(pv, doc.get(), false, ctx));
    if (doc->pages.empty()) throw HostError(u"\"%1\" holds no page"_s.arg(path));
    doc->activePage = std::clamp(int(root[K("activePage")].toInteger()), 0, int(doc->pages.size()) - 1);
    for (const auto& sv : root[K("symbols")].toArray()) {
        SymbolDef s;
        const qint32 stored = qint32(sv[K("id")].toInteger());
        s.id = ClaimStaticId(stored);
        if (s.id != stored) ctx.idMap.insert(stored, s.id);
        s.name = sv[K("name")].toString();
        s.shapes = decodeShapes(sv[K("shapes")].toArray(), ctx);
        for (auto& n : s.shapes) setAliveRecursive(n.get(), true);
        doc->symbols.push_back(s);
    }
    for (const auto& pv : root[K("properties")].toArray()) {
        const QCborArray p = pv.toArray();
        doc->properties.push_back(DocProperty{p[0].toString(), int(p[1].toInteger()), p[2].toString()});
    }
    const QCborMap fills = root[K("namedFills")].toMap();
    for (auto it = fills.begin(); it != fills.end(); ++it) doc->namedFills.insert(it.key().toString(), decodeFill(it.value()));
    const QCborMap outlines = root[K("namedOutlines")].toMap();
    for (auto it = outlines.begin(); it != outlines.end(); ++it)
        doc->namedOutlines.insert(it.key().toString(), decodeOutline(it.value()));
    remapIds(ctx);
    linkEffects(ctx);
    doc->fullFileName = QFileInfo(path).absoluteFilePath();
    doc->dirty = false;
    addDocument(&a, doc);
    return Document(doc);
}

ShapeRange ImportNativeFile(const Layer& layer, const QString& path) {
    LayerNode& l = layer.live();
    DocNode* doc = l.page->doc;
    const QCborMap root = readFile(path);
    DecodeContext ctx;
    ctx.doc = doc;
    ctx.keepIds = false;
    // Symbols come along under new ids; a definition whose name exists keeps the existing one.
    QHash<qint32, qint32> symbolMap;
    std::vector<SymbolDef> newSymbols;
    for (const auto& sv : root[K("symbols")].toArray()) {
        const QString name = sv[K("name")].toString();
        const qint32 stored = qint32(sv[K("id")].toInteger());
        qint32 existing = 0;
        for (const auto& s : doc->symbols)
            if (s.name.compare(name, Qt::CaseInsensitive) == 0) existing = s.id;
        if (existing) {
            ctx.idMap.insert(stored, existing);
            continue;
        }
        SymbolDef s;
        s.id = NewStaticId();
        ctx.idMap.insert(stored, s.id);
        s.name = name;
        s.shapes = decodeShapes(sv[K("shapes")].toArray(), ctx);
        for (auto& n : s.shapes) setAliveRecursive(n.get(), true);
        newSymbols.push_back(s);
    }
    ShapeList shapes;
    for (const auto& pv : root[K("pages")].toArray())
        for (const auto& lv : pv[K("layers")].toArray()) {
            const ShapeList part = decodeShapes(lv[K("shapes")].toArray(), ctx);
            shapes.insert(shapes.end(), part.begin(), part.end());
        }
    remapIds(ctx);
    linkEffects(ctx);
    ChangeScope scope(doc, u"Import"_s);
    for (auto& s : newSymbols) doc->symbols.push_back(s);
    for (const auto& s : shapes) insertIntoLayer(doc, &l, s);
    ShapeRange out;
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) out.data()->add(*it);
    if (activePageOf(doc) == l.page || l.page->master) selectOnly(doc, shapes);
    if (!shapes.empty()) setActiveShape(doc, shapes.back());
    return out;
}

} // namespace qv::draw
