/*
 * Saves and loads the host's native drawing file, which is a single CBOR map whose first key is
 * the format mark. FileWriter streams the encoding into a QSaveFile a chunk at a time and commits
 * it whole only at the end, so each writer counts a container's items before it emits that
 * container's head. FileReader walks the mapped file with a stack of open containers. The read
 * functions pull pages, layers and symbols into a Content, and decode its shapes into a
 * DecodeContext. ReadNativeFile and ImportNativeFile then give symbols their ids, remap
 * references, refuse self-containing symbols and link effect groups before the document is
 * touched, while ReadNativePageCount stops at the head of the pages array.
 */
#include "automation/draw/NativeFile.h"

#include "automation/draw/Application.h"
#include "automation/draw/HostError.h"
#include "platform/core/ReplacementFile.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Units.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/NativeCodec.h"
#include "automation/draw/internal/Operations.h"
#include "automation/draw/internal/RangeData.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

// ---- writing: one shape's tree at a time, straight into the file ------------------------

class FileWriter {
public:
    explicit FileWriter(const QString& path) : m_file(path), m_path(path) {
        // errno is cleared so that fail reports the cause of this open and not a stale value.
        errno = 0;
        if (!m_file.open(QIODevice::WriteOnly)) fail(errno);
        // Room for a chunk plus a quarter, because the buffer is only emptied once it has reached
        // kChunk and may overshoot by the last shape's bytes.
        m_w.reserve(kChunk + (kChunk >> 2));
    }
    // Items gather in memory and go to the file a chunk at a time.
    void flushIfFull() {
        // Called after each whole shape, so memory holds at most about one chunk plus the last
        // shape's encoding; a single shape larger than the chunk is still written in one piece.
        if (m_w.size() >= kChunk) flush();
    }
    CborWriter& w() { return m_w; }
    template <size_t N> void key(const char (&k)[N]) { m_w.ascii(k); }
    // Each entry is a key followed by its value, and the pair counts as one entry in the enclosing
    // map's head.
    template <size_t N> void entry(const char (&k)[N], const QString& v) { key(k), m_w.text(v); }
    template <size_t N> void entry(const char (&k)[N], qint64 v) { key(k), m_w.integer(v); }
    template <size_t N> void entry(const char (&k)[N], double v) { key(k), m_w.real(v); }
    template <size_t N> void entry(const char (&k)[N], bool v) { key(k), m_w.boolean(v); }
    void commit() {
        // Flushing first makes a failed last write surface here. CommitWhole runs only when the
        // device reports no error. On any throw the uncommitted QSaveFile is discarded and the old
        // file at the path stays.
        flush();
        int cause = 0;
        if (m_file.error() != QFileDevice::NoError || !platform::CommitWhole(m_file, &cause)) fail(cause);
    }

private:
    // 1 MiB: the buffer goes to the file once it holds at least this many bytes.
    static constexpr size_t kChunk = size_t(1) << 20;
    QSaveFile m_file;
    QString m_path;
    CborWriter m_w;
    void flush() {
        const QByteArrayView bytes = m_w.view();
        errno = 0;
        // An empty buffer writes nothing. A short write counts as a failure, and errno read right
        // after it is the cause.
        if (!bytes.isEmpty() && m_file.write(bytes.data(), bytes.size()) != bytes.size()) fail(errno);
        // Reached only after a full write, because fail throws first.
        m_w.clear();
    }
    // `cause`: the system's error number of the step that failed, read right after it.
    [[noreturn]] void fail(int cause) {
        // Logs Qt's own error text, then throws a message that includes the system's reason when
        // WriteFailureCause gives one and omits it otherwise.
        qWarning("%s: %s", qUtf8Printable(m_path), qUtf8Printable(m_file.errorString()));
        const QString why = platform::WriteFailureCause(cause);
        throw HostError(why.isEmpty() ? u"无法写入“%1”"_s.arg(m_path) : u"无法写入“%1”：%2"_s.arg(m_path, why));
    }
};

