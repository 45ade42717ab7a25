#pragma once
// A document's window: the page area and, below it, a bar with one tab per page that
// switches the active page. It closes itself when its document closes.
#include "automation/draw/Document.h"

#include <QWidget>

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

    // Makes the tabs match the document's pages and its active page.
    void syncPages();

signals:
    // The document closed (by the API or the window); the window is about to go.
    void documentClosed();

private:
    void documentEvent(const DocumentEvent& event);
    void pageTabChosen(int index);

    Document m_document;
    DocumentView* m_view = nullptr;
    QTabBar* m_pages = nullptr;
    int m_listener = 0;
    bool m_syncing = false;
};

} // namespace qv::draw
