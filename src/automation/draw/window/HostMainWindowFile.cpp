// The 文件 menu of the host's main window: new, open, import, save, export, recent files,
// close; and files dropped on the window.
#include "automation/draw/window/HostMainWindow.h"
#include "platform/core/FailureText.h"

#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/FileFormats.h"
#include "automation/draw/formats/Readers.h"
#include "automation/draw/window/DocumentWindow.h"
#include "platform/Ui.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>

namespace qv::draw {

namespace {

// The recent list holds at most this many entries: recentFiles cuts what it reads to this length,
// and addRecentFile cuts what it writes, so a ninth newest path drops off the end.
constexpr int RecentCount = 8;

QString failureText(const std::exception& e) { return platform::UserText(e); }

// A path opens as its own document in two cases: its format's filter is the native or HPGL one, or
// no filter matches (filter 0) but the name ends in the native extension, compared without regard
// to case. openDocument and takeFiles import every other path instead.
bool opensAsDocument(const QString& path) {
    const FileFormat f = FormatOfPath(path, false);
    return f.filter == FilterNative || f.filter == FilterHPGL ||
           (f.filter == 0 && path.endsWith(QString::fromUtf16(NativeExtension), Qt::CaseInsensitive));
}

// The export dialog: page or selection, and the resolution of pictures.
ExportChoice exportDialog(QWidget* parent, bool hasSelection, bool picture) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("导出"));
    auto* form = new QFormLayout(&dialog);
    auto* page = new QRadioButton(QStringLiteral("当前页面"), &dialog);
    auto* selection = new QRadioButton(QStringLiteral("选定的对象"), &dialog);
    // The selection option is disabled when nothing is selected. The starting choice follows the
    // same rule: the selection when there is one, otherwise the current page.
    selection->setEnabled(hasSelection);
    (hasSelection ? selection : page)->setChecked(true);
    form->addRow(QStringLiteral("范围:"), page);
    form->addRow(QString(), selection);
    // The resolution box runs from 10 to 2400 dpi and starts at 300. It is disabled for formats
    // that are not pictures, but its value is returned either way.
    auto* dpi = new QSpinBox(&dialog);
    dpi->setRange(10, 2400);
    dpi->setValue(300);
    dpi->setSuffix(QStringLiteral(" dpi"));
    dpi->setEnabled(picture);
    form->addRow(QStringLiteral("分辨率:"), dpi);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    ExportChoice choice;
    // exec blocks until OK or Cancel. Range and dpi are read whatever the outcome, so callers
    // check accepted before using them.
    choice.accepted = dialog.exec() == QDialog::Accepted;
    choice.range = selection->isChecked() ? RangeSelection : RangeCurrentPage;
    choice.dpi = dpi->value();
    return choice;
}

} // namespace

// Besides the menu actions, this sets askExportChoice to the export dialog, which exportFromMenu
// uses to ask for range and resolution.
void HostMainWindow::buildFileMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件"));
    file->addAction(QStringLiteral("新建"), QKeySequence::New, this, [this] { newDocument(); });
    file->addAction(QStringLiteral("打开..."), QKeySequence::Open, this, [this] { openFromMenu(); });
    m_recentMenu = file->addMenu(QStringLiteral("最近的文件"));
    // The recent submenu is rebuilt from the stored setting each time it is about to show. It
    // therefore always matches the current list.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &HostMainWindow::fillRecentMenu);
    file->addSeparator();
    file->addAction(QStringLiteral("导入..."), QKeySequence(Qt::CTRL | Qt::Key_I), this, [this] { importFromMenu(); });
    file->addAction(QStringLiteral("导出..."), QKeySequence(Qt::CTRL | Qt::Key_E), this, [this] { exportFromMenu(); });
    file->addSeparator();
    file->addAction(QStringLiteral("保存"), QKeySequence::Save, this, [this] {
        if (DocumentWindow* w = activeDocumentWindow())
            saveDocument(w->document());
    });
    file->addAction(QStringLiteral("另存为..."), QKeySequence::SaveAs, this, [this] {
        if (DocumentWindow* w = activeDocumentWindow()) {
            const QString path = askSavePath(w->document());
            if (!path.isEmpty())
                saveDocument(w->document(), path);
        }
    });
    file->addSeparator();
    file->addAction(QStringLiteral("关闭"), QKeySequence::Close, this, [this] {
        if (DocumentWindow* w = activeDocumentWindow())
            closeDocument(w->document());
    });
    askExportChoice = [this](bool hasSelection, bool picture) { return exportDialog(this, hasSelection, picture); };
}

Document HostMainWindow::newDocument() {
    Document doc = m_app.CreateDocument();
    syncDocuments();
    return doc;
}

// Native and HPGL files open directly. Any other file is imported into a new document, which gets
// no selection and takes the file's complete base name as its name ("logo.v2.svg" gives
// "logo.v2"). On success the path joins the recent list. If a std::exception is thrown, the user
// is told and a null Document is returned.
Document HostMainWindow::openDocument(const QString& path) {
    try {
        Document doc;
        if (opensAsDocument(path)) {
            doc = m_app.OpenDocument(path);
        } else {
            // Artwork of other programs opens as a new document holding it.
            doc = m_app.CreateDocument();
            try {
                ImportEx(doc.ActiveLayer(), path).Finish();
            } catch (...) {
                // A failed import closes the new document before rethrowing, so no empty window is
                // left behind. The outer catch then reports the failure.
                doc.Close();
                throw;
            }
            doc.ClearSelection();
            doc.SetName(QFileInfo(path).completeBaseName());
        }
        addRecentFile(path);
        syncDocuments();
        return doc;
    } catch (const std::exception& e) {
        tellFailure(QStringLiteral("无法打开“%1”：%2").arg(path, failureText(e)));
        return {};
    }
}

