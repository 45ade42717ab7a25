/*
 * The host application as a handle on a shared AppNode. Started instances are kept in a
 * function-local registry, and Find and Instances read only the ones still marked alive. Documents
 * are built by makeDocument and makePage, then made active by addDocument. Members that need the
 * instance reach it through live(). Quit empties the node and takes it out of the registry, but a
 * handle that still holds it keeps the node in memory with alive false.
 */
#include "automation/draw/Application.h"

#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/Readers.h"
#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/HeapRetention.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {

struct VersionRow {
    const char16_t* name;
    int number;
};
// Each version name is paired with its major number. VersionNames lists the names in this order,
// and VersionNumberOf searches this table by exact match.
constexpr VersionRow kVersions[] = {
    {u"CorelDRAW X4", 14},   {u"CorelDRAW X5", 15},   {u"CorelDRAW X6", 16},   {u"CorelDRAW X7", 17},
    {u"CorelDRAW X8", 18},   {u"CorelDRAW 2017", 19}, {u"CorelDRAW 2018", 20}, {u"CorelDRAW 2019", 21},
    {u"CorelDRAW 2020", 22}, {u"CorelDRAW 2021", 23},
};

// The registry holds shared ownership, so an instance's node stays alive here until Quit erases
// it, whatever handles are dropped meanwhile.
std::vector<std::shared_ptr<AppNode>>& registry() {
    static std::vector<std::shared_ptr<AppNode>> apps;
    return apps;
}

// Guides and grid layers are made non-printable, and the grid is hidden as well; every other layer
// field keeps LayerNode's own default.
std::shared_ptr<LayerNode> makeLayer(PageNode* page, const QString& name, int kind) {
    auto l = std::make_shared<LayerNode>();
    l->name = name;
    l->kind = kind;
    l->page = page;
    l->alive = true;
    if (kind == LayerGuides || kind == LayerGrid) l->printable = false;
    if (kind == LayerGrid) l->visible = false;
    return l;
}

} // namespace

namespace internal {
// Each new page starts with one normal layer, "Layer 1", which is active at index 0. The page
// holds a raw pointer back to its document.
std::shared_ptr<PageNode> makePage(DocNode* doc, double width, double height) {
    auto page = std::make_shared<PageNode>();
    page->doc = doc;
    page->width = width, page->height = height;
    page->alive = true;
    page->layers.push_back(makeLayer(page.get(), u"Layer 1"_s, LayerNormal));
    page->activeLayer = 0;
    return page;
}

// The master page carries three layers: grid, desktop and guides. Active index 1 makes "Desktop"
// the master's active layer. The document gets one 210 by 297 page, and its view starts at that
// same size.
std::shared_ptr<DocNode> makeDocument(AppNode* app, const QString& name) {
    auto doc = std::make_shared<DocNode>();
    doc->app = app;
    doc->name = name;
    doc->alive = true;
    auto master = std::make_shared<PageNode>();
    master->doc = doc.get();
    master->master = true;
    master->alive = true;
    master->layers.push_back(makeLayer(master.get(), u"Document Grid"_s, LayerGrid));
    master->layers.push_back(makeLayer(master.get(), u"Desktop"_s, LayerDesktop));
    master->layers.push_back(makeLayer(master.get(), u"Guides"_s, LayerGuides));
    master->activeLayer = 1;
    doc->masterPage = master;
    doc->pages.push_back(makePage(doc.get(), 210, 297));
    doc->windowHandle = NewWindowHandle();
    doc->viewWidth = 210, doc->viewHeight = 297;
    return doc;
}

std::shared_ptr<LayerNode> makeUserLayer(PageNode* page, const QString& name) {
    return makeLayer(page, name, LayerNormal);
}

// The document is appended last and becomes the active one at once, so both CreateDocument and
// OpenDocument leave the new document active.
void addDocument(AppNode* app, const std::shared_ptr<DocNode>& doc) {
    app->documents.push_back(doc);
    app->activeDocument = doc;
}
} // namespace internal

AppNode& Application::live() const { return liveApp(m_node); }
// A null handle counts as not alive here, without going through live().
bool Application::IsAlive() const { return m_node && m_node->alive; }

QStringList Application::VersionNames() {
    QStringList out;
    for (const auto& v : kVersions) out << QString::fromUtf16(v.name);
    return out;
}

int Application::VersionNumberOf(const QString& versionName) {
    for (const auto& v : kVersions)
        if (versionName == QString::fromUtf16(v.name)) return v.number;
    return 0;
}

// An unknown name throws before anything is allocated or registered. Starting the same version
// twice registers two instances, and Find returns the earlier one. Each instance starts with one
// default palette and a ScriptedUserInput.
Application Application::Start(const QString& versionName) {
    const int number = VersionNumberOf(versionName);
    if (number == 0) throw HostError(u"未知版本“%1”"_s.arg(versionName));
    KeepFreedHeapMemory();
    auto app = std::make_shared<AppNode>();
    app->versionName = versionName;
    app->versionMajor = number;
    app->alive = true;
    app->mainWindowHandle = NewWindowHandle();
    app->input = std::make_shared<ScriptedUserInput>();
    app->palettes.push_back(makeDefaultPalette(app));
    registry().push_back(app);
    return Application(app);
}

Application Application::Find(const QString& versionName) {
    // An empty name returns a null handle without scanning the registry.
    if (versionName.isEmpty()) return {};
    for (const auto& a : registry())
        if (a->alive && a->versionName == versionName) return Application(a);
    return {};
}

QList<Application> Application::Instances() {
    QList<Application> out;
    for (const auto& a : registry())
        if (a->alive) out << Application(a);
    return out;
}

