/*
 * Document is a handle over a shared DocNode and reaches it through live() for almost every
 * member. It covers undo grouping and history, units and reference point, pages, selection, files,
 * named fills and outlines, user input and listeners. Page insertion records a single undo step
 * that flips between removing and reinserting the same pages. Close notifies listeners, runs
 * tearDown and then fixes the application's document list. tearDown marks every page, layer and
 * shape dead and clears the document's per-session state.
 */
#include "automation/draw/Document.h"

#include "automation/draw/Application.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Outline.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Properties.h"
#include "automation/draw/Units.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/LookRows.h"
#include "automation/draw/internal/ShapeSlots.h"

#include <QFileInfo>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

DocNode& Document::live() const { return liveDoc(m_node); }
// Unlike live(), this never throws: it checks for a node and its alive flag.
bool Document::IsAlive() const { return m_node && m_node->alive; }

qv::draw::Application Document::Application() const {
    DocNode& d = live();
    // A document without an application gives an empty Application handle.
    return qv::draw::Application(d.app ? d.app->shared_from_this() : nullptr);
}

void Document::BeginCommandGroup(const QString& name) const { beginGroup(&live(), name); }
void Document::EndCommandGroup() const { endGroup(&live()); }
int Document::CommandGroupDepth() const { return live().undo.groupDepth; }

// Levels below 1 become 1, so Undo(0) still undoes one step.
void Document::Undo(int levels) const { undo(&live(), std::max(1, levels)); }

QStringList Document::UndoList() const {
    QStringList out;
    for (const auto& s : live().undo.done) out << s.name;
    return out;
}

void Document::Redo(int levels) const { redo(&live(), std::max(1, levels)); }

QStringList Document::RedoList() const {
    QStringList out;
    for (const auto& s : live().undo.undone) out << s.name;
    return out;
}

int Document::Unit() const { return live().unit; }
void Document::SetUnit(int unit) const {
    DocNode& d = live();
    MillimetresPerUnit(unit); // refuses an unknown code
    // The unit is stored only after the check, so a refused code leaves it unchanged.
    d.unit = unit;
}

// The value times millimetres per unit gives millimetres, which fromMm turns into the document's
// unit. ToUnits runs the same two steps backwards.
double Document::FromUnits(double value, int unit) const {
    return fromMm(&live(), value * MillimetresPerUnit(unit));
}
double Document::ToUnits(double value, int unit) const {
    return toMm(&live(), value) / MillimetresPerUnit(unit);
}

int Document::ReferencePoint() const { return live().referencePoint; }
void Document::SetReferencePoint(int ref) const {
    DocNode& d = live();
    if (ref < 0 || ref > 9) throw HostError(u"参考点%1超出0到9的范围"_s.arg(ref));
    d.referencePoint = ref;
}

Page Document::ActivePage() const {
    PageNode* p = activePageOf(&live());
    return p ? Page(p->shared_from_this()) : Page();
}

Collection<Page> Document::Pages() const {
    QList<Page> out;
    for (const auto& p : live().pages) out << Page(p);
    return Collection<Page>(out);
}

// One-based: index 1 is pages[0].
Page Document::Pages(int index) const {
    DocNode& d = live();
    if (index < 1 || index > int(d.pages.size()))
        throw HostError(u"第%1页不存在"_s.arg(index));
    return Page(d.pages[size_t(index - 1)]);
}

int Document::PageCount() const { return int(live().pages.size()); }
Page Document::MasterPage() const { return Page(live().masterPage); }

