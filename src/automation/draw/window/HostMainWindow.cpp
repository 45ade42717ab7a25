/*
 * Builds and drives the host's main window. A tab widget holds one DocumentWindow per open
 * document, and syncDocuments reconciles those tabs with the application's document list after the
 * window's own actions and on a half-second timer. It then calls refresh, which rewrites the
 * title, the undo and redo texts, the status bar and the property bar. The m_syncing flag keeps
 * tab switches made during that reconciliation from being fed back as activations through
 * tabChosen. Nested close paths are counted in m_closingWays so that closingAnswered fires once,
 * from the outermost, and the window's place and last active file reach the settings only through
 * the writeSetting callback.
 */
#include "automation/draw/window/HostMainWindow.h"

#include "automation/draw/NativeFile.h"
#include "automation/draw/Shape.h"
#include "automation/draw/Text.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/DocumentWindow.h"
#include "automation/draw/window/PropertyBar.h"
#include "automation/draw/window/WindowPlace.h"
#include "platform/ForeignInFront.h"
#include "platform/Ui.h"
#include "platform/WindowFrame.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMoveEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace qv::draw {

namespace {

// Requests for the user's click or area wait in the requesting document's window.
class WindowUserInput : public UserInputSource {
public:
    explicit WindowUserInput(HostMainWindow* window) : m_window(window) {}
    // Every path that cannot reach a document window answers with status 1, the cancelled answer;
    // otherwise the tabs are brought in line, the main window is raised, and the call blocks in
    // the view's waitForUser until the user answers there.
    UserInputAnswer request(const Document& document, const UserInputRequest& request) override {
        UserInputAnswer cancelled;
        cancelled.status = 1;
        if (!m_window)
            return cancelled;
        DocumentWindow* target = m_window->windowOf(document);
        if (!target)
            return cancelled;
        // windowOf above has already given the document a tab if it lacked one; syncing here also
        // makes the application's active document the current tab and refreshes the title before
        // the wait begins.
        m_window->syncDocuments();
        m_window->raise();
        return target->view()->waitForUser(request);
    }

private:
    // The guarded pointer becomes null once the main window is deleted, which the checks in
    // request rely on, since the application holds this source through a shared_ptr that can
    // outlive the window.
    QPointer<HostMainWindow> m_window;
};

// What the status bar calls a kind of shape.
QString kindName(const Shape& s) {
    // Type 6 is split by whether its text is artistic; any code not listed falls back to a generic
    // name, so a selected shape never leaves the status line without a kind.
    switch (s.Type()) {
    case 1: return QStringLiteral("矩形");
    case 2: return QStringLiteral("椭圆形");
    case 3: return QStringLiteral("曲线");
    case 4: return QStringLiteral("多边形");
    case 5: return QStringLiteral("位图");
    case 6: return s.Text().IsArtistic() ? QStringLiteral("美术字") : QStringLiteral("段落文本");
    case 7: return QStringLiteral("群组");
    case 21: return QStringLiteral("表格");
    case 23: return QStringLiteral("符号");
    default: return QStringLiteral("对象");
    }
}

// Codes with no name here, such as 6, give an empty string, so the pointer readout then ends with
// no unit word after its numbers.
QString unitName(int unit) {
    switch (unit) {
    case 1: return QStringLiteral("英寸");
    case 2: return QStringLiteral("英尺");
    case 3: return QStringLiteral("毫米");
    case 4: return QStringLiteral("厘米");
    case 5: return QStringLiteral("像素");
    case 7: return QStringLiteral("点");
    default: return QString();
    }
}

} // namespace