QString Application::VersionName() const { return live().versionName; }
int Application::VersionMajor() const { return live().versionMajor; }
QString Application::ClassName() const { return u"coreldraw.application.%1"_s.arg(live().versionMajor); }
QString Application::MainWindowTitle() const { return live().versionName; }
qint32 Application::MainWindowHandle() const { return live().mainWindowHandle; }

// Documents are closed from last to first, taking back() again after each Close. Palettes are
// marked closed before the list is cleared, so any Palette handle still held sees them as closed.
// Erasing compares node pointers, so only this instance leaves the registry.
void Application::Quit() {
    AppNode& app = live();
    while (!app.documents.empty()) Document(app.documents.back()).Close();
    ReleaseWindowHandle(app.mainWindowHandle);
    for (const auto& p : app.palettes) p->open = false;
    app.palettes.clear();
    app.alive = false;
    auto& reg = registry();
    reg.erase(std::remove(reg.begin(), reg.end(), m_node), reg.end());
}

bool Application::Visible() const { return live().visible; }
void Application::SetVisible(bool v) { live().visible = v; }
bool Application::Optimization() const { return live().optimization; }
// A Refresh is sent to each document only on the change from true to false. Setting true, or
// setting the same value again, only stores the flag.
void Application::SetOptimization(bool v) {
    AppNode& app = live();
    const bool was = app.optimization;
    app.optimization = v;
    if (was && !v)
        for (const auto& d : app.documents) notify(d.get(), DocumentEvent::Refresh);
}
bool Application::EventsEnabled() const { return live().eventsEnabled; }
void Application::SetEventsEnabled(bool v) { live().eventsEnabled = v; }

Palettes Application::Palettes() const { return draw::Palettes(live().shared_from_this()); }

Document Application::ActiveDocument() const {
    // The active document is held weakly, so a document that expired or was closed gives a null
    // Document instead of a dangling one.
    auto d = live().activeDocument.lock();
    return d && d->alive ? Document(d) : Document();
}

Collection<Document> Application::Documents() const {
    QList<Document> out;
    for (const auto& d : live().documents) out << Document(d);
    return Collection<Document>(out);
}

Document Application::CreateDocument() {
    AppNode& app = live();
    // The counter is incremented before use and is never lowered here, so a name such as "-2" is
    // not reused after "-2" closes.
    auto doc = makeDocument(&app, u"未命名-%1"_s.arg(++app.untitledCounter));
    addDocument(&app, doc);
    return Document(doc);
}

Document Application::OpenDocument(const QString& path) {
    // live() is called here only for its check on the instance.
    live();
    // A plotter file holds no document of its own: it opens as a new one holding the drawing.
    if (IsPlotterFile(path)) {
        Document d = CreateDocument();
        try {
            ImportEx(d.ActiveLayer(), path, FilterHPGL).Finish();
        } catch (const HostError&) {
            d.Close();
            throw;
        }
        return d;
    }
    return ReadNativeFile(*this, path);
}

Window Application::ActiveWindow() const {
    const Document d = ActiveDocument();
    return d.IsNull() ? Window() : d.ActiveWindow();
}

ShapeRange Application::ActiveSelectionRange() const {
    const Document d = ActiveDocument();
    return d.IsNull() ? ShapeRange() : d.SelectionRange();
}

Shape Application::ActiveShape() const {
    const Document d = ActiveDocument();
    return d.IsNull() ? Shape() : d.ActiveShape();
}

Layer Application::ActiveLayer() const {
    const Document d = ActiveDocument();
    return d.IsNull() ? Layer() : d.ActiveLayer();
}

Page Application::ActivePage() const {
    const Document d = ActiveDocument();
    return d.IsNull() ? Page() : d.ActivePage();
}

int Application::Unit() const {
    const Document d = ActiveDocument();
    // Without an active document the unit is 3, and SetUnit below then does nothing.
    return d.IsNull() ? 3 : d.Unit();
}

void Application::SetUnit(int unit) {
    Document d = ActiveDocument();
    if (!d.IsNull()) d.SetUnit(unit);
}

ShapeRange Application::CreateShapeRange() const {
    live();
    return ShapeRange();
}

Color Application::CreateColor(const QString& colorText) const {
    Color c;
    if (!colorText.isEmpty()) c.StringAssign(colorText);
    return c;
}

Color Application::CreateHSBColor(double hue, int saturation, int brightness) const {
    Color c;
    // The hue is rounded and then wrapped into 0..359. For example, -30.4 becomes -30 and then
    // 330, and 725 becomes 5.
    const int h = int(std::lround(hue)) % 360;
    c.HSBAssign(h < 0 ? h + 360 : h, saturation, brightness);
    return c;
}

Color Application::CreateRGBColor(int r, int g, int b) const {
    Color c;
    c.RGBAssign(r, g, b);
    return c;
}

Color Application::CreateCMYKColor(int c, int m, int y, int k) const {
    Color col;
    col.CMYKAssign(c, m, y, k);
    return col;
}

Curve Application::CreateCurve(const Document& document) const { return document.CreateCurve(); }

Rect Application::CreateRect(double x, double y, double width, double height) const {
    return Rect(x, y, width, height);
}

void Application::SetUserInputSource(std::shared_ptr<UserInputSource> source) {
    // A null source restores a fresh ScriptedUserInput with an empty queue instead of leaving the
    // instance without one.
    live().input = source ? std::move(source) : std::make_shared<ScriptedUserInput>();
}

std::shared_ptr<UserInputSource> Application::UserInput() const { return live().input; }

} // namespace qv::draw