namespace {
// Makes count pages of the given size in millimetres and inserts them at zero-based position at.
// All of this happens inside one change scope.
void insertPages(DocNode& d, int at, int count, double w, double h) {
    ChangeScope scope(&d, u"Insert Pages"_s);
    std::vector<std::shared_ptr<PageNode>> made;
    made.reserve(size_t(count));
    for (int i = 0; i < count; ++i) made.push_back(makePage(&d, w, h));
    // At once: the pages behind move once, not once for each page inserted.
    d.pages.insert(d.pages.begin() + at, made.begin(), made.end());
    // Each call flips inserted. On undo, if the pages still sit together at [at, at + count)
    // (checked by the first and last page), that range is erased; otherwise they are marked dead
    // and removed wherever they are. On redo, they go back at at, capped to the list size.
    recordUndo(&d, [doc = d.shared_from_this(), made = std::move(made), at, inserted = true]() mutable {
        auto& pages = doc->pages;
        if (inserted) {
            const size_t from = size_t(at), to = from + made.size();
            if (to <= pages.size() && pages[from] == made.front() && pages[to - 1] == made.back()) {
                pages.erase(pages.begin() + at, pages.begin() + ptrdiff_t(to));
            } else {
                for (auto& page : made) page->alive = false;
                pages.erase(std::remove_if(pages.begin(), pages.end(), [](const auto& page) { return !page->alive; }),
                            pages.end());
            }
            // The active page index is pulled back into range, so with two pages left an active
            // index of 2 becomes 1.
            doc->activePage = std::min(doc->activePage, int(pages.size()) - 1);
        } else {
            pages.insert(pages.begin() + std::min(at, int(pages.size())), made.begin(), made.end());
        }
        // Pages and their layers follow the step: dead after undo, alive after redo.
        for (auto& page : made) {
            page->alive = !inserted;
            for (auto& l : page->layers) l->alive = !inserted;
        }
        inserted = !inserted;
    });
}
} // namespace

// Appends after the last page with its size, and returns the first new page.
Page Document::AddPages(int count) const {
    DocNode& d = live();
    if (count < 1) throw HostError(u"AddPages至少要添加一页"_s);
    const PageNode* last = d.pages.back().get();
    const int at = int(d.pages.size());
    insertPages(d, at, count, last->width, last->height);
    return Page(d.pages[size_t(at)]);
}

Page Document::InsertPagesEx(int count, bool before, int page, double width, double height) const {
    DocNode& d = live();
    if (count < 1) throw HostError(u"InsertPagesEx至少要插入一页"_s);
    // Page 0 means the active page (activePage is zero-based). With count 2, before false and page
    // 3, at is 3: the new pages become pages 4 and 5, and page 4 is returned.
    const int ref = page == 0 ? d.activePage + 1 : page;
    if (ref < 1 || ref > int(d.pages.size())) throw HostError(u"第%1页不存在"_s.arg(ref));
    const PageNode* model = d.pages[size_t(ref - 1)].get();
    // A width or height of 0 or less copies the reference page; a positive one is in document
    // units.
    const double w = width > 0 ? toMm(&d, width) : model->width;
    const double h = height > 0 ? toMm(&d, height) : model->height;
    const int at = before ? ref - 1 : ref;
    insertPages(d, at, count, w, h);
    return Page(d.pages[size_t(at)]);
}

Layer Document::ActiveLayer() const {
    LayerNode* l = activeLayerOf(&live());
    return l ? Layer(l->shared_from_this()) : Layer();
}

ShapeRange Document::SelectionRange() const {
    DocNode& d = live();
    purgeSelection(&d);
    ShapeRange r;
    for (const auto& n : d.selection) r.Add(Shape(n));
    return r;
}

SelectionInfo Document::Selection() const {
    DocNode& d = live();
    purgeSelection(&d);
    qv::draw::SelectionInfo info;
    // Only selected shapes without a parent, or ones inside a clip, are counted.
    for (const auto& n : d.selection)
        if (!n->parent || n->inClip) ++info.Count;
    auto clip = d.activePowerClip.lock();
    // True only while the weak pointer still holds a live shape.
    info.IsOnPowerClipContents = clip && clip->alive;
    return info;
}

void Document::ClearSelection() const { clearSelection(&live()); }

Shape Document::ActiveShape() const {
    auto s = live().activeShape.lock();
    return s && s->alive ? Shape(s) : Shape();
}

PowerClip Document::ActivePowerClip() const {
    auto s = live().activePowerClip.lock();
    return s && s->alive ? PowerClip(s) : PowerClip();
}