// The kept shapes are counted first because the array head carries the length. With aliveOnly,
// shapes whose alive flag is false are left out of both the count and the body; for example, 5
// shapes with 2 dead give an array of 3.
template <class List> void writeShapes(FileWriter& out, const List& shapes, bool aliveOnly) {
    qsizetype n = 0;
    for (const auto& s : shapes) n += !aliveOnly || s->alive;
    out.w().array(quint64(n));
    for (const auto& s : shapes)
        if (!aliveOnly || s->alive) {
            writeShape(out.w(), *s);
            out.flushIfFull();
        }
}

template <class List> void writeLayer(FileWriter& out, const LayerNode& l, const List& shapes) {
    // Six entries, five fields plus the shapes, so map(6) must change whenever fields are added.
    // Only alive shapes are written.
    out.w().map(6);
    out.entry("name", l.name);
    out.entry("kind", qint64(l.kind));
    out.entry("printable", l.printable);
    out.entry("visible", l.visible);
    out.entry("editable", l.editable);
    out.key("shapes");
    writeShapes(out, shapes, true);
}

void writePage(FileWriter& out, const PageNode& p) {
    // The name is written only when non-empty, so the head says 4 entries for an unnamed page and
    // 5 for a named one.
    out.w().map(p.name.isEmpty() ? 4 : 5);
    out.entry("width", p.width);
    out.entry("height", p.height);
    if (!p.name.isEmpty()) out.entry("name", p.name);
    out.entry("activeLayer", qint64(p.activeLayer));
    out.key("layers");
    // Every layer of the page is written; only the shapes inside each layer are filtered by alive.
    out.w().array(quint64(p.layers.size()));
    for (const auto& l : p.layers) writeLayer(out, *l, l->shapes);
}

// With only null every symbol is written; otherwise only those whose id is in the set, counted
// first for the array head. A symbol's own shapes are written whether alive or not.
void writeSymbols(FileWriter& out, const DocNode& d, const QSet<qint32>* only) {
    qsizetype n = 0;
    for (const auto& s : d.symbols) n += !only || only->contains(s.id);
    out.w().array(quint64(n));
    for (const auto& s : d.symbols) {
        if (only && !only->contains(s.id)) continue;
        out.w().map(3);
        out.entry("id", qint64(s.id));
        out.entry("name", s.name);
        out.key("shapes");
        writeShapes(out, s.shapes, false);
    }
}

// Adds the ids of the symbols instanced in n's tree, and of the symbols instanced inside those
// definitions. An id already in the set is not walked again, which also ends the walk for a symbol
// that contains itself.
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

// ---- reading: the file walked as a stream, one shape's tree at a time -----------------

class FileReader {
public:
    explicit FileReader(const QString& path) : m_file(path), m_path(path) {
        if (!m_file.open(QIODevice::ReadOnly)) {
            qWarning("%s: %s", qUtf8Printable(path), qUtf8Printable(m_file.errorString()));
            // A failed open is logged with Qt's text and reported as a HostError that names the
            // path.
            throw HostError(u"无法打开“%1”"_s.arg(path));
        }
        // Mapped, the file is read from the system's cache in place: no copy of it is made.
        const qint64 size = m_file.size();
        // An empty file is not mapped. When size is zero or mapping fails, the bytes are read into
        // m_copy and the same two pointers walk that copy instead.
        if (size > 0) m_map = m_file.map(0, size);
        if (m_map) {
            m_p = m_map;
            m_end = m_map + size;
        } else {
            m_copy = m_file.readAll();
            m_p = reinterpret_cast<const uchar*>(m_copy.constData());
            m_end = m_p + m_copy.size();
        }
    }
    const QString& path() const { return m_path; }

