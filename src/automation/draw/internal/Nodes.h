#pragma once
// The object graph behind the handles: application → documents → pages → layers →
// shapes. Handles hold shared pointers to these nodes; a node that is deleted stays
// allocated (the undo history may bring it back) with alive = false, and a handle to it
// throws. Raw back pointers (doc, layer, parent, page) are valid while alive is true and
// are cleared when a document closes.
#include "automation/draw/internal/NodeKeys.h"
#include "automation/draw/internal/NodeMemory.h"
#include "automation/draw/internal/PageList.h"
#include "automation/draw/internal/ShapeData.h"
#include "automation/draw/internal/ShapeSeq.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace qv::draw {
class UserInputSource;
struct DocumentEvent;
}

namespace qv::draw::internal {

struct AppNode;
struct DocNode;
struct PageNode;
struct LayerNode;
struct ShapeNode;
class LayerBoxes;

// ShapePtr and ShapeList (back to front) come with ShapeSeq.h.

struct ShapeNode : std::enable_shared_from_this<ShapeNode> {
    ShapeNode() : key(NodeKeys::enter(this)) {}
    ~ShapeNode() { NodeKeys::leave(key); }
    ShapeNode(const ShapeNode&) = delete;
    ShapeNode& operator=(const ShapeNode&) = delete;

    // The fields that reading a box, a search and a move touch come first, side by side,
    // so that on pages of many shapes each such step brings in few lines of memory
    // (weak_this and the node's count lie just before staticId).
    qint32 staticId = 0;
    bool inClip = false; // held in parent->clip
    bool alive = false;
    mutable bool boxValid = false;
    DocNode* doc = nullptr;
    ShapeNode* parent = nullptr; // group, table, effect group or PowerClip container
    // The undo step that last saved d whole; with kPlaceSaved set, the step that saved only
    // where it lies (a move, scaling or turn keeps xf and the rotation centre, savePlace).
    quint64 touchSerial = 0;
    mutable QRectF box; // valid while boxValid
    ShapeList children; // group members, table cell texts (row-major), effect parts
    mutable quint64 searchPass = 0; // the last search answer that held it (repeats check)
    ShapeList clip;     // PowerClip contents
    const ShapeKey key; // finds this node while it exists (NodeKeys)
    ShapeData d;
    std::vector<std::weak_ptr<ShapeNode>> effects; // effect groups this shape controls
    quint64 diedAt = 0;      // its document's change serial when it last died; 0: never
    mutable size_t slotHint = 0; // where it last stood in its container (findInList) or chunk
    SeqChunk* seqChunk = nullptr; // the chunk of the layer's sequence holding it, if a layer does
    LayerNode* layer = nullptr;   // the layer of the top-level ancestor