QString Document::Name() const { return live().name; }
void Document::SetName(const QString& name) const { live().name = name; }

QString Document::FileName() const {
    const QString full = live().fullFileName;
    // Empty for a document never saved; FilePath likewise, and otherwise ends with '/'.
    return full.isEmpty() ? QString() : QFileInfo(full).fileName();
}

QString Document::FilePath() const {
    const QString full = live().fullFileName;
    return full.isEmpty() ? QString() : QFileInfo(full).absolutePath() + u'/';
}

QString Document::FullFileName() const { return live().fullFileName; }
bool Document::Dirty() const { return live().dirty; }
void Document::SetDirty(bool dirty) const { live().dirty = dirty; }

void Document::Save() const {
    DocNode& d = live();
    if (d.fullFileName.isEmpty()) throw HostError(u"文档从未保存过"_s);
    WriteNativeFile(*this, d.fullFileName);
    // Dirty is cleared only once the write has returned.
    d.dirty = false;
}

void Document::SaveAs(const QString& path, const StructSaveAsOptions& options) const {
    DocNode& d = live();
    if (options.Filter != FilterNative && options.Filter != FilterAuto)
        throw HostError(u"格式%1不能保存文档"_s.arg(options.Filter));
    // A selection save writes only the selection and leaves the document's file name, name and
    // dirty flag untouched.
    if (options.Range == RangeSelection) {
        const ShapeRange sel = SelectionRange();
        WriteNativeFile(*this, path, &sel);
        return;
    }
    WriteNativeFile(*this, path);
    d.fullFileName = QFileInfo(path).absoluteFilePath();
    d.name = QFileInfo(path).fileName();
    d.dirty = false;
}

void Document::Close() const {
    DocNode& d = live();
    // The strong reference keeps the node alive after it leaves the application's list. Listeners
    // are notified before tearDown clears them.
    auto keep = m_node;
    AppNode* app = d.app;
    notify(&d, DocumentEvent::Closed);
    tearDown(&d);
    if (app) {
        auto& docs = app->documents;
        docs.erase(std::remove(docs.begin(), docs.end(), keep), docs.end());
        // When this was the active document, or that pointer had expired, the last remaining
        // document becomes active, or none.
        if (app->activeDocument.lock() == keep || app->activeDocument.expired())
            app->activeDocument = docs.empty() ? std::weak_ptr<DocNode>() : docs.back();
    }
}

void Document::Activate() const {
    DocNode& d = live();
    if (d.app) d.app->activeDocument = m_node;
}

Window Document::ActiveWindow() const {
    live();
    return Window(m_node);
}

Outline Document::CreateOutline() const {
    auto slot = std::make_shared<FreeOutlineSlot>();
    slot->doc = m_node;
    live();
    return Outline(slot);
}

Curve Document::CreateCurve() const {
    live();
    return Curve(freeCurveSlot(m_node));
}

// A new name gets a uniform CMYK 0,0,0,0 fill; an existing name keeps its value. The Fill refers
// to the entry by name.
Fill Document::CreateFill(const QString& name) const {
    DocNode& d = live();
    if (!d.namedFills.contains(name)) {
        FillData f;
        f.type = FillUniform;
        f.uniform = ColorValue::cmyk(0, 0, 0, 0);
        d.namedFills.insert(name, f);
    }
    return Fill(namedFillSlot(m_node, name));
}

// Like CreateFill: the defaults below apply only to a new name.
Outline Document::NamedOutline(const QString& name) const {
    DocNode& d = live();
    if (!d.namedOutlines.contains(name)) {
        OutlineData o;
        o.type = 1;
        o.width = 0.2;
        o.color = ColorValue::cmyk(0, 0, 0, 100);
        d.namedOutlines.insert(name, o);
    }
    return Outline(namedOutlineSlot(m_node, name));
}

DocumentProperties Document::Properties() const {
    live();
    return DocumentProperties(m_node);
}