    // Used for input whose top item or first key shows another kind of file; damaged is for a file
    // that starts correctly but breaks later.
    [[noreturn]] void notOurs() const { throw HostError(u"“%1”不是本程序的图形文件"_s.arg(m_path)); }
    [[noreturn]] void damaged() const {
        throw HostError(u"“%1”已损坏：文件提前结束或数据有误"_s.arg(m_path));
    }
    // CBOR keeps the major type in the top three bits of the head byte: 5 is a map and 4 an array.
    // Both tests answer false at the end of the data.
    bool isMap() const { return m_p < m_end && *m_p >> 5 == 5; }
    bool isArray() const { return m_p < m_end && *m_p >> 5 == 4; }
    void enter() {
        if (!isMap() && !isArray()) damaged();
        const bool map = isMap();
        Level l;
        // Info 31 marks an indefinite length: left stays -1 and the container ends at a break
        // byte.
        if ((*m_p & 31) == 31) {
            ++m_p;
        } else {
            // The count through the checked item reader: its head alone.
            const uchar* start = m_p;
            quint64 n = 0;
            const int info = *m_p & 31;
            // Info under 24 is the count itself; 24 to 27 take a big-endian count from the next 1,
            // 2, 4 or 8 bytes. For example, 0x98 0x20 opens an array of 32. Any other info is
            // damage.
            if (info < 24) n = quint64(info), m_p += 1;
            else if (info <= 27) {
                const int len = 1 << (info - 24);
                // The head needs 1 + len bytes, so more than len bytes must remain from its first
                // byte.
                if (m_end - m_p <= len) damaged();
                for (int i = 1; i <= len; ++i) n = n << 8 | start[i];
                m_p += 1 + len;
            } else damaged();
            if (n > quint64(m_end - m_p)) damaged(); // every item takes a byte at least
            // A map of n pairs holds 2n items, because keys and values count alike; for example,
            // 0xA2 sets left to 4.
            l.left = qint64(map ? n * 2 : n);
        }
        m_levels.push_back(l);
    }
    bool more() {
        const Level& l = m_levels.back();
        // A definite container ends when its count reaches zero, an indefinite one at the 0xff
        // break. Running out of data inside either is damage.
        if (l.left >= 0) return l.left > 0;
        if (m_p >= m_end) damaged();
        return *m_p != 0xff;
    }
    void leave() {
        // Closing a container that still has items is refused, so callers must read or skip every
        // entry.
        if (more()) damaged();
        if (m_levels.back().left < 0) ++m_p; // the break
        m_levels.pop_back();
        // The closed container counts as one item of the enclosing one.
        took();
    }
    QString key() {
        // Keys must be text strings (major type 3); a map keyed by anything else is damaged.
        if (m_p >= m_end || *m_p >> 5 != 3) damaged();
        return value().toString();
    }
    // The next item, checked whole.
    CborItem value() {
        const uchar* start = m_p;
        // cborSkip walks past the whole item, nested containers included, and its CborDamaged
        // becomes a HostError; the depth of open containers is passed along. The returned item
        // starts at the old position and is bounded by the end of the data, not by its own length.
        m_p = checked([&] { return cborSkip(m_p, m_end, int(m_levels.size())); });
        took();
        return CborItem(start, m_end);
    }
    void skip() { value(); }
    // Items left in the container entered last; -1 for one of indefinite length.
    qint64 itemsLeft() const { return m_levels.empty() ? -1 : m_levels.back().left; }
    // The whole file was one item and nothing follows it.
    void finish() {
        // Trailing bytes after the top-level item are damage.
        if (m_p != m_end) damaged();
    }
    // Turns the codec's CborDamaged into the reader's HostError naming the file; every other
    // exception passes through unchanged.
    template <class F> auto checked(F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const CborDamaged&) {
            damaged();
        }
    }

private:
    struct Level {
        qint64 left = -1; // items left, -1 until the break
    };
    QFile m_file;
    // Null when the file is not mapped; in that case m_copy holds the bytes.
    uchar* m_map = nullptr;
    QByteArray m_copy;
    QString m_path;
    const uchar* m_p = nullptr;
    const uchar* m_end = nullptr;
    // One entry per container entered and not yet left, innermost last.
    std::vector<Level> m_levels;
    void took() {
        // Only positive counts go down, so indefinite containers keep -1 and a finished count
        // stays at zero.
        if (!m_levels.empty() && m_levels.back().left > 0) --m_levels.back().left;
    }
};

struct StoredSymbol {
    // stored is the id written in the file. readSymbol fills in id in Keep mode, or in Import mode
    // on a name match. shapesRead makes any later shapes entry be skipped.
    qint32 stored = 0;
    qint32 id = 0; // in the document; 0 until given
    QString name;
    ShapeList shapes;
    bool shapesRead = false;
};

// What a file holds, its shapes decoded and not yet placed.
struct Content {
    // Used when the file has no such key. properties and the named styles stay raw CBOR until the
    // document decodes them.
    int unit = 3;
    int referencePoint = 9;
    int activePage = 0;
    std::shared_ptr<PageNode> master;
    std::vector<std::shared_ptr<PageNode>> pages;
    std::vector<StoredSymbol> symbols;
    CborItem properties, namedFills, namedOutlines;
};

