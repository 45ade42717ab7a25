#pragma once
// A window of the host: a document's window (Document::ActiveWindow) or an application's
// main window. Handles are numbers that stay valid while the window lives: a document
// window dies when its document closes, a main window when its application quits.
#include "automation/draw/Forward.h"

#include <QtGlobal>
#include <memory>

namespace qv::draw {

namespace internal {
struct DocNode;
}

class Window {
public:
    Window() = default;
    explicit Window(std::shared_ptr<internal::DocNode> doc) : m_doc(std::move(doc)) {}
    bool IsNull() const { return !m_doc; }

    qint32 Handle() const;
    bool IsAlive() const;
    qv::draw::Document Document() const;
    // Asks the window to redraw now (listeners get DocumentEvent::Refresh).
    void Refresh() const;
    // The visible area of the page, document unit.
    double ActiveViewOriginX() const;
    double ActiveViewOriginY() const;
    double ActiveViewWidth() const;
    double ActiveViewHeight() const;
    // The window reports what it shows (millimetres).
    void SetActiveView(double x, double y, double width, double height) const;

    // Liveness of any host window handle (main or document window).
    static bool IsWindow(qint32 handle);

private:
    std::shared_ptr<internal::DocNode> m_doc;
};

} // namespace qv::draw