// The order matters: the tabs, labels, property bar and menus must all exist before the first
// syncDocuments, because refresh writes to the undo and redo actions that buildEditMenu makes and
// to the status labels.
HostMainWindow::HostMainWindow(const Application& application, QWidget* parent)
    : QMainWindow(parent), m_app(application) {
    setObjectName(QStringLiteral("HostMainWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    resize(firstSize());
    // A first place, kept so that storePlace has a resting geometry before restoreFromSettings
    // runs; the frame starts as the platform's allowance because the real frame is only known once
    // the window is shown.
    m_place.client = geometry();
    m_place.frame = platform::FrameAllowance;

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("DocumentTabs"));
    m_tabs->setTabsClosable(true);
    m_tabs->setDocumentMode(true);
    setCentralWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &HostMainWindow::tabChosen);
    // A tab's close box goes through closeDocument, which may ask about changes; the tab is
    // removed by syncDocuments after the close, so a cancelled close leaves the tab where it was.
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (auto* w = qobject_cast<DocumentWindow*>(m_tabs->widget(index)))
            closeDocument(w->document());
    });

    m_propertyBar = new PropertyBar(this);
    addToolBar(m_propertyBar);
    m_selectionLabel = new QLabel(this);
    m_selectionLabel->setObjectName(QStringLiteral("SelectionStatus"));
    m_pointerLabel = new QLabel(this);
    m_pointerLabel->setObjectName(QStringLiteral("PointerStatus"));
    statusBar()->addWidget(m_selectionLabel, 1);
    statusBar()->addPermanentWidget(m_pointerLabel);

    // The default question, replaceable by tests, returns 0 for save, 1 for discard and 2 for
    // cancel; Escape also gives 2, because cancel is the escape button.
    askSaveChanges = [this](const Document& doc) {
        QMessageBox box(QMessageBox::Question, doc.Name(), QStringLiteral("保存对文档的更改吗？"), QMessageBox::NoButton,
                        this);
        box.setInformativeText(doc.Name());
        QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == save ? 0 : box.clickedButton() == discard ? 1 : 2;
    };
    // The extension is appended when the typed name lacks it, compared case-insensitively so an
    // existing suffix in any case is left alone; an empty path means the dialog was cancelled and
    // passes through unchanged.
    askSavePath = [](const Document& doc) {
        const QString ext = QString::fromUtf16(NativeExtension);
        QString path = platform::ui().GetSaveFileName(
            QStringLiteral("另存为"), QStringLiteral("Quorvilla 绘图 (*%1)").arg(ext), doc.Name() + ext);
        if (!path.isEmpty() && !path.endsWith(ext, Qt::CaseInsensitive))
            path += ext;
        return path;
    };
    tellFailure = [this](const QString& text) { platform::ui().MsgBox(text, platform::vbExclamation, windowTitle()); };

    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    // Installed once the menus exist, so a request arriving from now on finds a complete window;
    // the source holds only a guarded pointer and does not keep the window alive.
    m_app.SetUserInputSource(std::make_shared<WindowUserInput>(this));

    // Tools open, activate and close documents through the API; the window follows.
    auto* follow = new QTimer(this);
    follow->setObjectName(QStringLiteral("FollowTimer"));
    connect(follow, &QTimer::timeout, this, &HostMainWindow::syncDocuments);
    // Polling every 500 ms picks up documents that tools open, activate or close through the API,
    // which the window's own actions would not see.
    follow->start(500);
    // The program may end without closing this window: the settings are kept then too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &HostMainWindow::storeSettings);
    // Each move or resize restarts this single-shot timer, so the place is written once the window
    // has been still for half a second rather than on every intermediate event; a hidden or
    // minimised window stores nothing.
    m_placeRecord = new QTimer(this);
    m_placeRecord->setSingleShot(true);
    m_placeRecord->setInterval(500);
    connect(m_placeRecord, &QTimer::timeout, this, [this] {
        if (isVisible() && !isMinimized())
            storePlace();
    });
    // The first sync gives the documents that were already open when the window was made their
    // tabs.
    syncDocuments();
}

HostMainWindow::~HostMainWindow() = default;

// An existing tab is found by comparing documents, so repeated calls for one document return the
// same window; only a live document without a tab gets a new DocumentWindow.
DocumentWindow* HostMainWindow::windowOf(const Document& document) {
    if (document.IsNull() || !document.IsAlive())
        return nullptr;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto* w = qobject_cast<DocumentWindow*>(m_tabs->widget(i)); w && w->document() == document)
            return w;
    auto* w = new DocumentWindow(document, m_tabs);
    // Adding a tab can make the tab widget emit currentChanged; raising m_syncing keeps tabChosen
    // from activating the new document. The previous value is restored rather than cleared,
    // because syncDocuments calls this while it is already syncing.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    m_tabs->addTab(w, document.Name());
    m_syncing = wasSyncing;
    // indexOf guards against a tab that syncDocuments has already removed, in which case nothing
    // is done.
    connect(w, &DocumentWindow::documentClosed, this, [this, w] {
        const int index = m_tabs->indexOf(w);
        if (index >= 0)
            m_tabs->removeTab(index);
    });
    connect(w, &DocumentWindow::documentChanged, this, &HostMainWindow::refresh);
    connect(w, &DocumentWindow::insertPageRequested, this, [this] { insertPage(); });
    connect(w, &DocumentWindow::deletePageRequested, this, [this] { deletePage(); });
    // The readout follows only the active tab's view, so a pointer over a background window cannot
    // overwrite it. The position goes through the document's FromUnits with unit code 3 and is
    // printed with three decimals, and any exception leaves the last text in place.
    connect(w->view(), &DocumentView::pointerMoved, this, [this, w](const QPointF& mm) {
        if (w != activeDocumentWindow())
            return;
        try {
            const Document doc = w->document();
            const int unit = doc.Unit();
            m_pointerLabel->setText(QStringLiteral("%1, %2 %3")
                                        .arg(doc.FromUnits(mm.x(), 3), 0, 'f', 3)
                                        .arg(doc.FromUnits(mm.y(), 3), 0, 'f', 3)
                                        .arg(unitName(unit)));
        } catch (const std::exception&) {
        }
    });
    return w;
}