// How the symbols of a file join the document: ReadNativeFile keeps stored ids where it
// can; ImportNativeFile maps a name the document has onto its definition and skips it.
enum class SymbolMode { Keep, Import };

template <class List> void readShapes(FileReader& in, DecodeContext& ctx, List& out) {
    // A shapes value that is not an array is skipped and gives no shapes.
    if (!in.isArray()) {
        in.skip();
        return;
    }
    in.enter();
    while (in.more()) {
        // Each shape is taken whole first, which moves the stream past it, and then decoded;
        // decoder damage is reported as damage of the file.
        const CborItem shape = in.value();
        out.push_back(in.checked([&] { return decodeShape(shape, ctx); }));
    }
    in.leave();
}

void readLayer(FileReader& in, PageNode* page, DecodeContext& ctx) {
    // New layers are alive. Unlisted keys are read and ignored, and the layer joins the page only
    // after its map has closed cleanly.
    auto l = std::make_shared<LayerNode>();
    l->page = page;
    l->alive = true;
    if (!in.isMap()) in.damaged();
    in.enter();
    while (in.more()) {
        const QString k = in.key();
        if (k == "shapes"_L1) {
            readShapes(in, ctx, l->shapes);
            continue;
        }
        const CborItem v = in.value();
        if (k == "name"_L1) l->name = v.toString();
        else if (k == "kind"_L1) l->kind = readInt(v, "kind");
        else if (k == "printable"_L1) l->printable = v.toBool(true);
        else if (k == "visible"_L1) l->visible = v.toBool(true);
        else if (k == "editable"_L1) l->editable = v.toBool(true);
    }
    in.leave();
    page->layers.push_back(l);
}

std::shared_ptr<PageNode> readPage(FileReader& in, DocNode* doc, bool master, DecodeContext& ctx) {
    auto p = std::make_shared<PageNode>();
    p->doc = doc;
    p->master = master;
    p->alive = true;
    p->activeLayer = 0;
    if (!in.isMap()) in.damaged();
    in.enter();
    while (in.more()) {
        const QString k = in.key();
        // layers is streamed only when it is an array; any other value under that key is read and
        // dropped, like an unknown key. activeLayer is stored as read, and ReadNativeFile clamps
        // it.
        if (k == "layers"_L1 && in.isArray()) {
            in.enter();
            while (in.more()) readLayer(in, p.get(), ctx);
            in.leave();
            continue;
        }
        const CborItem v = in.value();
        if (k == "width"_L1) p->width = v.toDouble(210);
        else if (k == "height"_L1) p->height = v.toDouble(297);
        else if (k == "name"_L1) p->name = v.toString();
        else if (k == "activeLayer"_L1) p->activeLayer = readInt(v, "activeLayer");
    }
    in.leave();
    return p;
}

void readSymbol(FileReader& in, const DocNode* doc, SymbolMode mode, DecodeContext& ctx, Content& c) {
    StoredSymbol s;
    bool skipShapes = false;
    size_t madeAt = ctx.made.size();
    if (!in.isMap()) in.damaged();
    in.enter();
    while (in.more()) {
        const QString k = in.key();
        if (k == "shapes"_L1) {
            if (skipShapes || s.shapesRead) {
                in.skip();
                continue;
            }
            // Reset here so that only this entry's decoded shapes are dropped later.
            madeAt = ctx.made.size();
            readShapes(in, ctx, s.shapes);
            s.shapesRead = true;
            continue;
        }
        const CborItem v = in.value();
        if (k == "id"_L1) {
            s.stored = readInt(v, "symbol id");
            // The stored id is claimed at once. ClaimStaticId may hand back another id, and
            // ReadNativeFile records any difference in idMap.
            if (mode == SymbolMode::Keep) s.id = ClaimStaticId(s.stored);
        } else if (k == "name"_L1) {
            s.name = v.toString();
            if (mode == SymbolMode::Import)
                for (const auto& d : doc->symbols)
                    if (d.name.compare(s.name, Qt::CaseInsensitive) == 0) {
                        s.id = d.id;
                        skipShapes = true;
                    }
        }
    }
    in.leave();
    if (skipShapes) {
        // Shapes read before the name told that the document has the definition go again.
        ctx.made.resize(madeAt);
        s.shapes.clear();
    }
    c.symbols.push_back(std::move(s));
}

