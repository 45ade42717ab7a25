#pragma once
// The main window of one host application instance: the user's workspace. Its title
// names the active document (with a mark for unsaved changes) and the version it serves;
// it shows every open document in a window of its own (one tab each), and its menus open,
// import, save and export files (every format of the host's format table), undo and redo
// named steps, cut, copy and paste (between programs too), group, zoom and pan, and add
// or remove pages. Files dropped on it are imported (native files open). It answers the
// documents' requests for the user's click or area by waiting in the document's window.
//
// Closing it ends the application instance (its documents close, its handles die), after
// asking about each changed document.
#include "automation/draw/Application.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/window/WindowPlace.h"

#include <QMainWindow>
#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QTabWidget;
class QTimer;

namespace qv::draw {

class DocumentView;
class DocumentWindow;
class PropertyBar;

// What an export writes: the page or the selection, and the resolution of pictures.
struct ExportChoice {
    bool accepted = false;
    int range = 1; // RangeCurrentPage or RangeSelection
    int dpi = 300;
};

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
    DocumentView* activeView() const;

    // The file actions, with the path given (the menus ask for it first).
    Document newDocument();
    // The opened document, or null after telling the user why it could not be read.
    // Native files open as documents; other formats the host reads open as a new
    // document holding the file's drawing.
    Document openDocument(const QString& path);
    // False after telling the user when the file could not be written.
    bool saveDocument(Document document, const QString& path = {});
    // Asks about unsaved changes first; false when the user kept the document open.
    bool closeDocument(Document document);
    // Brings a file onto the active layer of the active document's active page as one
    // undo step and selects what came; an empty range after telling the user why not.
    ShapeRange importFile(const QString& path);
    // Writes the active document's page or selection in the format of the path's
    // suffix; false after telling the user why not.
    bool exportFile(const QString& path, int range, int dpi);
    // Files dropped or chosen: native files open, the others are imported.
    void takeFiles(const QStringList& paths);

    // The edit actions on the active document (each one undo step).
    void undo();
    void redo();
    void copySelection();
    void cutSelection();
    void paste();
    void deleteSelection();
    void selectAll();
    void groupSelection();
    void ungroupSelection();
    void ungroupAllInSelection();
    void insertPage();
    void deletePage();

    // The most recent files first (at most 8).
    QStringList recentFiles() const;
    void addRecentFile(const QString& path);

    // The status bar's texts (tests read them).
    QString selectionText() const;
    QString pointerText() const;
    PropertyBar* propertyBar() const { return m_propertyBar; }

    // Asked before a document with unsaved changes closes: 0 save, 1 discard, 2 keep it
    // open. The program asks "保存对文档的更改吗？" with 保存/不保存/取消; tests may answer here.
    std::function<int(const Document&)> askSaveChanges;
    // Asked for a path to save to ("" = cancelled); the program asks through the Ui seam.
    std::function<QString(const Document&)> askSavePath;
    // Asked what an export writes; the program shows a small dialog.
    std::function<ExportChoice(bool hasSelection, bool picture)> askExportChoice;
    // Tells the user a file action failed; the program tells through the Ui seam.
    std::function<void(const QString&)> tellFailure;

    // Settings kept between runs: the program stores them in its settings database.
    // Without a store nothing is kept. Keys: DrawHostWindowGeometry, DrawHostRecentFiles,
    // DrawHostLastDocument.
    std::function<QString(const QString&)> readSetting;
    std::function<void(const QString&, const QString&)> writeSetting;
    // Puts the window where the settings say it was (after the store is set), to the pixel:
    // its client area where it was, maximised if it was (WindowPlace); smaller and moved only
    // as far as it must be to fit the screen with the frame it had (none on a desktop without
    // a window manager). Without a stored place (the first start, or no store), at the top
    // left corner of the screen, at a size that fits it frame and all.
    void restoreFromSettings();
    // Stores the window's place and size and the active document's file; a maximised
    // window's place is the one it last had at rest un-maximised. Both are also stored as
    // they change (the document once it is opened, saved under a name or made
    // the active one; the place once the window was moved or resized), so that an end
    // without a leave (the display gone) keeps them.
    void storeSettings();

    // Whether a document has unsaved changes.
    bool hasUnsavedChanges() const;
    // Before the desktop's session ends: the window comes up and asks about each document
    // with unsaved changes, as closing does (保存 saves it, 不保存 leaves it to be dropped at
    // the end), and closes nothing. False when the user kept one open (取消, or its save was
    // not done).
    bool askAboutChangesBeforeTheEnd();
    // From now on the window closes without asking about changes: the user was asked before
    // the end, or cannot be asked any more.
    void closeWithoutAsking() { m_closeUnasked = true; }
    // Whether the window is on its way to close, or to close a document (its close box, the
    // leave, the File menu), and may wait there in its question about changes;
    // closingAnswered() tells when that way has ended, with whether the user kept a drawing
    // open (取消, or its save not done).
    bool closingAsks() const { return m_closingWays > 0; }

signals:
    void closingAnswered(bool keptOpen);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void openFromMenu();
    void importFromMenu();
    void exportFromMenu();
    void fillRecentMenu();
    void tabChosen(int index);
    // Title, undo texts, status and property bar after any change.
    void refresh();
    QRect availableArea() const;
    QSize firstSize() const;
    // Runs an edit on the active document inside a named undo step; failures are told.
    void edit(const QString& name, const std::function<void(const Document&)>& action);
    // Stores the active document's file when it is another than the one stored last.
    void recordLastDocument();
    void storePlace();
    // A way to close that may ask (the window's, a document's) ended; the outermost tells.
    void closingEnded(bool keptOpen);

    Application m_app;
    QTabWidget* m_tabs = nullptr;
    PropertyBar* m_propertyBar = nullptr;
    QLabel* m_selectionLabel = nullptr;
    QLabel* m_pointerLabel = nullptr;
    QMenu* m_recentMenu = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    bool m_syncing = false;
    // While the window closes, its documents go one by one: the one stored is the one active
    // when the close began.
    bool m_closing = false;
    bool m_closeUnasked = false;
    // The ways to close under way, one inside the other (the window's closes each document).
    int m_closingWays = 0;
    std::optional<QString> m_recordedDocument;
    // A move or resize is stored once the window has come to rest.
    QTimer* m_placeRecord = nullptr;
    // The place the window last had at rest neither maximised nor minimised (its client area
    // and the frame round it), and whether it was maximised when last stored: what a maximised
    // window stores as its normal place, whatever order the window manager reports a
    // maximise's size and state in.
    WindowPlace m_place;
};

} // namespace qv::draw
