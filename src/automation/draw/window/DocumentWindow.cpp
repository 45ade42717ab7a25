#include "automation/draw/window/DocumentWindow.h"

#include "automation/draw/Application.h"
#include "automation/draw/window/DocumentView.h"

#include <QPointer>
#include <QTabBar>
#include <QVBoxLayout>

namespace qv::draw {

DocumentWindow::DocumentWindow(const Document& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("DocumentWindow"));
    m_view = new DocumentView(m_document, this);
    m_pages = new QTabBar(this);
    m_pages->setObjectName(QStringLiteral("PageTabs"));
    m_pages->setShape(QTabBar::RoundedSouth);
    m_pages->setExpanding(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_view, 1);
    column->addWidget(m_pages);

    QPointer<DocumentWindow> self(this);
    m_listener = m_document.AddListener([self](const DocumentEvent& e) {
        if (self)
            self->documentEvent(e);
    });
    connect(m_pages, &QTabBar::currentChanged, this, &DocumentWindow::pageTabChosen);
    syncPages();
}

DocumentWindow::~DocumentWindow() {
    try {
        m_document.RemoveListener(m_listener);
    } catch (const std::exception&) {
        // The document has gone with its listeners.
    }
}

void DocumentWindow::syncPages() {
    if (!m_document.IsAlive())
        return;
    m_syncing = true;
    const int count = m_document.PageCount();
    while (m_pages->count() > count)
        m_pages->removeTab(m_pages->count() - 1);
    for (int i = 0; i < count; ++i) {
        const Page page = m_document.Pages(i + 1);
        const QString name = page.Name().isEmpty() ? QStringLiteral("页面 %1").arg(i + 1) : page.Name();
        if (i < m_pages->count())
            m_pages->setTabText(i, name);
        else
            m_pages->addTab(name);
    }
    m_pages->setCurrentIndex(m_document.ActivePage().Index() - 1);
    m_syncing = false;
}

void DocumentWindow::pageTabChosen(int index) {
    if (m_syncing || index < 0 || !m_document.IsAlive())
        return;
    try {
        if (m_document.ActivePage().Index() != index + 1)
            m_document.Pages(index + 1).Activate();
    } catch (const std::exception&) {
        syncPages();
    }
}

void DocumentWindow::documentEvent(const DocumentEvent& event) {
    switch (event.kind) {
    case DocumentEvent::Closed:
        emit documentClosed();
        deleteLater();
        break;
    case DocumentEvent::Changed:
    case DocumentEvent::ActivePageChanged:
    case DocumentEvent::Refresh: {
        bool quiet = false;
        try {
            quiet = event.kind != DocumentEvent::Refresh && m_document.Application().Optimization();
        } catch (const std::exception&) {
        }
        if (!quiet)
            syncPages();
        break;
    }
    case DocumentEvent::SelectionChanged:
        break;
    }
}

} // namespace qv::draw
