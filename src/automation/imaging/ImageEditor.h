#pragma once
// The image editor's automation: documents and their top-level layers, with the text of
// text layers, the locks, opacity and visibility of a layer, opening a file, and whether
// the editor is still there. Two backends sit behind one interface: an in-memory model (tests build its
// documents and read back every call) and GIMP driven through its Script-Fu server on the
// loopback interface. A member the editor refuses throws AutomationError.
#include "platform/core/AutomationError.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace qv::imaging {

// Kind of a layer: 1 a picture layer, 2 a text layer, 3 a layer group.
enum LayerKind { KindPixels = 1, KindText = 2, KindGroup = 3 };

class Application {
public:
    virtual ~Application() = default;
    // Open documents, oldest first; the active document is the last one (none: -1).
    virtual std::vector<int> Documents() = 0;
    int ActiveDocument() {
        const std::vector<int> docs = Documents();
        return docs.empty() ? -1 : docs.back();
    }
    // The layers at the top of a document, first (topmost) to last.
    virtual std::vector<int> ArtLayers(int Document) = 0;
    virtual int Kind(int Layer) = 0;
    virtual bool Visible(int Layer) = 0;
    virtual QString TextContents(int Layer) = 0;
    virtual void SetTextContents(int Layer, const QString& Text) = 0;

    // Opens a picture file (a layered PSD keeps its layers) in a new document with a view
    // of its own, which the user then works in; answers the document. AutomationError
    // when the editor cannot read the file.
    virtual int Open(const QString& File) { refuse(u"Open"); }
    virtual QString LayerName(int Layer) { refuse(u"LayerName"); }
    // Every lock of the layer (its pixels, its position and its transparency) is on.
    virtual bool AllLocked(int Layer) { refuse(u"AllLocked"); }
    // Switches all of them on or off together.
    virtual void SetAllLocked(int Layer, bool Locked) { refuse(u"SetAllLocked"); }
    // 0 (transparent) to 100 (opaque).
    virtual double Opacity(int Layer) { refuse(u"Opacity"); }
    virtual void SetOpacity(int Layer, double Opacity) { refuse(u"SetOpacity"); }
    virtual void SetVisible(int Layer, bool Visible) { refuse(u"SetVisible"); }
    // The editor still answers (it was not closed). Sends no script, and never throws.
    virtual bool StillThere() { return true; }

protected:
    // What a backend without the member answers.
    [[noreturn]] static void refuse(const char16_t* member) {
        throw AutomationError(QStringLiteral("图像编辑程序没有成员") + QString::fromUtf16(member));
    }
};

// How the program reaches the editor: the running one (null when none answers), or one
// it starts and shows. Set by the program's start (GIMP) or by tests (the memory model).
struct Connector {
    std::function<std::unique_ptr<Application>()> Running;
    std::function<void()> Start;
};
Connector& EditorConnector();

} // namespace qv::imaging
