#pragma once
// Changing a document: change scopes (undo steps), snapshots, structure edits, unit
// conversion and the liveness checks behind every handle.
#include "automation/draw/Document.h"
#include "automation/draw/internal/Nodes.h"

#include <QString>
#include <functional>

namespace qv::draw::internal {

// Throws HostError for a null or dead node.
ShapeNode& liveShape(const ShapePtr& p);
LayerNode& liveLayer(const std::shared_ptr<LayerNode>& p);
PageNode& livePage(const std::shared_ptr<PageNode>& p);
DocNode& liveDoc(const std::shared_ptr<DocNode>& p);
AppNode& liveApp(const std::shared_ptr<AppNode>& p);
[[noreturn]] void throwNull(const char16_t* what);

// Document unit ↔ millimetres.
double toMm(const DocNode* doc, double v);
double fromMm(const DocNode* doc, double mm);

// Tests make a member call of the host fail as the real program's would: when set, it
// is called with the change's name as every member call that changes a document begins,
// before anything changed; what it throws is that call's failure.
inline std::function<void(const QString& change)> ChangeProbe;

// One member call's change of a document. Opens an undo step when no command group or
// outer scope has one open, and closes it (and tells the listeners) at the end.
class ChangeScope {
public:
    ChangeScope(DocNode* doc, const QString& name);
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    DocNode* m_doc;
    quint64 m_generation;
};

// Saves the shape's attributes into the open undo step (once per step) and marks the
// document changed. REQUIRES: inside a ChangeScope.
void saveShape(DocNode* doc, ShapeNode* node);
// Saves where the shape lies (its transformation and rotation centre) into the open undo
// step, unless the step saved the shape already, and marks the document changed: what a
// move, scaling or turn changes. Saves next to each other go into one action, so that a
// command moving ten thousand shapes keeps ten thousand small records, not ten thousand
// copies of the shapes. REQUIRES: inside a ChangeScope.
void savePlace(DocNode* doc, ShapeNode* node);
// Adds an undo action to the open step and marks the document changed. The action must
// toggle: run once it turns the change back, run again it makes the change again.
void recordUndo(DocNode* doc, std::function<void()> undo);
void markChanged(DocNode* doc);

void beginGroup(DocNode* doc, const QString& name);
void endGroup(DocNode* doc);
void undo(DocNode* doc, int levels);
// Makes the last n undone steps again; a new change forgets them.
void redo(DocNode* doc, int levels);

void notify(DocNode* doc, int kind);

// Structure.
// The list that holds a node: its layer's sequence, or its owner's children or clip.
struct ContainerRef {
    ShapeSeq* seq = nullptr;
    ShapeList* list = nullptr;
    const void* key() const { return seq ? static_cast<const void*>(seq) : static_cast<const void*>(list); }
    bool operator==(const ContainerRef& o) const { return key() == o.key(); }
    size_t size() const { return seq ? seq->size() : list->size(); }
    const ShapePtr& operator[](size_t i) const { return seq ? (*seq)[i] : (*list)[i]; }
};
ContainerRef containerOf(ShapeNode* node); // REQUIRES: node has a parent or a layer
int indexInContainer(ShapeNode* node);     // back-to-front index, -1 when detached
// The index of node in list, -1 when it is not there. Looks where the node last stood and
// nearby first (an edit in front of it moves it a step or a few); a node that drifted
// further costs one pass that tells every node of the list its place.
int findInList(const ShapeList& list, const ShapeNode* node);
// The same in either kind of container; a layer's sequence knows where its nodes stand.
int findIn(const ContainerRef& c, const ShapeNode* node);
// Containers losing or gaining at most this many nodes at once are edited at the nodes'
// places; more go through one pass over the container.
inline constexpr size_t kFewNodes = 16;
// Puts node (detached) into layer or owner's children/clip at index (-1 = front).
void insertIntoLayer(DocNode* doc, LayerNode* layer, const ShapePtr& node, int index = -1);
void insertIntoOwner(DocNode* doc, ShapeNode* owner, bool clip, const ShapePtr& node, int index = -1);
// insertIntoOwner of each node (detached) in turn at the end of the list, kept for undo as
// one action.
void appendIntoOwner(DocNode* doc, ShapeNode* owner, bool clip, const ShapeList& nodes);
// Puts a new node in front of the layer; shapes put so one after the other with nothing
// else changed between them are kept for undo as one action.
void insertMadeIntoLayer(DocNode* doc, LayerNode* layer, const ShapePtr& node);
// When `content` is the shape placed last through placeMadeShape and nothing changed
// since: puts it into the PowerClip of `container` (made by newShape, its data complete,
// not placed) and places the container in its stead, as one change; false, and nothing
// done, otherwise (the caller then goes the usual way).
bool clipLastMade(const std::shared_ptr<LayerNode>& layer, const ShapePtr& content, const ShapePtr& container,
                  const QString& change);
// Takes the nodes out of their containers (one pass per container), keeping them alive.
void detachMany(DocNode* doc, const ShapeList& nodes);
// Takes the nodes out and marks them (and everything inside) dead.
void deleteMany(DocNode* doc, const ShapeList& nodes);
void setAliveRecursive(ShapeNode* node, bool alive);
void setLayerRecursive(ShapeNode* node, LayerNode* layer);
// Top-level ancestor (directly on a layer).
ShapeNode* topAncestor(ShapeNode* node);

// Selection (not part of undo).
void selectOnly(DocNode* doc, const ShapeList& nodes);
void addToSelection(DocNode* doc, const ShapePtr& node);
void removeFromSelection(DocNode* doc, const QSet<ShapeNode*>& nodes);
void clearSelection(DocNode* doc);
void purgeSelection(DocNode* doc);

// A new shape node of the document with a new static id, not yet placed.
ShapePtr newShape(DocNode* doc, int type);
// Deep copy with new static ids (children and PowerClip contents too), not placed.
ShapePtr cloneShape(DocNode* doc, const ShapeNode& src);
// The outline Layer's Create members give a new shape: 0.2 mm, black.
const OutlineData& defaultOutline();
// The character format and the text Layer's text members make from their arguments
// (bold and italic -2: the default; font "" and size 0 or less: the default).
CharFormat textFormat(int languageId, int charSet, const QString& font, double size, int bold, int italic,
                      int underline);
TextData textData(const QString& text, const CharFormat& f, int alignment);
// Puts a shape of newShape whose data is already complete in front of the layer as one
// change, and makes it the active shape, as Layer's Create members do: an import makes
// thousands of shapes, and a member call for each property of each would cost more
// than the rest of the import.
void placeMadeShape(const std::shared_ptr<LayerNode>& layer, const ShapePtr& node, const QString& change);
// A group of shapes of newShape not placed yet (back to front), itself not placed: placed
// later as one shape, members and all.
ShapePtr madeGroup(DocNode* doc, const ShapeList& members);

// Documents, pages and layers as a new document has them.
std::shared_ptr<DocNode> makeDocument(AppNode* app, const QString& name);
std::shared_ptr<PageNode> makePage(DocNode* doc, double width, double height);
std::shared_ptr<LayerNode> makeUserLayer(PageNode* page, const QString& name);
void addDocument(AppNode* app, const std::shared_ptr<DocNode>& doc);
// Marks every node of the document dead and drops its content (document closed).
void tearDown(DocNode* doc);

void setActiveShape(DocNode* doc, const ShapePtr& node);
LayerNode* activeLayerOf(DocNode* doc);
PageNode* activePageOf(DocNode* doc);
PageNode* pageOf(const ShapeNode* node);

} // namespace qv::draw::internal