DocumentWindow* HostMainWindow::activeDocumentWindow() const {
    return qobject_cast<DocumentWindow*>(m_tabs->currentWidget());
}

DocumentView* HostMainWindow::activeView() const {
    DocumentWindow* w = activeDocumentWindow();
    return w ? w->view() : nullptr;
}

// Works in three passes under m_syncing. First it drops tabs whose widget is not a DocumentWindow
// or whose document has died; then it gives each open document a tab and retitles it with a
// trailing * when it has unsaved changes; last it makes the active document's tab current. Walking
// backwards keeps the indexes of the unvisited tabs valid while tabs are removed.
void HostMainWindow::syncDocuments() {
    if (!m_app.IsAlive()) {
        // The instance ended through the API: nothing is left to show.
        m_tabs->clear();
        // The close runs closeEvent, which skips the per-document questions because the
        // application is no longer alive.
        close();
        return;
    }
    m_syncing = true;
    for (int i = m_tabs->count() - 1; i >= 0; --i) {
        auto* w = qobject_cast<DocumentWindow*>(m_tabs->widget(i));
        if (!w || !w->document().IsAlive()) {
            m_tabs->removeTab(i);
            // deleteLater defers the deletion to the event loop, so any code still running for
            // that window finishes first.
            if (w)
                w->deleteLater();
        }
    }
    for (const Document& doc : m_app.Documents())
        if (DocumentWindow* w = windowOf(doc))
            m_tabs->setTabText(m_tabs->indexOf(w), doc.Name() + (doc.Dirty() ? QStringLiteral("*") : QString()));
    if (DocumentWindow* active = windowOf(m_app.ActiveDocument()))
        m_tabs->setCurrentWidget(active);
    // Cleared before refresh, because refresh switches no tabs; tabChosen ignores every switch
    // made in the passes above, so the activation here comes only from the application.
    m_syncing = false;
    refresh();
}

// Reads everything from the current tab's document and treats a tab whose document died as no
// document, so refresh also works in the gap before syncDocuments removes that tab.
void HostMainWindow::refresh() {
    recordLastDocument();
    DocumentWindow* w = activeDocumentWindow();
    Document doc;
    if (w && w->document().IsAlive())
        doc = w->document();
    // The document's name, the mark of unsaved changes, the version served.
    if (doc.IsNull()) {
        setWindowTitle(m_app.IsAlive() ? m_app.MainWindowTitle() : QString());
        setWindowModified(false);
    } else {
        // The [*] placeholder lets Qt show the modified mark set by setWindowModified; a dirty
        // document named Plan gives a title starting with Plan and the mark, then the main window
        // title.
        setWindowTitle(doc.Name() + QStringLiteral("[*] - ") + m_app.MainWindowTitle());
        setWindowModified(doc.Dirty());
        if (int i = m_tabs->indexOf(w); i >= 0)
            m_tabs->setTabText(i, doc.Name() + (doc.Dirty() ? QStringLiteral("*") : QString()));
    }
    // With no document both lists are empty, so the actions are disabled and keep their bare
    // names; otherwise each text names the last entry of its list.
    const QStringList undo = doc.IsNull() ? QStringList() : doc.UndoList();
    const QStringList redo = doc.IsNull() ? QStringList() : doc.RedoList();
    m_undoAction->setEnabled(!undo.isEmpty());
    m_undoAction->setText(undo.isEmpty() ? QStringLiteral("撤销") : QStringLiteral("撤销 %1").arg(undo.last()));
    m_redoAction->setEnabled(!redo.isEmpty());
    m_redoAction->setText(redo.isEmpty() ? QStringLiteral("重做") : QStringLiteral("重做 %1").arg(redo.last()));

    QString status;
    if (!doc.IsNull()) {
        try {
            const ShapeRange selected = doc.SelectionRange();
            const int n = selected.Count();
            // One shape names its kind, and several name one only when every shape shares it:
            // three rectangles give the count and the rectangle kind, while a rectangle and an
            // ellipse give only the count. The loop stops as soon as the kind is cleared, and
            // ShapeRange items are indexed from 1.
            if (n == 1) {
                status = QStringLiteral("已选定 1 个对象：%1").arg(kindName(selected.Item(1)));
            } else if (n > 1) {
                QString kind = kindName(selected.Item(1));
                for (int i = 2; i <= n && !kind.isEmpty(); ++i)
                    if (kindName(selected.Item(i)) != kind)
                        kind.clear();
                status = QStringLiteral("已选定 %1 个对象").arg(n) +
                         (kind.isEmpty() ? QString() : QStringLiteral("：%1").arg(kind));
            }
        } catch (const std::exception&) {
        }
    }
    m_selectionLabel->setText(status);
    // With no document the property bar still gets a unit name, the one for code 3.
    m_propertyBar->showSelection(doc, unitName(doc.IsNull() ? 3 : doc.Unit()));
}

