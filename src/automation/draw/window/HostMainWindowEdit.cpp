// The 编辑 and 查看 menus of the host's main window: undo and redo by name, the
// clipboard, delete, select all, grouping; zoom, fitting, pages.
#include "automation/draw/window/HostMainWindow.h"
#include "platform/core/FailureText.h"

#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/window/ClipboardTransfer.h"
#include "automation/draw/window/DocumentView.h"
#include "automation/draw/window/DocumentWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>

namespace qv::draw {

namespace {

QString failureText(const std::exception& e) { return platform::UserText(e); }

} // namespace

void HostMainWindow::buildEditMenu() {
    QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑"));
    // Kept as members so that refresh can enable them and put the name of the step into their
    // texts.
    m_undoAction = edit->addAction(QStringLiteral("撤销"), this, [this] { undo(); });
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = edit->addAction(QStringLiteral("重做"), this, [this] { redo(); });
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    edit->addAction(QStringLiteral("剪切"), QKeySequence::Cut, this, [this] { cutSelection(); });
    edit->addAction(QStringLiteral("复制"), QKeySequence::Copy, this, [this] { copySelection(); });
    edit->addAction(QStringLiteral("粘贴"), QKeySequence::Paste, this, [this] { paste(); });
    edit->addAction(QStringLiteral("删除"), QKeySequence::Delete, this, [this] { deleteSelection(); });
    edit->addSeparator();
    edit->addAction(QStringLiteral("全选"), QKeySequence::SelectAll, this, [this] { selectAll(); });
    edit->addSeparator();
    edit->addAction(QStringLiteral("群组"), QKeySequence(Qt::CTRL | Qt::Key_G), this, [this] { groupSelection(); });
    edit->addAction(QStringLiteral("取消群组"), QKeySequence(Qt::CTRL | Qt::Key_U), this,
                    [this] { ungroupSelection(); });
    edit->addAction(QStringLiteral("取消全部群组"), this, [this] { ungroupAllInSelection(); });
}

void HostMainWindow::buildViewMenu() {
    QMenu* view = menuBar()->addMenu(QStringLiteral("查看"));
    // Wraps a view action so that it runs only when a document tab is current; with no document
    // open these items do nothing.
    auto onView = [this](auto f) {
        return [this, f] {
            if (DocumentView* v = activeView())
                f(v);
        };
    };
    // The factors 1.25 and 0.8 are reciprocals, so one zoom in followed by one zoom out returns to
    // the earlier scale.
    view->addAction(QStringLiteral("放大"), this, onView([](DocumentView* v) { v->zoomBy(1.25); }))
        ->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    view->addAction(QStringLiteral("缩小"), this, onView([](DocumentView* v) { v->zoomBy(0.8); }))
        ->setShortcuts({QKeySequence::ZoomOut});
    view->addAction(QStringLiteral("适合页面"), QKeySequence(Qt::SHIFT | Qt::Key_F4), this,
                    onView([](DocumentView* v) { v->fitPage(); }));
    view->addAction(QStringLiteral("适合选定对象"), QKeySequence(Qt::SHIFT | Qt::Key_F2), this,
                    onView([](DocumentView* v) { v->fitSelection(); }));
    view->addAction(QStringLiteral("100 %"), QKeySequence(Qt::CTRL | Qt::Key_1), this,
                    onView([](DocumentView* v) { v->actualSize(); }));
    view->addSeparator();
    view->addAction(QStringLiteral("插入页面"), this, [this] { insertPage(); });
    view->addAction(QStringLiteral("删除页面"), this, [this] { deletePage(); });
}

// Brackets the action in a command group named after the menu item, so the whole action undoes as
// one step. The group is ended on failure as well, before the message, so an action that throws
// does not leave the document inside an open group. The window is refreshed on both paths.
void HostMainWindow::edit(const QString& name, const std::function<void(const Document&)>& action) {
    Document doc = m_app.IsAlive() ? m_app.ActiveDocument() : Document();
    if (doc.IsNull())
        return;
    doc.BeginCommandGroup(name);
    try {
        action(doc);
    } catch (const std::exception& e) {
        doc.EndCommandGroup();
        tellFailure(QStringLiteral("%1：%2").arg(name, failureText(e)));
        refresh();
        return;
    }
    doc.EndCommandGroup();
    refresh();
}

// The list is checked first, so an empty history does nothing instead of calling Undo.
void HostMainWindow::undo() {
    const Document doc = m_app.ActiveDocument();
    if (!doc.IsNull() && !doc.UndoList().isEmpty())
        doc.Undo();
    refresh();
}

void HostMainWindow::redo() {
    const Document doc = m_app.ActiveDocument();
    if (!doc.IsNull() && !doc.RedoList().isEmpty())
        doc.Redo();
    refresh();
}

// With nothing selected the clipboard keeps its earlier content.
void HostMainWindow::copySelection() {
    const Document doc = m_app.ActiveDocument();
    if (doc.IsNull() || doc.SelectionRange().Count() == 0)
        return;
    try {
        QGuiApplication::clipboard()->setMimeData(SelectionMimeData(doc));
    } catch (const std::exception& e) {
        tellFailure(QStringLiteral("复制：%1").arg(failureText(e)));
    }
}

void HostMainWindow::cutSelection() {
    const Document doc = m_app.ActiveDocument();
    if (doc.IsNull() || doc.SelectionRange().Count() == 0)
        return;
    // The copy is made outside the command group, because the clipboard is not part of the
    // document; only the delete forms the undo step.
    copySelection();
    edit(QStringLiteral("剪切"), [](const Document& d) { d.SelectionRange().Delete(); });
}

void HostMainWindow::paste() {
    const Document doc = m_app.ActiveDocument();
    if (doc.IsNull())
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // CanPaste decides from the clipboard's MIME data whether anything can be pasted; when it
    // cannot, nothing changes and the window is not refreshed.
    if (!CanPaste(data))
        return;
    try {
        PasteMimeData(doc, data);
    } catch (const std::exception& e) {
        tellFailure(QStringLiteral("粘贴：%1").arg(failureText(e)));
    }
    refresh();
}

void HostMainWindow::deleteSelection() {
    edit(QStringLiteral("删除"), [](const Document& d) {
        const ShapeRange selected = d.SelectionRange();
        if (selected.Count() > 0)
            selected.Delete();
    });
}

// Selecting goes straight through the view, not through edit, so it forms no undo step.
void HostMainWindow::selectAll() {
    if (DocumentView* v = activeView())
        v->selectAll();
    refresh();
}

// A group is made only from two or more shapes, and the new group becomes the selection.
void HostMainWindow::groupSelection() {
    edit(QStringLiteral("群组"), [](const Document& d) {
        const ShapeRange selected = d.SelectionRange();
        if (selected.Count() > 1)
            selected.Group().CreateSelection();
    });
}

// Shapes that are not groups stay in the new selection as they are. For a group, its direct
// members are collected before Ungroup is called, so that they can be selected afterwards; a
// rectangle and a group of three give a selection of four shapes.
void HostMainWindow::ungroupSelection() {
    edit(QStringLiteral("取消群组"), [](const Document& d) {
        ShapeRange members;
        for (const Shape& s : d.SelectionRange().items()) {
            // Type 7 is the code that kindName reports as a group.
            if (s.Type() != 7) {
                members.Add(s);
                continue;
            }
            const Shapes inside = s.Shapes();
            QList<Shape> kept;
            for (int i = 1; i <= inside.Count(); ++i)
                kept << inside.Item(i);
            s.Ungroup();
            for (const Shape& m : kept)
                members.Add(m);
        }
        if (members.Count() > 0)
            members.CreateSelection();
    });
}

// Works like ungroupSelection, but nested groups are dissolved too: the shapes that UngroupAllEx
// returns join the new selection.
void HostMainWindow::ungroupAllInSelection() {
    edit(QStringLiteral("取消全部群组"), [](const Document& d) {
        ShapeRange leaves;
        for (const Shape& s : d.SelectionRange().items()) {
            if (s.Type() != 7) {
                leaves.Add(s);
                continue;
            }
            const ShapeRange parts = s.UngroupAllEx();
            for (const Shape& m : parts.items())
                leaves.Add(m);
        }
        if (leaves.Count() > 0)
            leaves.CreateSelection();
    });
}

// Inserts one page using the active page's index and activates it within the same undo step, then
// syncs the tabs so the window follows the change.
void HostMainWindow::insertPage() {
    edit(QStringLiteral("插入页面"), [](const Document& d) {
        const Page added = d.InsertPagesEx(1, false, d.ActivePage().Index());
        added.Activate();
    });
    syncDocuments();
}

void HostMainWindow::deletePage() {
    const Document doc = m_app.ActiveDocument();
    if (doc.IsNull())
        return;
    // The last page is refused with a message before any command group opens, so the refusal
    // leaves no empty undo step.
    if (doc.PageCount() <= 1) {
        tellFailure(QStringLiteral("文档只有一个页面，不能删除。"));
        return;
    }
    edit(QStringLiteral("删除页面"), [](const Document& d) { d.ActivePage().Delete(); });
    syncDocuments();
}

} // namespace qv::draw