// The next key of the file's map. The mark comes first: nothing of another kind of file
// is decoded.
QString fileKey(FileReader& in, bool& first) {
    // first is true only for the first key. format must be that key and must not appear later, so
    // a map that starts with anything else, or repeats format, is refused as not ours.
    const QString k = in.key();
    if (first != (k == "format"_L1)) in.notOurs();
    first = false;
    return k;
}

// Checks the entry when it is the mark or the version; false for any other key.
bool checkMarkOrVersion(const FileReader& in, const QString& k, const CborItem& v) {
    if (k == "format"_L1) {
        // The mark's value must equal kNativeMagic exactly.
        if (v.toString() != QLatin1String(kNativeMagic)) in.notOurs();
        return true;
    }
    if (k == "version"_L1) {
        // A version above kNativeVersion gets its own message rather than being reported as
        // damage.
        if (readInteger(v, "version", 0, 0, std::numeric_limits<qint64>::max()) > kNativeVersion)
            throw HostError(u"“%1”由更新的版本写成，无法读取"_s.arg(in.path()));
        return true;
    }
    return false;
}

// The whole file; shapes are decoded into ctx as they come.
Content readContent(FileReader& in, DocNode* doc, SymbolMode mode, DecodeContext& ctx) {
    Content c;
    if (!in.isMap()) in.notOurs();
    in.enter();
    bool first = true;
    while (in.more()) {
        const QString k = fileKey(in, first);
        // master, pages and symbols are streamed only when they have the expected container type;
        // otherwise they fall to the last branch and are dropped.
        if (k == "master"_L1 && in.isMap()) {
            c.master = readPage(in, doc, true, ctx);
        } else if (k == "pages"_L1 && in.isArray()) {
            in.enter();
            while (in.more()) c.pages.push_back(readPage(in, doc, false, ctx));
            in.leave();
        } else if (k == "symbols"_L1 && in.isArray()) {
            in.enter();
            while (in.more()) readSymbol(in, doc, mode, ctx, c);
            in.leave();
        } else {
            const CborItem v = in.value();
            if (checkMarkOrVersion(in, k, v))
                continue;
            if (k == "unit"_L1) {
                c.unit = readInt(v, "unit", 3);
                // An unknown unit is refused rather than kept.
                if (!IsKnownUnit(c.unit)) throw HostError(u"文件的单位（unit）%1无效"_s.arg(c.unit));
            } else if (k == "referencePoint"_L1) {
                c.referencePoint = readInt(v, "referencePoint", 9);
                if (c.referencePoint < 0 || c.referencePoint > 9)
                    throw HostError(u"文件的参考点（referencePoint）%1不在0到9之间"_s.arg(c.referencePoint));
            } else if (k == "activePage"_L1) {
                // Any integer is accepted here; ReadNativeFile clamps it to the pages that were
                // read.
                c.activePage = readInt(v, "activePage");
            } else if (k == "properties"_L1) {
                c.properties = v;
            } else if (k == "namedFills"_L1) {
                c.namedFills = v;
            } else if (k == "namedOutlines"_L1) {
                c.namedOutlines = v;
            }
        }
    }
    // An empty top-level map leaves first true and is refused as not ours. Once the map closes,
    // finish refuses any trailing bytes.
    if (first) in.notOurs();
    in.leave();
    in.finish();
    return c;
}

