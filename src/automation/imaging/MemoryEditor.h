#pragma once
// The in-memory image editor: documents and layers built by tests, every call recorded.
#include "automation/imaging/ImageEditor.h"

#include <QMap>

namespace qv::imaging {

struct MemoryLayer {
    int kind = KindPixels;
    bool visible = true;
    QString text;
    std::vector<int> children; // a group's layers
};

class MemoryEditor : public Application {
public:
    // Adds a document (it becomes the active one); answers its id.
    int AddDocument();
    // Adds a layer on top of a document's top level, or on top inside a group.
    int AddLayer(int Document, int Kind, bool Visible, const QString& Text = {}, int Group = -1);

    std::vector<int> Documents() override;
    std::vector<int> ArtLayers(int Document) override;
    int Kind(int Layer) override;
    bool Visible(int Layer) override;
    QString TextContents(int Layer) override;
    void SetTextContents(int Layer, const QString& Text) override;

    // "Documents", "ArtLayers 1", "SetTextContents 3 <text>", ...
    QStringList calls;
    QMap<int, MemoryLayer> layers;
    // Throws on the n-th call from now (0: never).
    int failAfter = 0;

private:
    void record(const QString& call);
    MemoryLayer& layer(int id);
    std::vector<int> m_documents;
    QMap<int, std::vector<int>> m_topLayers;
    int m_next = 1;
};

} // namespace qv::imaging
