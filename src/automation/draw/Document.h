#pragma once
// A document: pages, the master page, selection, command groups and undo, units and the
// reference point, properties, files.
//
// Every change of a document goes through it: each member call that changes something
// is one undo step, unless a command group is open, in which case everything up to the
// outermost EndCommandGroup is one step. Listeners hear of every change (the document
// window redraws from them unless the application's Optimization is on).
#include "automation/draw/Collection.h"
#include "automation/draw/Curve.h"
#include "automation/draw/Fill.h"
#include "automation/draw/Outline.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Properties.h"
#include "automation/draw/Forward.h"
#include "automation/draw/Options.h"
#include "automation/draw/Page.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Window.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qv::draw {

namespace internal {
struct DocNode;
}

struct SelectionInfo {
    int Count = 0;                      // top-level selected shapes
    bool IsOnPowerClipContents = false; // the user edits inside a PowerClip
};

struct DocumentEvent {
    enum Kind {
        Changed,           // shapes, pages or layers changed (one event per outermost change)
        SelectionChanged,
        ActivePageChanged,
        Refresh,           // Window::Refresh or optimisation switched off
        Closed,
    };
    Kind kind = Changed;
    Document* document = nullptr;
};

class Document {
public:
    Document() = default;
    explicit Document(std::shared_ptr<internal::DocNode> node) : m_node(std::move(node)) {}
    bool IsNull() const { return !m_node; }
    bool operator==(const Document& o) const { return m_node == o.m_node; }
    bool operator!=(const Document& o) const { return m_node != o.m_node; }
    bool IsAlive() const;

    qv::draw::Application Application() const;

    // Command groups and undo.
    void BeginCommandGroup(const QString& name = {}) const;
    // Ends the innermost open group; with no open group it does nothing.
    void EndCommandGroup() const;
    int CommandGroupDepth() const;
    // Reverts the last n undo steps (a whole outermost command group each).
    void Undo(int levels = 1) const;
    // Names of the undo steps, oldest first.
    QStringList UndoList() const;
    // Makes the last n undone steps again. Any new change forgets the undone steps.
    void Redo(int levels = 1) const;
    // Names of the steps Redo makes again, the next one last.
    QStringList RedoList() const;

    // Units and reference point.
    int Unit() const;
    void SetUnit(int unit) const; // HostError for an unknown unit code
    // value in unit → value in the document's unit.
    double FromUnits(double value, int unit) const;
    double ToUnits(double value, int unit) const;
    // 0..9 as written; 0 behaves as 9.
    int ReferencePoint() const;
    void SetReferencePoint(int ref) const;

    // Pages.
    Page ActivePage() const;
    Collection<Page> Pages() const;
    Page Pages(int index) const; // 1-based
    int PageCount() const;
    Page MasterPage() const;
    Page AddPages(int count) const;
    // Inserts after (or before) the page (default: the active page); sizes in doc unit.
    Page InsertPagesEx(int count, bool before = false, int page = 0, double width = 0, double height = 0) const;
    Layer ActiveLayer() const;

    // Selection: shapes of the active page.
    ShapeRange SelectionRange() const;
    qv::draw::SelectionInfo Selection() const;
    qv::draw::SelectionInfo SelectionInfo() const { return Selection(); }
    void ClearSelection() const;
    Shape ActiveShape() const;
    qv::draw::PowerClip ActivePowerClip() const;

    // Files and identity.
    QString Name() const;
    void SetName(const QString& name) const;
    QString FileName() const;     // name with extension, "" when never saved
    QString FilePath() const;     // folder with a trailing "/", "" when never saved
    QString FullFileName() const; // "" when never saved
    bool Dirty() const;
    void SetDirty(bool dirty) const;
    // HostError when never saved or the file cannot be written.
    void Save() const;
    void SaveAs(const QString& path, const StructSaveAsOptions& options = {}) const;
    void Close() const;
    void Activate() const;
    qv::draw::Window ActiveWindow() const;

    // Free objects bound to this document's unit.
    qv::draw::Outline CreateOutline() const;
    qv::draw::Curve CreateCurve() const;
    // A named uniform fill style ("CellFill"); made when missing.
    qv::draw::Fill CreateFill(const QString& name) const;
    qv::draw::Outline NamedOutline(const QString& name) const;
    DocumentProperties Properties() const;

    // The user's click or dragged area (document unit, page coordinates). 0 done,
    // 1 cancelled, 2 timed out; outputs are 0 unless done. Time-out in seconds.
    int GetUserClick(double& x, double& y, int& shift, double timeoutSeconds = 0, bool snap = false,
                     int cursorShape = 0) const;
    int GetUserArea(double& x1, double& y1, double& x2, double& y2, int& shift, double timeoutSeconds = 0,
                    bool snap = false, int cursorShape = 0) const;

    // Change listeners; answer an id for RemoveListener.
    int AddListener(std::function<void(const DocumentEvent&)> listener) const;
    void RemoveListener(int id) const;
    // A number that grows with every change.
    quint64 Generation() const;

    const std::shared_ptr<internal::DocNode>& node() const { return m_node; }
    internal::DocNode& live() const;

private:
    std::shared_ptr<internal::DocNode> m_node;
};

} // namespace qv::draw
