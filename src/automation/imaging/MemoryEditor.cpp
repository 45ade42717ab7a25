#include "automation/imaging/MemoryEditor.h"

namespace qv::imaging {

Connector& EditorConnector() {
    static Connector connector;
    return connector;
}

int MemoryEditor::AddDocument() {
    const int id = m_next++;
    m_documents.push_back(id);
    m_topLayers[id];
    return id;
}

int MemoryEditor::AddLayer(int Document, int Kind, bool Visible, const QString& Text, int Group) {
    const int id = m_next++;
    layers[id] = MemoryLayer{Kind, Visible, Text, {}};
    // A new layer goes on top, as the editor's own insert does.
    std::vector<int>& list = Group >= 0 ? layers[Group].children : m_topLayers[Document];
    list.insert(list.begin(), id);
    return id;
}

void MemoryEditor::record(const QString& call) {
    calls << call;
    if (failAfter > 0 && --failAfter == 0)
        throw AutomationError(QStringLiteral("The editor refused: ") + call);
}

MemoryLayer& MemoryEditor::layer(int id) {
    if (!layers.contains(id))
        throw AutomationError(QStringLiteral("No layer %1").arg(id));
    return layers[id];
}

std::vector<int> MemoryEditor::Documents() {
    record(QStringLiteral("Documents"));
    return m_documents;
}

std::vector<int> MemoryEditor::ArtLayers(int Document) {
    record(QStringLiteral("ArtLayers %1").arg(Document));
    if (!m_topLayers.contains(Document))
        throw AutomationError(QStringLiteral("No document %1").arg(Document));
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
    if (l.kind != KindText)
        throw AutomationError(QStringLiteral("Layer %1 is no text layer").arg(Layer));
    return l.text;
}

void MemoryEditor::SetTextContents(int Layer, const QString& Text) {
    record(QStringLiteral("SetTextContents %1 ").arg(Layer) + Text);
    MemoryLayer& l = layer(Layer);
    if (l.kind != KindText)
        throw AutomationError(QStringLiteral("Layer %1 is no text layer").arg(Layer));
    l.text = Text;
}

} // namespace qv::imaging