namespace {
UserInputAnswer askUser(const Document& doc, UserInputRequest::Kind kind, double timeout, bool snap, int cursor) {
    DocNode& d = doc.live();
    // Without an application or an input source, a default answer comes back.
    if (!d.app || !d.app->input) return {};
    UserInputRequest req;
    req.kind = kind;
    req.timeoutSeconds = timeout;
    req.snap = snap;
    req.cursorShape = cursor;
    auto input = d.app->input; // the source may be replaced while it waits
    return input->request(doc, req);
}
} // namespace

int Document::GetUserClick(double& x, double& y, int& shift, double timeoutSeconds, bool snap, int cursorShape) const {
    const UserInputAnswer a = askUser(*this, UserInputRequest::Click, timeoutSeconds, snap, cursorShape);
    // The node is looked up after the answer arrives. A non-zero status zeroes every output and is
    // returned; otherwise the millimetre answer is converted.
    DocNode& d = live();
    if (a.status != 0) {
        x = y = 0, shift = 0;
        return a.status;
    }
    x = fromMm(&d, a.x1), y = fromMm(&d, a.y1), shift = a.shift;
    return 0;
}

int Document::GetUserArea(double& x1, double& y1, double& x2, double& y2, int& shift, double timeoutSeconds,
                          bool snap, int cursorShape) const {
    const UserInputAnswer a = askUser(*this, UserInputRequest::Area, timeoutSeconds, snap, cursorShape);
    DocNode& d = live();
    if (a.status != 0) {
        x1 = y1 = x2 = y2 = 0, shift = 0;
        return a.status;
    }
    x1 = fromMm(&d, a.x1), y1 = fromMm(&d, a.y1), x2 = fromMm(&d, a.x2), y2 = fromMm(&d, a.y2);
    shift = a.shift;
    return 0;
}

int Document::AddListener(std::function<void(const DocumentEvent&)> listener) const {
    DocNode& d = live();
    // Ids come from a counter that only rises, so they are not handed out twice by one document.
    const int id = d.nextListenerId++;
    d.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Document::RemoveListener(int id) const {
    // No liveness check, so this also works after Close; an unknown id removes nothing.
    if (!m_node) return;
    auto& ls = m_node->listeners;
    ls.erase(std::remove_if(ls.begin(), ls.end(), [id](const auto& p) { return p.first == id; }), ls.end());
}

quint64 Document::Generation() const { return live().generation; }

namespace internal {

// Null once the document is gone or dead.
DocNode* FreeOutlineSlot::document() const { return doc && doc->alive ? doc.get() : nullptr; }

namespace {
void killTree(ShapeNode* n) {
    // Notification, static-id release and forgetting the look bits happen only while the node is
    // still alive. A repeated call only marks and recurses into children and clip contents.
    if (n->alive && n->doc) n->doc->changes->died(n);
    if (n->alive) ReleaseStaticId(n->staticId);
    if (n->alive) LookRows::forgetBits(n->key);
    n->alive = false;
    n->doc = nullptr;
    for (auto& c : n->children) killTree(c.get());
    for (auto& c : n->clip) killTree(c.get());
}
void killPage(PageNode* p) {
    p->alive = false;
    for (auto& l : p->layers) {
        l->alive = false;
        for (auto& s : l->shapes) killTree(s.get());
    }
}
} // namespace

// Pages, master page and symbol shapes are killed first, then the document is marked dead and its
// window handle released. Resetting the undo state drops recorded steps, including page-insertion
// steps that hold a shared reference to this node.
void tearDown(DocNode* doc) {
    for (auto& p : doc->pages) killPage(p.get());
    if (doc->masterPage) killPage(doc->masterPage.get());
    for (auto& s : doc->symbols)
        for (auto& n : s.shapes) killTree(n.get());
    doc->alive = false;
    ReleaseWindowHandle(doc->windowHandle);
    doc->selection.clear();
    doc->selected.clear();
    doc->undo = UndoState{};
    doc->listeners.clear();
}

} // namespace internal

} // namespace qv::draw