QString HostMainWindow::selectionText() const { return m_selectionLabel->text(); }
QString HostMainWindow::pointerText() const { return m_pointerLabel->text(); }

void HostMainWindow::tabChosen(int index) {
    // Index -1 is what the tab widget reports once its last tab is gone, and switches made while
    // syncing come from the code itself.
    if (m_syncing || index < 0)
        return;
    if (auto* w = qobject_cast<DocumentWindow*>(m_tabs->widget(index)); w && w->document().IsAlive()) {
        Document doc = w->document();
        // The document is activated only when it is not already the active one, so a switch made
        // by the user does not turn into a redundant activation.
        if (!(m_app.ActiveDocument() == doc))
            doc.Activate();
    }
    refresh();
}

// Counts itself as a closing way, and the scope guard reports on every return. keptOpen stays true
// on both early returns after the question, so a cancel or a failed save gives
// closingAnswered(true), while a completed Close gives false. A document that is already closed
// returns true without being counted.
bool HostMainWindow::closeDocument(Document document) {
    if (!document.IsAlive())
        return true;
    ++m_closingWays;
    bool keptOpen = true;
    const auto ended = qScopeGuard([&] { closingEnded(keptOpen); });
    // Choice 1, discard, falls through to Close without saving.
    if (document.Dirty()) {
        const int choice = askSaveChanges(document);
        if (choice == 2 || (choice == 0 && !saveDocument(document)))
            return false;
    }
    keptOpen = false;
    document.Close();
    syncDocuments();
    return true;
}

// Only the outermost way emits. Inside closeEvent, each closeDocument takes the count from 2 back
// to 1 and stays silent; closeEvent's own guard then brings it to 0 and emits the final answer.
void HostMainWindow::closingEnded(bool keptOpen) {
    if (--m_closingWays == 0)
        emit closingAnswered(keptOpen);
}

// Falls back to the primary screen while the window has none yet, and to a fixed 1366 by 768 area
// when there is no screen at all.
QRect HostMainWindow::availableArea() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1366, 768);
}

QSize HostMainWindow::firstSize() const {
    // The frame is not known before the window is shown: room is kept for a title bar
    // and borders, so that the whole window, its title bar above all, is on the screen.
    const QRect area = availableArea();
    // The size is capped at 1100 by 800 and floored at 400 by 300. For example, an available
    // height of 700 with frame allowances of 30 at the top and 8 at the bottom gives min(800, 662)
    // = 662.
    return QSize(std::max(std::min(1100, area.width() - platform::FrameAllowance.left() - platform::FrameAllowance.right()), 400),
                 std::max(std::min(800, area.height() - platform::FrameAllowance.top() - platform::FrameAllowance.bottom()), 300));
}