    bool isGroupLike() const; // children make its box
    // This and its ancestors; every box that was read goes into the document's changes.
    void invalidateBox();
};

// A new node, in the nodes' own memory.
inline std::shared_ptr<ShapeNode> makeNode() { return std::allocate_shared<ShapeNode>(NodeAllocator<ShapeNode>()); }

// Per document, in order, the shapes whose box changed (after it was read) or that died:
// the indexes kept beside ranges catch up from it, change by change, instead of being
// rebuilt whenever anything anywhere changed. A follower that fell behind the kept part
// checks everything once. Entries are node keys, never addresses: a follower may read
// them after the node is gone.
struct ChangeLog {
    static constexpr size_t kKeep = size_t(1) << 15;
    std::vector<quint64> entries; // a node's key shifted by one, + 1 when it died
    quint64 base = 1;             // serial of entries[0]
    quint64 end() const { return base + entries.size(); }
    void moved(const ShapeNode* n) { push(n->key << 1); }
    void died(ShapeNode* n) {
        n->diedAt = end();
        push((n->key << 1) | 1);
    }
    static ShapeKey keyOf(quint64 e) { return e >> 1; }
    static bool isDeath(quint64 e) { return e & 1; }

private:
    void push(quint64 e) {
        entries.push_back(e);
        if (entries.size() >= 2 * kKeep) {
            entries.erase(entries.begin(), entries.begin() + ptrdiff_t(kKeep));
            base += kKeep;
        }
    }
};

// Special layers of the master page.
enum LayerKind : int { LayerNormal = 0, LayerDesktop = 1, LayerGuides = 2, LayerGrid = 3 };

struct LayerNode : std::enable_shared_from_this<LayerNode> {
    QString name;
    bool printable = true;
    bool visible = true;
    bool editable = true;
    int kind = LayerNormal;
    PageNode* page = nullptr;
    ShapeSeq shapes; // back to front
    bool alive = false;
    bool isMaster() const;
    mutable std::shared_ptr<LayerBoxes> boxes; // box columns of a long layer, made by its searches
};

struct PageNode : std::enable_shared_from_this<PageNode> {
    double width = 210, height = 297; // mm; the page box is (0, 0)–(width, height)
    QString name;
    bool master = false;
    std::vector<std::shared_ptr<LayerNode>> layers; // bottom to top
    int activeLayer = -1;
    DocNode* doc = nullptr;
    bool alive = false;
    // Where it last stood in its document's pages (Page::Index checks it before trusting it).
    mutable size_t indexHint = 0;
};

struct DocProperty {
    QString name;
    int id = 0;
    QString value;
};

struct SymbolDef {
    qint32 id = 0;
    QString name;
    ShapeList shapes; // definition shapes, in symbol space (not on a page)
};

// An undo action turns its change back; run again after that, it makes the change
// again, so that one list of actions serves undo (last to first) and redo (first to last).
struct UndoStep {
    QString name;
    std::vector<std::function<void()>> undo; // run last to first
};

inline constexpr quint64 kPlaceSaved = quint64(1) << 63;

struct UndoState {
    int groupDepth = 0;   // open BeginCommandGroup calls
    int changeDepth = 0;  // nested member calls
    bool stepOpen = false;
    UndoStep current;
    quint64 serial = 1;
    std::vector<UndoStep> done; // oldest first
    std::vector<UndoStep> undone; // redo steps, the next one to redo last
    bool undoing = false;
    quint64 groupGeneration = 0; // document generation when the outermost group began
};

struct DocNode : std::enable_shared_from_this<DocNode> {
    AppNode* app = nullptr;
    QString name;
    QString fullFileName; // "" until saved or opened
    bool dirty = false;
    int unit = 3;
    int referencePoint = 9;
    std::shared_ptr<PageNode> masterPage;
    PageList pages;
    int activePage = 0; // index into pages
    ShapeList selection;
    QSet<ShapeNode*> selected;
    std::weak_ptr<ShapeNode> activeShape;
    std::weak_ptr<ShapeNode> activePowerClip;
    UndoState undo;
    std::vector<DocProperty> properties;
    std::vector<SymbolDef> symbols;
    QHash<QString, FillData> namedFills;
    QHash<QString, OutlineData> namedOutlines;
    qint32 windowHandle = 0;
    double viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0; // active view, mm
    bool alive = false;
    quint64 generation = 0; // bumps on every change
    quint64 structure = 0;  // bumps whenever a layer, group or PowerClip gains or loses a member
    std::shared_ptr<ChangeLog> changes = std::make_shared<ChangeLog>(); // outlives the document for its ranges
    // Shapes that died during the member call (or undo) under way: logged at its end if
    // they are still dead, so that a shape only passing through (a group's members while
    // it is built or undone) never counts as deleted.
    std::vector<std::shared_ptr<ShapeNode>> dying;
    // Shapes saved for undo during the member call under way: their look rows are
    // forgotten again at its end, after the data was written (LookRows).
    std::vector<ShapeKey> lookPending;
    std::vector<std::pair<int, std::function<void(const DocumentEvent&)>>> listeners;
    int nextListenerId = 1;
};

// A colour palette of an application (Palette.h). `open` turns false for good when it is
// closed or its application quits.
struct PaletteNode {
    QString name;
    std::vector<ColorValue> colors;
    bool open = true;
    std::weak_ptr<AppNode> app;
};
// The palette every application opens with (docs/draw-host.md).
std::shared_ptr<PaletteNode> makeDefaultPalette(const std::shared_ptr<AppNode>& app);

struct AppNode : std::enable_shared_from_this<AppNode> {
    QString versionName;
    int versionMajor = 0;
    bool visible = false;
    bool optimization = false;
    bool eventsEnabled = true;
    std::vector<std::shared_ptr<DocNode>> documents;
    std::weak_ptr<DocNode> activeDocument;
    qint32 mainWindowHandle = 0;
    bool alive = false;
    std::shared_ptr<UserInputSource> input;
    int untitledCounter = 0;
    std::vector<std::shared_ptr<PaletteNode>> palettes; // the open ones, in opening order
};

// Static ids: unique among the run's shapes; new shapes never get an id given before.
qint32 NewStaticId();
// Takes a stored id when it is still free in this run (never given out, or released with
// its closed document), else a new one.
qint32 ClaimStaticId(qint32 wanted);
// The shape's document closed: its id may come back with a file that held it.
void ReleaseStaticId(qint32 id);

// Window handles of the host (main windows and document windows).
qint32 NewWindowHandle();
void ReleaseWindowHandle(qint32 handle);
bool IsWindowHandleAlive(qint32 handle);

} // namespace qv::draw::internal
