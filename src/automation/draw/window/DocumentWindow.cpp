/*
 * Puts a DocumentView together with scroll bars and a row of page tabs, and keeps the three in
 * step with the document and with each other. Document events refresh the tabs and bars, the
 * view's viewChanged recomputes the bars, and moving a bar sets the view. m_syncing and
 * m_syncingBars mark updates made from code, so the tab and bar signals those updates raise are
 * ignored. Choosing a tab activates its page, and the tab context menu only emits insert and
 * delete requests. The window deletes itself when its document closes.
 */
#include "automation/draw/window/DocumentWindow.h"

#include "automation/draw/Application.h"
#include "automation/draw/window/DocumentView.h"

#include <QGridLayout>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>

namespace qv::draw {

DocumentWindow::DocumentWindow(const Document& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("DocumentWindow"));
    m_view = new DocumentView(m_document, this);
    m_pages = new QTabBar(this);
    m_pages->setObjectName(QStringLiteral("PageTabs"));
    m_pages->setShape(QTabBar::RoundedSouth);
    m_pages->setExpanding(false);
    m_pages->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pages, &QTabBar::customContextMenuRequested, this, [this](const QPoint& at) {
        // The page under the pointer is the one the entries are about, as on a left click.
        if (const int index = m_pages->tabAt(at); index >= 0)
            m_pages->setCurrentIndex(index);
        QMenu menu(this);
        menu.addAction(QStringLiteral("插入页面"), this, &DocumentWindow::insertPageRequested);
        menu.addAction(QStringLiteral("删除页面"), this, &DocumentWindow::deletePageRequested);
        menu.exec(m_pages->mapToGlobal(at));
    });
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_hBar->setObjectName(QStringLiteral("HorizontalBar"));
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_vBar->setObjectName(QStringLiteral("VerticalBar"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_view, 0, 0);
    grid->addWidget(m_vBar, 0, 1);
    grid->addWidget(m_hBar, 1, 0);
    // The tab row spans both columns, under the view and the horizontal bar.
    grid->addWidget(m_pages, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    connect(m_view, &DocumentView::viewChanged, this, &DocumentWindow::syncBars);
    connect(m_hBar, &QScrollBar::valueChanged, this, &DocumentWindow::barsMoved);
    connect(m_vBar, &QScrollBar::valueChanged, this, &DocumentWindow::barsMoved);

    QPointer<DocumentWindow> self(this);
    // The QPointer turns calls after this widget is gone into no-ops.
    m_listener = m_document.AddListener([self](const DocumentEvent& e) {
        if (self)
            self->documentEvent(e);
    });
    connect(m_pages, &QTabBar::currentChanged, this, &DocumentWindow::pageTabChosen);
    // syncPages raises currentChanged while it rebuilds the tabs, and pageTabChosen ignores that
    // under m_syncing.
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
    // Surplus tabs are dropped from the end and the others renamed in place, so a tab's index is
    // always its page index minus one.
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
    // Pages count from 1 and tabs from 0.
    m_pages->setCurrentIndex(m_document.ActivePage().Index() - 1);
    m_syncing = false;
}

// The bars run over the page with half a view to spare at each end, so that every edge
// of the page can come to the middle; a value is the view's centre in pixels.
void DocumentWindow::syncBars() {
    m_syncingBars = true;
    // If reading the page throws, the bars keep whatever values were already set, and
    // m_syncingBars is cleared either way.
    try {
        const double z = m_view->zoom();
        const QPointF c = m_view->centreMm();
        const Page page = m_document.ActivePage();
        // The same unit code that DocumentView names Millimetres; millimetres times zoom give
        // pixels.
        const double w = m_document.ToUnits(page.SizeWidth(), 3) * z;
        const double h = m_document.ToUnits(page.SizeHeight(), 3) * z;
        const int halfW = m_view->width() / 2, halfH = m_view->height() / 2;
        // A 400-pixel-wide view and a 420-pixel-wide page give a range of −200…620; the qMax keeps
        // the range valid for a page with no width.
        m_hBar->setRange(-halfW, qMax(-halfW, int(w) + halfW));
        m_hBar->setPageStep(qMax(1, m_view->width()));
        m_hBar->setSingleStep(20);
        m_hBar->setValue(int(c.x() * z));
        m_vBar->setRange(-halfH, qMax(-halfH, int(h) + halfH));
        m_vBar->setPageStep(qMax(1, m_view->height()));
        m_vBar->setSingleStep(20);
        // Flipped because page y grows upwards: at 2 px/mm a 297 mm page gives h = 594, and a
        // centre at 148.5 mm gives 297.
        m_vBar->setValue(int(h - c.y() * z));
    } catch (const std::exception&) {
    }
    m_syncingBars = false;
}

void DocumentWindow::barsMoved() {
    // Bar changes made by syncBars itself are not fed back into the view.
    if (m_syncingBars)
        return;
    try {
        const double z = m_view->zoom();
        const double h = m_document.ToUnits(m_document.ActivePage().SizeHeight(), 3) * z;
        // The inverse of syncBars: value / z gives the centre in millimetres, with the vertical
        // value flipped back.
        m_view->setView(z, QPointF(m_hBar->value() / z, (h - m_vBar->value()) / z));
    } catch (const std::exception&) {
    }
}

void DocumentWindow::pageTabChosen(int index) {
    // An index of −1 means the tab bar is empty.
    if (m_syncing || index < 0 || !m_document.IsAlive())
        return;
    try {
        if (m_document.ActivePage().Index() != index + 1)
            m_document.Pages(index + 1).Activate();
    } catch (const std::exception&) {
        // If activation fails, the tabs are rebuilt from the document, so the current tab matches
        // the active page again.
        syncPages();
    }
}

void DocumentWindow::documentEvent(const DocumentEvent& event) {
    switch (event.kind) {
    case DocumentEvent::Closed:
        emit documentClosed();
        // Deleted later, once the current event handling has returned.
        deleteLater();
        break;
    case DocumentEvent::Changed:
    case DocumentEvent::ActivePageChanged:
    case DocumentEvent::Refresh: {
        bool quiet = false;
        try {
            // With Optimization on, only Refresh updates the tabs and bars; if the application
            // cannot be asked, the event is not treated as quiet.
            quiet = event.kind != DocumentEvent::Refresh && m_document.Application().Optimization();
        } catch (const std::exception&) {
        }
        if (!quiet) {
            syncPages();
            syncBars();
            emit documentChanged();
        }
        break;
    }
    case DocumentEvent::SelectionChanged:
        // A selection change needs no tab or bar update, only the signal.
        emit documentChanged();
        break;
    }
}

} // namespace qv::draw
