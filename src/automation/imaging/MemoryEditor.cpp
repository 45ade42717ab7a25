/*
 * Keeps an in-memory model of the image editor for tests. Documents and layers draw ids from one
 * counter, so no layer shares an id with a document. Each member that stands for an editor call
 * records its text before doing anything else. Because record can throw through failAfter, a
 * refused call is still logged but leaves the model unchanged. An unknown layer or document throws
 * AutomationError.
 */
#include "automation/imaging/MemoryEditor.h"

namespace qv::imaging {

// This one connector serves the whole program; it is built on first use and filled by
// UseGimpEditor or by a test.
Connector& EditorConnector() {
    static Connector connector;
    return connector;
}

int MemoryEditor::AddDocument() {
    const int id = m_next++;
    m_documents.push_back(id);
    // Making an empty top-level list lets ArtLayers on a new document answer empty instead of
    // throwing.
    m_topLayers[id];
    return id;
}

int MemoryEditor::AddLayer(int Document, int Kind, bool Visible, const QString& Text, int Group) {
    const int id = m_next++;
    MemoryLayer made;
    made.kind = Kind;
    made.visible = Visible;
    made.text = Text;
    layers[id] = made;
    // A new layer goes on top, as the editor's own insert does.
    std::vector<int>& list = Group >= 0 ? layers[Group].children : m_topLayers[Document];
    // Inserting at the front keeps the list topmost first: adding layer 2 and then layer 3 gives
    // {3, 2}.
    list.insert(list.begin(), id);
    return id;
}

void MemoryEditor::record(const QString& call) {
    calls << call;
    // The count runs down one per call. With failAfter 2, the first call passes and the second is
    // recorded and then throws; afterwards failAfter stays 0, so later calls pass.
    if (failAfter > 0 && --failAfter == 0)
        throw AutomationError(QStringLiteral("图像编辑程序拒绝了操作：") + call);
}

MemoryLayer& MemoryEditor::layer(int id) {
    if (!layers.contains(id))
        throw AutomationError(QStringLiteral("没有图层%1").arg(id));
    return layers[id];
}

std::vector<int> MemoryEditor::Documents() {
    record(QStringLiteral("Documents"));
    return m_documents;
}

std::vector<int> MemoryEditor::ArtLayers(int Document) {
    record(QStringLiteral("ArtLayers %1").arg(Document));
    if (!m_topLayers.contains(Document))
        throw AutomationError(QStringLiteral("没有文档%1").arg(Document));
    return m_topLayers[Document];
}

int MemoryEditor::Kind(int Layer) {
    record(QStringLiteral("Kind %1").arg(Layer));
    return layer(Layer).kind;
}

bool MemoryEditor::Visible(int Layer) {
    record(QStringLiteral("Visible %1").arg(Layer));
    return layer(Layer).visible;
}

QString MemoryEditor::TextContents(int Layer) {
    record(QStringLiteral("TextContents %1").arg(Layer));
    MemoryLayer& l = layer(Layer);
    // The kind is checked after recording, so a refused read still appears in calls.
    if (l.kind != KindText)
        throw AutomationError(QStringLiteral("图层%1不是文本图层").arg(Layer));
    return l.text;
}

void MemoryEditor::SetTextContents(int Layer, const QString& Text) {
    record(QStringLiteral("SetTextContents %1 ").arg(Layer) + Text);
    MemoryLayer& l = layer(Layer);
    if (l.kind != KindText)
        throw AutomationError(QStringLiteral("图层%1不是文本图层").arg(Layer));
    l.text = Text;
}

} // namespace qv::imaging

namespace qv::imaging {

// The new document is appended last, so it becomes the active one before onOpen gives it layers.
int MemoryEditor::Open(const QString& File) {
    record(QStringLiteral("Open ") + File);
    opened << File;
    const int doc = AddDocument();
    if (onOpen)
        onOpen(*this, doc, File);
    return doc;
}

QString MemoryEditor::LayerName(int Layer) {
    record(QStringLiteral("LayerName %1").arg(Layer));
    return layer(Layer).name;
}

bool MemoryEditor::AllLocked(int Layer) {
    record(QStringLiteral("AllLocked %1").arg(Layer));
    return layer(Layer).locked;
}

void MemoryEditor::SetAllLocked(int Layer, bool Locked) {
    record(QStringLiteral("SetAllLocked %1 %2").arg(Layer).arg(int(Locked)));
    layer(Layer).locked = Locked;
}

double MemoryEditor::Opacity(int Layer) {
    record(QStringLiteral("Opacity %1").arg(Layer));
    return layer(Layer).opacity;
}

void MemoryEditor::SetOpacity(int Layer, double Opacity) {
    record(QStringLiteral("SetOpacity %1 %2").arg(Layer).arg(Opacity));
    // The range is checked before the lookup, so an out-of-range value throws even for an unknown
    // layer.
    if (Opacity < 0 || Opacity > 100)
        throw AutomationError(QStringLiteral("不透明度%1超出0到100的范围").arg(Opacity));
    layer(Layer).opacity = Opacity;
}

void MemoryEditor::SetVisible(int Layer, bool Visible) {
    record(QStringLiteral("SetVisible %1 %2").arg(Layer).arg(int(Visible)));
    layer(Layer).visible = Visible;
}

// Nothing is recorded here, so polling leaves calls as the test expects.
bool MemoryEditor::StillThere() { return present; }

} // namespace qv::imaging