void HostMainWindow::restoreFromSettings() {
    // No reader, nothing stored and text that FromText cannot parse all lead to the first-start
    // placement below.
    const QString stored = readSetting ? readSetting(QStringLiteral("DrawHostWindowGeometry")) : QString();
    const std::optional<WindowPlace> place = WindowPlace::FromText(stored);
    if (place) {
        // By its client area, which X puts where it is asked whatever frame the window
        // manager adds; a place kept on a larger screen shrinks and moves until the window,
        // its title bar and its borders as they were, lies in the available area. Without a
        // window manager nothing frames it, and no room is kept for a frame.
        m_place = place->OnThisDesktop();
        // The fitted rectangle becomes the resting place, and maximising comes after setGeometry,
        // so the normal geometry behind a maximised window is the fitted one.
        m_place.client = m_place.FittedInto(availableArea());
        setGeometry(m_place.client);
        if (place->maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // The first start: the top left corner of the screen, where the title bar and the
    // menus stay clear of the program's icon strip, which starts at the bottom right.
    resize(firstSize());
    move(availableArea().topLeft());
    // Recorded as the resting place, so a store made before any move writes this geometry.
    m_place.client = geometry();
}

void HostMainWindow::storePlace() {
    if (!writeSetting)
        return;
    // m_place is replaced before it is written, so the next store starts from the place stored
    // here.
    m_place = PlaceOf(*this, m_place);
    writeSetting(QStringLiteral("DrawHostWindowGeometry"), m_place.ToText());
}

void HostMainWindow::storeSettings() {
    if (!writeSetting)
        return;
    storePlace();
    // Clearing the remembered file forces recordLastDocument to write, even when the file has not
    // changed since its last write.
    m_recordedDocument.reset();
    recordLastDocument();
}

void HostMainWindow::recordLastDocument() {
    // Nothing is written while the window closes, so documents closing one by one do not replace
    // the file that was active when the close began.
    if (!writeSetting || m_closing || !m_app.IsAlive())
        return;
    const Document active = m_app.ActiveDocument();
    const QString file = active.IsNull() ? QString() : active.FullFileName();
    // An empty optional never equals a string, so the first call after start or after
    // storeSettings always writes.
    if (m_recordedDocument == file)
        return;
    writeSetting(QStringLiteral("DrawHostLastDocument"), file);
    m_recordedDocument = file;
}

bool HostMainWindow::hasUnsavedChanges() const {
    if (!m_app.IsAlive())
        return false;
    const auto documents = m_app.Documents();
    return std::any_of(documents.begin(), documents.end(), [](const Document& doc) { return doc.Dirty(); });
}

// Asks about each dirty document in the application's order and stops at the first cancel or
// failed save. Unlike closeDocument it closes nothing and does not count as a closing way.
bool HostMainWindow::askAboutChangesBeforeTheEnd() {
    if (!hasUnsavedChanges())
        return true;
    // The user turned to the logout: the question comes up over the drawing it is about, and
    // both over another program's window the program put in front for the user (the office's
    // start centre), whose top layer they would lie under.
    platform::LetDownForTheProgram();
    // Un-minimised first, so that the raised window is not still an icon when the question appears
    // over it.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    for (const Document& doc : m_app.Documents()) {
        if (!doc.IsAlive() || !doc.Dirty())
            continue;
        const int choice = askSaveChanges(doc);
        if (choice == 2 || (choice == 0 && !saveDocument(doc)))
            return false;
    }
    return true;
}

// Settings are stored before any document closes, while the active file is still the one to
// remember, and m_closing then stops later refreshes from overwriting it. After closeWithoutAsking
// every document closes unasked; otherwise the first document the user keeps open stops the loop
// and ignores the event. The application is told to quit only after all its documents have gone.
void HostMainWindow::closeEvent(QCloseEvent* event) {
    ++m_closingWays;
    bool keptOpen = true;
    const auto ended = qScopeGuard([&] { closingEnded(keptOpen); });
    // When the application has already ended, the window closes at once, with nothing to ask.
    if (m_app.IsAlive()) {
        storeSettings();
        m_closing = true;
        for (const Document& doc : m_app.Documents()) {
            if (m_closeUnasked) {
                doc.Close();
                continue;
            }
            if (!closeDocument(doc)) {
                // m_closing is cleared before recording, because recordLastDocument does nothing
                // while it is set.
                m_closing = false;
                recordLastDocument();
                event->ignore();
                return;
            }
        }
        m_app.Quit();
    }
    keptOpen = false;
    event->accept();
}

void HostMainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Geometry changes made before the window is shown are not stored.
    if (isVisible())
        m_placeRecord->start();
}

void HostMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible())
        m_placeRecord->start();
}

// Any drag that carries URLs is accepted here; the check for local files happens only at the drop.
void HostMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Only local files are taken, so a drop made only of remote URLs is left unaccepted.
void HostMainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has finished: opening may show a message box.
    QTimer::singleShot(0, this, [this, paths] { takeFiles(paths); });
}

} // namespace qv::draw