// The symbols whose definitions hold instances of themselves, directly or through others:
// drawing or measuring one would never end.
bool symbolContainsItself(const std::vector<SymbolDef>& defs) {
    // Depth-first walk with a state per symbol: meeting a symbol that is still being walked (state
    // 1) closes a cycle. For example, if A holds an instance of B and B one of A, walking A marks
    // A as 1, reaches B, marks B as 1, meets A in state 1 and answers true. Instances of ids that
    // are not in defs are not followed.
    QHash<qint32, const SymbolDef*> byId;
    for (const auto& s : defs) byId.insert(s.id, &s);
    QHash<qint32, int> state; // 1 being walked, 2 done
    // std::function lets the two lambdas call each other.
    std::function<bool(qint32)> walkSymbol;
    std::function<bool(const ShapeNode&)> walkShape = [&](const ShapeNode& n) {
        if (n.d.type == TypeSymbol && byId.contains(n.d.symbolId) && walkSymbol(n.d.symbolId)) return true;
        for (const auto& c : n.children)
            if (walkShape(*c)) return true;
        for (const auto& c : n.clip)
            if (walkShape(*c)) return true;
        return false;
    };
    walkSymbol = [&](qint32 id) {
        const int st = state.value(id);
        if (st == 1) return true;
        if (st == 2) return false;
        state.insert(id, 1);
        for (const auto& s : byId.value(id)->shapes)
            if (walkShape(*s)) return true;
        // A symbol finished without a cycle is marked done, so later instances of it are not
        // walked again.
        state.insert(id, 2);
        return false;
    };
    for (const auto& s : defs)
        if (walkSymbol(s.id)) return true;
    return false;
}

void refuseSelfContainingSymbols(const std::vector<SymbolDef>& defs) {
    if (symbolContainsItself(defs))
        throw HostError(u"文件中的符号包含了自身（直接或通过其他符号）"_s);
}

// Hooks effect groups to their control shapes once every node exists.
void linkEffects(DecodeContext& ctx) {
    // Most files have no effect groups: no table of every shape for them.
    if (std::none_of(ctx.made.begin(), ctx.made.end(), [](const ShapeNode* n) { return n->d.extras->effect.kind >= 0; }))
        return;
    QHash<qint32, ShapeNode*> byId;
    byId.reserve(qsizetype(ctx.made.size()));
    for (ShapeNode* n : ctx.made) byId.insert(n->staticId, n);
    // Both callers run this after remapIds. Each effect shape is appended to the effects list of
    // its control and of its end control; a zero id, or one that matches none of the shapes
    // decoded for this file, is ignored.
    for (ShapeNode* n : ctx.made)
        if (n->d.extras->effect.kind >= 0)
            for (const qint32 id : {n->d.extras->effect.controlId, n->d.extras->effect.endControlId})
                if (ShapeNode* c = id ? byId.value(id) : nullptr) c->effects.push_back(n->shared_from_this());
}

void placeAll(LayerNode* layer) {
    for (auto& s : layer->shapes) {
        // Top-level shapes of a read layer get no parent, and their whole trees are given the
        // layer and made alive.
        s->parent = nullptr;
        setLayerRecursive(s.get(), layer);
        setAliveRecursive(s.get(), true);
    }
}

// A failure of a field names the file too.
template <class F> auto withPath(const QString& path, F&& f) {
    try {
        return f();
    } catch (const HostError& e) {
        const QString m = e.message();
        // A message that already contains the path is rethrown as is, so the path appears only
        // once; only HostError is rewrapped.
        if (m.contains(path)) throw;
        throw HostError(u"“%1”：%2"_s.arg(path, m));
    }
}

} // namespace