void HostMainWindow::openFromMenu() {
    const QStringList paths =
        platform::ui().GetOpenFileNames(QStringLiteral("打开"), ImportDialogFilter(), QString(), true);
    for (const QString& path : paths)
        openDocument(path);
}

// An empty path means a plain Save. A document with no file name yet asks for a path first, and
// cancelling returns false without saving. The recent list gets the document's full file name
// after saving, which is where the file actually went.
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
        addRecentFile(document.FullFileName());
        syncDocuments();
        return true;
    } catch (const std::exception& e) {
        tellFailure(QStringLiteral("无法保存“%1”：%2").arg(document.Name(), failureText(e)));
        return false;
    }
}

// Imports into the active page's active layer, creating a document when none is active. The import
// is bracketed by one command group, which is ended on the failure path as well. Returns the
// imported shapes, or an empty range on failure.
ShapeRange HostMainWindow::importFile(const QString& path) {
    Document doc = m_app.ActiveDocument();
    if (doc.IsNull())
        doc = newDocument();
    ShapeRange out;
    doc.BeginCommandGroup(QStringLiteral("导入"));
    try {
        out = ImportEx(doc.ActivePage().ActiveLayer(), path).Finish();
    } catch (const std::exception& e) {
        doc.EndCommandGroup();
        tellFailure(QStringLiteral("无法导入“%1”：%2").arg(path, failureText(e)));
        return {};
    }
    doc.EndCommandGroup();
    addRecentFile(path);
    syncDocuments();
    return out;
}

void HostMainWindow::importFromMenu() {
    const QStringList paths =
        platform::ui().GetOpenFileNames(QStringLiteral("导入"), ImportDialogFilter(), QString(), true);
    for (const QString& path : paths)
        importFile(path);
}

// FormatOfPath(path, true) chooses the export format from the file name. Filter 0 means no format
// matches, and that case is reported without trying the export. Returns false when there is no
// active document, the type is unknown, or the export throws.
bool HostMainWindow::exportFile(const QString& path, int range, int dpi) {
    const Document doc = m_app.ActiveDocument();
    if (doc.IsNull())
        return false;
    const FileFormat format = FormatOfPath(path, true);
    if (format.filter == 0) {
        tellFailure(QStringLiteral("无法导出“%1”：不支持这种文件类型。").arg(path));
        return false;
    }
    try {
        ExportFile(doc, path, format, range, dpi);
        return true;
    } catch (const std::exception& e) {
        tellFailure(QStringLiteral("无法导出“%1”：%2").arg(path, failureText(e)));
        return false;
    }
}

void HostMainWindow::exportFromMenu() {
    const Document doc = m_app.ActiveDocument();
    if (doc.IsNull())
        return;
    // The suggested name is the document name plus ".png". A name typed without any suffix also
    // gets ".png", so "cards" becomes "cards.png".
    QString path = platform::ui().GetSaveFileName(QStringLiteral("导出"), ExportDialogFilters().join(QStringLiteral(";;")),
                                                  doc.Name() + QStringLiteral(".png"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    const FileFormat format = FormatOfPath(path, true);
    const ExportChoice choice = askExportChoice(doc.SelectionRange().Count() > 0, format.picture);
    if (choice.accepted)
        exportFile(path, choice.range, choice.dpi);
}

// Used by the recent menu: each path either opens as a document or is imported into the active
// one, following opensAsDocument.
void HostMainWindow::takeFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (opensAsDocument(path))
            openDocument(path);
        else
            importFile(path);
    }
}

// With no readSetting callback the list is empty. The setting stores paths separated by newlines.
// Empty lines are skipped and only the first RecentCount entries are kept.
QStringList HostMainWindow::recentFiles() const {
    if (!readSetting)
        return {};
    QStringList out = readSetting(QStringLiteral("DrawHostRecentFiles")).split(u'\n', Qt::SkipEmptyParts);
    return out.mid(0, RecentCount);
}

// Stores absolute paths. A repeated path moves to the front instead of appearing twice: adding b
// to [a, b, c] gives [b, a, c]. Nothing is stored without both callbacks or for an empty path.
void HostMainWindow::addRecentFile(const QString& path) {
    if (!writeSetting || !readSetting || path.isEmpty())
        return;
    QStringList list = recentFiles();
    const QString full = QFileInfo(path).absoluteFilePath();
    list.removeAll(full);
    list.prepend(full);
    writeSetting(QStringLiteral("DrawHostRecentFiles"), list.mid(0, RecentCount).join(u'\n'));
}

void HostMainWindow::fillRecentMenu() {
    m_recentMenu->clear();
    const QStringList files = recentFiles();
    if (files.isEmpty()) {
        m_recentMenu->addAction(QStringLiteral("（无）"))->setEnabled(false);
        return;
    }
    // Entries are numbered from 1 after an ampersand, which gives each one a keyboard mnemonic.
    // Choosing an entry goes through takeFiles, so a recent file that is not native is imported
    // rather than opened.
    int n = 1;
    for (const QString& path : files)
        m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(path), this, [this, path] { takeFiles({path}); });
}

} // namespace qv::draw
