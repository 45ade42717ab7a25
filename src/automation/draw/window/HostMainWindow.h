#pragma once
// The main window of one host application instance: its title names the version it
// serves, it shows every open document in a window of its own (one tab each), opens and
// saves documents in the native format, and answers the documents' requests for the
// user's click or area by waiting in the document's window.
//
// Closing it ends the application instance (its documents close, its handles die).
#include "automation/draw/Application.h"

#include <QMainWindow>
#include <functional>

class QTabWidget;

namespace qv::draw {

class DocumentWindow;

class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // REQUIRES: a running application. The window installs itself as the application's
    // user-input source.
    explicit HostMainWindow(const Application& application, QWidget* parent = nullptr);
    ~HostMainWindow() override;

    const Application& application() const { return m_app; }

    // Gives every open document a window and closes the windows of closed ones; the
    // active document's window comes to the front. The window also does this by itself
    // after its own actions and every half second.
    void syncDocuments();
    // The window of a document, made when it has none yet; null for a closed document.
    DocumentWindow* windowOf(const Document& document);
    DocumentWindow* activeDocumentWindow() const;

    // The file actions, with the path given (the menu asks for it first).
    Document newDocument();
    // The opened document, or null after telling the user why it could not be read.
    Document openDocument(const QString& path);
    // False after telling the user when the file could not be written.
    bool saveDocument(Document document, const QString& path = {});
    // Asks about unsaved changes first; false when the user kept the document open.
    bool closeDocument(Document document);

    // Asked before a document with unsaved changes closes: 0 save, 1 discard, 2 keep it
    // open. The program asks with a message box; tests put their answer here.
    std::function<int(const Document&)> askSaveChanges;
    // Asked for a path to save to ("" = cancelled).
    std::function<QString(const Document&)> askSavePath;
    // Tells the user a file action failed.
    std::function<void(const QString&)> tellFailure;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void openFromMenu();
    void tabChosen(int index);

    Application m_app;
    QTabWidget* m_tabs = nullptr;
    bool m_syncing = false;
};

} // namespace qv::draw