void WriteNativeFile(const Document& document, const QString& path, const ShapeRange* range) {
    const DocNode& d = document.live();
    FileWriter out(path);
    // Twelve entries for a whole document and eight for a range, which has no master, properties
    // or named styles. format must come first, because the reader refuses a file whose first key
    // is anything else.
    out.w().map(range ? 8 : 12);
    out.entry("format", QString::fromLatin1(kNativeMagic));
    out.entry("version", qint64(kNativeVersion));
    out.entry("name", d.name);
    out.entry("unit", qint64(d.unit));
    out.entry("referencePoint", qint64(d.referencePoint));
    if (range) {
        // The shapes of the range on one page of the active page's size.
        ShapeList items;
        for (const auto& s : range->items()) items.push_back(s.node());
        // Range items are written back to front on a single page that takes the active page's
        // size.
        sortBackToFront(items);
        const PageNode* active = activePageOf(const_cast<DocNode*>(&d));
        // A temporary layer that only supplies the name; its other fields keep LayerNode's
        // defaults.
        LayerNode layer;
        layer.name = u"Layer 1"_s;
        out.key("pages");
        out.w().array(1);
        out.w().map(4);
        out.entry("width", active->width);
        out.entry("height", active->height);
        out.entry("activeLayer", qint64(0));
        out.key("layers");
        out.w().array(1);
        writeLayer(out, layer, items);
        out.entry("activePage", qint64(0));
        QSet<qint32> used;
        // Gathers the symbols instanced by the items and by the symbols nested in those, so each
        // instance written has its definition written too.
        for (const auto& s : items) collectSymbolIds(d, *s, used);
        out.key("symbols");
        writeSymbols(out, d, &used);
    } else {
        out.key("master");
        writePage(out, *d.masterPage);
        out.key("pages");
        out.w().array(quint64(d.pages.size()));
        for (const auto& p : d.pages) writePage(out, *p);
        out.entry("activePage", qint64(d.activePage));
        out.key("symbols");
        writeSymbols(out, d, nullptr);
        out.key("properties");
        out.w().array(d.properties.size());
        for (const auto& p : d.properties) {
            out.w().array(3);
            // Each property is a triple of name, id and value, the order in which ReadNativeFile
            // reads it back by index.
            out.w().text(p.name), out.w().integer(p.id), out.w().text(p.value);
        }
        out.key("namedFills");
        out.w().map(quint64(d.namedFills.size()));
        for (auto it = d.namedFills.begin(); it != d.namedFills.end(); ++it)
            out.w().text(it.key()), writeFill(out.w(), it.value());
        out.key("namedOutlines");
        out.w().map(quint64(d.namedOutlines.size()));
        for (auto it = d.namedOutlines.begin(); it != d.namedOutlines.end(); ++it)
            out.w().text(it.key()), writeOutline(out.w(), it.value());
    }
    // Nothing reaches the path until this point; a throw earlier leaves the old file in place.
    out.commit();
}

Document ReadNativeFile(const Application& app, const QString& path) {
    AppNode& a = app.live();
    // The file is opened before the document is made, so a file that cannot be opened leaves
    // nothing to release.
    FileReader in(path);
    auto doc = makeDocument(&a, QFileInfo(path).fileName());
    try {
        withPath(path, [&] {
            DecodeContext ctx;
            ctx.doc = doc.get();
            ctx.keepIds = true;
            Content c = readContent(in, doc.get(), SymbolMode::Keep, ctx);
            doc->unit = c.unit;
            doc->referencePoint = c.referencePoint;
            // Without a master in the file, the document keeps the master page it was made with.
            if (c.master) doc->masterPage = c.master;
            if (c.pages.empty()) throw HostError(u"“%1”中没有页面"_s.arg(path));
            auto pagesOf = c.pages;
            if (c.master) pagesOf.push_back(c.master);
            for (const auto& p : pagesOf) {
                // An empty layer list is refused before the clamp, which needs at least one layer.
                // For example, activeLayer 5 on a page of 2 layers becomes 1, and -1 becomes 0.
                if (p->layers.empty()) throw HostError(u"文件中有一页没有图层，文件已损坏"_s);
                p->activeLayer = std::clamp(p->activeLayer, 0, int(p->layers.size()) - 1);
                for (const auto& l : p->layers) placeAll(l.get());
            }
            doc->pages = c.pages;
            // Safe to clamp because an empty page list was refused above.
            doc->activePage = std::clamp(c.activePage, 0, int(doc->pages.size()) - 1);
            for (auto& stored : c.symbols) {
                SymbolDef s;
                // A symbol without an id entry still has id 0 here and claims one now. Whenever
                // the id taken differs from the stored one, idMap records the pair for remapIds.
                s.id = stored.id ? stored.id : ClaimStaticId(stored.stored);
                if (s.id != stored.stored) ctx.idMap.insert(stored.stored, s.id);
                s.name = stored.name;
                s.shapes = std::move(stored.shapes);
                for (auto& n : s.shapes) setAliveRecursive(n.get(), true);
                doc->symbols.push_back(std::move(s));
            }
            for (const auto& pv : c.properties.toArray()) {
                const CborArray p = pv.toArray();
                doc->properties.push_back(DocProperty{p[0].toString(), readInt(p[1], "properties"), p[2].toString()});
            }
            for (const auto& [key, value] : cborEntries(c.namedFills))
                doc->namedFills.insert(key.toString(), decodeFill(value));
            for (const auto& [key, value] : cborEntries(c.namedOutlines))
                doc->namedOutlines.insert(key.toString(), decodeOutline(value));
            // Ids are remapped before the cycle check and effect linking, which both compare ids.
            remapIds(ctx);
            refuseSelfContainingSymbols(doc->symbols);
            linkEffects(ctx);
            return 0;
        });
    } catch (...) {
        // On any failure the document's window handle is released and the document is never added
        // to the application.
        ReleaseWindowHandle(doc->windowHandle);
        throw;
    }
    // Only a fully read document gets its path, is marked clean and joins the application.
    doc->fullFileName = QFileInfo(path).absoluteFilePath();
    doc->dirty = false;
    addDocument(&a, doc);
    return Document(doc);
}

