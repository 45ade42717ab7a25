#pragma once
// The object graph behind the handles: application → documents → pages → layers →
// shapes. Handles hold shared pointers to these nodes; a node that is deleted stays
// allocated (the undo history may bring it back) with alive = false, and a handle to it
// throws. Raw back pointers (doc, layer, parent, page) are valid while alive is true and
// are cleared when a document closes.
#include "automation/draw/internal/ShapeData.h"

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

using ShapePtr = std::shared_ptr<ShapeNode>;
using ShapeList = std::vector<ShapePtr>; // back to front

struct ShapeNode : std::enable_shared_from_this<ShapeNode> {
    qint32 staticId = 0;
    ShapeData d;
    ShapeList children; // group members, table cell texts (row-major), effect parts
    ShapeList clip;     // PowerClip contents
    std::vector<std::weak_ptr<ShapeNode>> effects; // effect groups this shape controls
    DocNode* doc = nullptr;
    LayerNode* layer = nullptr;  // the layer of the top-level ancestor
    ShapeNode* parent = nullptr; // group, table, effect group or PowerClip container
    bool inClip = false;         // held in parent->clip
    bool alive = false;
    quint64 touchSerial = 0; // undo step that last saved d
    mutable QRectF box;
    mutable bool boxValid = false;

    bool isGroupLike() const; // children make its box
    void invalidateBox();     // this and its ancestors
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
    ShapeList shapes;
    bool alive = false;
    bool isMaster() const;
};

struct PageNode : std::enable_shared_from_this<PageNode> {
    double width = 210, height = 297; // mm; the page box is (0, 0)–(width, height)
    QString name;
    bool master = false;
    std::vector<std::shared_ptr<LayerNode>> layers; // bottom to top
    int activeLayer = -1;
    DocNode* doc = nullptr;
    bool alive = false;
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

struct UndoStep {
    QString name;
    std::vector<std::function<void()>> undo; // run last to first
};

struct UndoState {
    int groupDepth = 0;   // open BeginCommandGroup calls
    int changeDepth = 0;  // nested member calls
    bool stepOpen = false;
    UndoStep current;
    quint64 serial = 1;
    std::vector<UndoStep> done; // oldest first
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
    std::vector<std::shared_ptr<PageNode>> pages;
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
    std::vector<std::pair<int, std::function<void(const DocumentEvent&)>>> listeners;
    int nextListenerId = 1;
};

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
};

// Static ids: unique for the run, never reused.
qint32 NewStaticId();
// Takes a stored id when it is still free in this run, else a new one.
qint32 ClaimStaticId(qint32 wanted);

// Window handles of the host (main windows and document windows).
qint32 NewWindowHandle();
void ReleaseWindowHandle(qint32 handle);
bool IsWindowHandleAlive(qint32 handle);

} // namespace qv::draw::internal
