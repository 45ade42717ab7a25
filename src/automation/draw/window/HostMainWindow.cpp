#include "automation/draw/window/HostMainWindow.h"

#include "automation/draw/NativeFile.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/DocumentWindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

namespace qv::draw {

namespace {

QString nativeFilter() {
    return QStringLiteral("Quorvilla drawing (*") + QString::fromUtf16(NativeExtension) + u')';
}

QString failureText(const std::exception& e) {
    if (const auto* host = dynamic_cast<const AutomationError*>(&e))
        return host->message();
    return QString::fromLocal8Bit(e.what());
}

// Requests for the user's click or area wait in the requesting document's window.
class WindowUserInput : public UserInputSource {
public:
    explicit WindowUserInput(HostMainWindow* window) : m_window(window) {}
    UserInputAnswer request(const Document& document, const UserInputRequest& request) override {
        UserInputAnswer cancelled;
        cancelled.status = 1;
        if (!m_window)
            return cancelled;
        DocumentWindow* target = m_window->windowOf(document);
        if (!target)
            return cancelled;
        m_window->syncDocuments();
        m_window->raise();
        return target->view()->waitForUser(request);
    }

private:
    QPointer<HostMainWindow> m_window;
};

} // namespace

HostMainWindow::HostMainWindow(const Application& application, QWidget* parent)
    : QMainWindow(parent), m_app(application) {
    setObjectName(QStringLiteral("HostMainWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_app.MainWindowTitle());
    resize(900, 700);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("DocumentTabs"));
    m_tabs->setTabsClosable(true);
    m_tabs->setDocumentMode(true);
    setCentralWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &HostMainWindow::tabChosen);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (auto* w = qobject_cast<DocumentWindow*>(m_tabs->widget(index)))
            closeDocument(w->document());
    });

    askSaveChanges = [this](const Document& doc) {
        const auto answer = QMessageBox::question(
            this, windowTitle(), QStringLiteral("是否保存对“%1”的更改？").arg(doc.Name()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        return answer == QMessageBox::Save ? 0 : answer == QMessageBox::Discard ? 1 : 2;
    };
    askSavePath = [this](const Document& doc) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("另存为"),
                                            doc.Name() + QString::fromUtf16(NativeExtension), nativeFilter());
    };
    tellFailure = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };

    buildMenus();
    m_app.SetUserInputSource(std::make_shared<WindowUserInput>(this));

    // Tools open, activate and close documents through the API; the window follows.
    auto* follow = new QTimer(this);
    follow->setObjectName(QStringLiteral("FollowTimer"));
    connect(follow, &QTimer::timeout, this, &HostMainWindow::syncDocuments);
    follow->start(500);
    syncDocuments();
}

HostMainWindow::~HostMainWindow() = default;

void HostMainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件"));
    file->addAction(QStringLiteral("新建"), this, [this] { newDocument(); });
    file->addAction(QStringLiteral("打开..."), this, [this] { openFromMenu(); });
    file->addAction(QStringLiteral("保存"), this, [this] {
        if (DocumentWindow* w = activeDocumentWindow())
            saveDocument(w->document());
    });
    file->addAction(QStringLiteral("另存为..."), this, [this] {
        if (DocumentWindow* w = activeDocumentWindow()) {
            const QString path = askSavePath(w->document());
            if (!path.isEmpty())
                saveDocument(w->document(), path);
        }
    });
    file->addAction(QStringLiteral("关闭"), this, [this] {
        if (DocumentWindow* w = activeDocumentWindow())
            closeDocument(w->document());
    });
}

DocumentWindow* HostMainWindow::windowOf(const Document& document) {
    if (document.IsNull() || !document.IsAlive())
        return nullptr;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto* w = qobject_cast<DocumentWindow*>(m_tabs->widget(i)); w && w->document() == document)
            return w;
    auto* w = new DocumentWindow(document, m_tabs);
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    m_tabs->addTab(w, document.Name());
    m_syncing = wasSyncing;
    connect(w, &DocumentWindow::documentClosed, this, [this, w] {
        const int index = m_tabs->indexOf(w);
        if (index >= 0)
            m_tabs->removeTab(index);
    });
    return w;
}

DocumentWindow* HostMainWindow::activeDocumentWindow() const {
    return qobject_cast<DocumentWindow*>(m_tabs->currentWidget());
}

void HostMainWindow::syncDocuments() {
    if (!m_app.IsAlive()) {
        // The instance ended through the API: nothing is left to show.
        m_tabs->clear();
        close();
        return;
    }
    m_syncing = true;
    for (int i = m_tabs->count() - 1; i >= 0; --i) {
        auto* w = qobject_cast<DocumentWindow*>(m_tabs->widget(i));
        if (!w || !w->document().IsAlive()) {
            m_tabs->removeTab(i);
            if (w)
                w->deleteLater();
        }
    }
    for (const Document& doc : m_app.Documents())
        if (DocumentWindow* w = windowOf(doc))
            m_tabs->setTabText(m_tabs->indexOf(w), doc.Name());
    if (DocumentWindow* active = windowOf(m_app.ActiveDocument()))
        m_tabs->setCurrentWidget(active);
    m_syncing = false;
}

void HostMainWindow::tabChosen(int index) {
    if (m_syncing || index < 0)
        return;
    if (auto* w = qobject_cast<DocumentWindow*>(m_tabs->widget(index)); w && w->document().IsAlive()) {
        Document doc = w->document();
        if (!(m_app.ActiveDocument() == doc))
            doc.Activate();
    }
}

Document HostMainWindow::newDocument() {
    Document doc = m_app.CreateDocument();
    syncDocuments();
    return doc;
}

Document HostMainWindow::openDocument(const QString& path) {
    try {
        Document doc = m_app.OpenDocument(path);
        syncDocuments();
        return doc;
    } catch (const std::exception& e) {
        tellFailure(QStringLiteral("无法打开“%1”：%2").arg(path, failureText(e)));
        return {};
    }
}

void HostMainWindow::openFromMenu() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开"), QString(), nativeFilter());
    if (!path.isEmpty())
        openDocument(path);
}

bool HostMainWindow::saveDocument(Document document, const QString& path) {
    try {
        QString target = path;
        if (target.isEmpty() && document.FullFileName().isEmpty()) {
            target = askSavePath(document);
            if (target.isEmpty())
                return false;
        }
        if (target.isEmpty())
            document.Save();
        else
            document.SaveAs(target);
        syncDocuments();
        return true;
    } catch (const std::exception& e) {
        tellFailure(QStringLiteral("无法保存“%1”：%2").arg(document.Name(), failureText(e)));
        return false;
    }
}

bool HostMainWindow::closeDocument(Document document) {
    if (!document.IsAlive())
        return true;
    if (document.Dirty()) {
        const int choice = askSaveChanges(document);
        if (choice == 2 || (choice == 0 && !saveDocument(document)))
            return false;
    }
    document.Close();
    syncDocuments();
    return true;
}

void HostMainWindow::closeEvent(QCloseEvent* event) {
    if (m_app.IsAlive()) {
        for (const Document& doc : m_app.Documents()) {
            if (!closeDocument(doc)) {
                event->ignore();
                return;
            }
        }
        m_app.Quit();
    }
    event->accept();
}

} // namespace qv::draw
