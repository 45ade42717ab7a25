#pragma once
// A document's window: the page area with its scroll bars and, below it, a bar with one
// tab per page that switches the active page (its context menu inserts and deletes
// pages). It closes itself when its document closes.
#include "automation/draw/Document.h"

#include <QWidget>

class QScrollBar;
class QTabBar;

namespace qv::draw {

class DocumentView;

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    explicit DocumentWindow(const Document& document, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    const Document& document() const { return m_document; }
    DocumentView* view() const { return m_view; }
    QTabBar* pageTabs() const { return m_pages; }
    QScrollBar* horizontalBar() const { return m_hBar; }
    QScrollBar* verticalBar() const { return m_vBar; }

    // Makes the tabs match the document's pages and its active page.
    void syncPages();

signals:
    // The document closed (by the API or the window); the window is about to go.
    void documentClosed();
    // Shapes, the selection or the active page changed.
    void documentChanged();
    void insertPageRequested();
    void deletePageRequested();

private:
    void documentEvent(const DocumentEvent& event);
    void pageTabChosen(int index);
    // Scroll bars from the view's zoom and centre, and back.
    void syncBars();
    void barsMoved();

    Document m_document;
    DocumentView* m_view = nullptr;
    QTabBar* m_pages = nullptr;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    int m_listener = 0;
    bool m_syncing = false;
    bool m_syncingBars = false;
};

} // namespace qv::draw
