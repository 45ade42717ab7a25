/*
 * Wraps a shared document node as a window of the host. Every member except IsAlive, IsNull and
 * IsWindow reads the node through liveDoc. The view getters pass the stored millimetres through
 * fromMm.
 */
#include "automation/draw/Window.h"

#include "automation/draw/Document.h"
#include "automation/draw/internal/Core.h"

namespace qv::draw {

using namespace internal;

qint32 Window::Handle() const { return liveDoc(m_doc).windowHandle; }
// Checks the pointer first, so a null window answers false without touching the node. Then it
// checks the node's alive flag, then the host handle.
bool Window::IsAlive() const { return m_doc && m_doc->alive && IsWindowHandleAlive(m_doc->windowHandle); }
qv::draw::Document Window::Document() const {
    liveDoc(m_doc);
    return qv::draw::Document(m_doc);
}
void Window::Refresh() const { notify(&liveDoc(m_doc), DocumentEvent::Refresh); }
double Window::ActiveViewOriginX() const { const DocNode& d = liveDoc(m_doc); return fromMm(&d, d.viewX); }
double Window::ActiveViewOriginY() const { const DocNode& d = liveDoc(m_doc); return fromMm(&d, d.viewY); }
double Window::ActiveViewWidth() const { const DocNode& d = liveDoc(m_doc); return fromMm(&d, d.viewWidth); }
double Window::ActiveViewHeight() const { const DocNode& d = liveDoc(m_doc); return fromMm(&d, d.viewHeight); }
// Stores the four values as given, with no unit conversion. The getters above convert on the way
// out, so callers pass millimetres here.
void Window::SetActiveView(double x, double y, double width, double height) const {
    DocNode& d = liveDoc(m_doc);
    d.viewX = x, d.viewY = y, d.viewWidth = width, d.viewHeight = height;
}
bool Window::IsWindow(qint32 handle) { return IsWindowHandleAlive(handle); }

} // namespace qv::draw
