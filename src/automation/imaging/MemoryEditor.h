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
    QString name;
    bool locked = false;
    double opacity = 100;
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
    int Open(const QString& File) override;
    QString LayerName(int Layer) override;
    bool AllLocked(int Layer) override;
    void SetAllLocked(int Layer, bool Locked) override;
    double Opacity(int Layer) override;
    void SetOpacity(int Layer, double Opacity) override;
    void SetVisible(int Layer, bool Visible) override;
    bool StillThere() override;

    // Called by Open with the new document and the file, so that a test gives the
    // document the layers the file holds (the model reads no files).
    std::function<void(MemoryEditor& Editor, int Document, const QString& File)> onOpen;
    // The files Open was given, in order.
    QStringList opened;
    // False once the user "closed" the editor.
    bool present = true;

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

// A view of a model that stays the test's: handed out as the running editor, every call
// goes to the model.
class MemoryEditorView : public Application {
public:
    explicit MemoryEditorView(MemoryEditor* Editor) : e(Editor) {}
    std::vector<int> Documents() override { return e->Documents(); }
    std::vector<int> ArtLayers(int d) override { return e->ArtLayers(d); }
    int Kind(int l) override { return e->Kind(l); }
    bool Visible(int l) override { return e->Visible(l); }
    QString TextContents(int l) override { return e->TextContents(l); }
    void SetTextContents(int l, const QString& t) override { e->SetTextContents(l, t); }
    int Open(const QString& f) override { return e->Open(f); }
    QString LayerName(int l) override { return e->LayerName(l); }
    bool AllLocked(int l) override { return e->AllLocked(l); }
    void SetAllLocked(int l, bool v) override { e->SetAllLocked(l, v); }
    double Opacity(int l) override { return e->Opacity(l); }
    void SetOpacity(int l, double v) override { e->SetOpacity(l, v); }
    void SetVisible(int l, bool v) override { e->SetVisible(l, v); }
    bool StillThere() override { return e->StillThere(); }

private:
    MemoryEditor* e;
};

} // namespace qv::imaging