int ReadNativePageCount(const QString& path) {
    FileReader in(path);
    return withPath(path, [&] {
        if (!in.isMap()) in.notOurs();
        in.enter();
        bool first = true;
        while (in.more()) {
            const QString k = fileKey(in, first);
            if (k == "pages"_L1 && in.isArray()) {
                in.enter();
                // The writer gives the count in the array's head: no page is read.
                qint64 pages = in.itemsLeft();
                // An indefinite array is counted by skipping each page item.
                if (pages < 0)
                    for (pages = 0; in.more(); ++pages) in.skip();
                if (pages == 0) throw HostError(u"“%1”中没有页面"_s.arg(path));
                // Counts above the int range are capped. Returning here leaves the rest of the
                // file unread and unchecked.
                return int(std::min<qint64>(pages, std::numeric_limits<int>::max()));
            }
            // Other entries are skipped, but format and version are still checked along the way.
            checkMarkOrVersion(in, k, in.value());
        }
        // An empty map is not ours; a map without a usable pages array has no pages.
        if (first) in.notOurs();
        throw HostError(u"“%1”中没有页面"_s.arg(path));
    });
}

ShapeRange ImportNativeFile(const Layer& layer, const QString& path) {
    LayerNode& l = layer.live();
    DocNode* doc = l.page->doc;
    FileReader in(path);
    DecodeContext ctx;
    ctx.doc = doc;
    ctx.keepIds = false;
    ShapeList shapes;
    std::vector<SymbolDef> newSymbols;
    withPath(path, [&] {
        Content c = readContent(in, doc, SymbolMode::Import, ctx);
        // Symbols come along under new ids; a definition whose name exists keeps the existing one.
        for (auto& stored : c.symbols) {
            // A symbol matched by name keeps the document's id and definition; its instances in
            // the file are mapped to that id.
            if (stored.id) {
                ctx.idMap.insert(stored.stored, stored.id);
                continue;
            }
            SymbolDef s;
            s.id = NewStaticId();
            ctx.idMap.insert(stored.stored, s.id);
            s.name = stored.name;
            s.shapes = std::move(stored.shapes);
            for (auto& n : s.shapes) setAliveRecursive(n.get(), true);
            newSymbols.push_back(std::move(s));
        }
        // Shapes come from every layer of every page in file order; the master page's shapes are
        // not imported.
        for (const auto& p : c.pages)
            for (const auto& pl : p->layers) shapes.insert(shapes.end(), pl->shapes.begin(), pl->shapes.end());
        remapIds(ctx);
        // The cycle check covers the document's symbols together with the new ones before anything
        // is added.
        std::vector<SymbolDef> all = doc->symbols;
        all.insert(all.end(), newSymbols.begin(), newSymbols.end());
        refuseSelfContainingSymbols(all);
        linkEffects(ctx);
        return 0;
    });
    // The document changes only after everything has been decoded and checked, and all the changes
    // happen inside one change scope named Import.
    ChangeScope scope(doc, u"Import"_s);
    for (auto& s : newSymbols) doc->symbols.push_back(s);
    for (const auto& s : shapes) insertIntoLayer(doc, &l, s);
    ShapeRange out;
    // The range lists the shapes in the reverse of their insertion order.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) out.data()->add(*it);
    // Selection moves to the imported shapes only when the layer is on the active page or on a
    // master page. The last shape becomes the active one.
    if (activePageOf(doc) == l.page || l.page->master) selectOnly(doc, shapes);
    if (!shapes.empty()) setActiveShape(doc, shapes.back());
    return out;
}

} // namespace qv::draw
