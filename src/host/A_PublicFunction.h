#pragma once
// The wrappers around every command on the drawing document, and the two feedback
// routines the tool windows share: a label used as a progress bar and the timed notice.
#include "automation/draw/Document.h"

#include <QString>
#include <QtGlobal>

class QWidget;

namespace qv {

// The document reference point saved by the last begin wrapper (either pair) and put
// back by the end wrappers. One value for the whole system: nested begins overwrite it.
inline qint32 OldReferencePoint = 0;

// Makes the work of a command on CDRActiveDoc fast and one undo step named `Name`, in
// millimetres about the shapes' centres: optimisation on and events off on CDRApp, the
// command group opened, unit 3, the reference point saved in OldReferencePoint (0 saved
// as 9) and set to 9. REQUIRES: a successful CheckAppRun(true). Throws the host's
// failure; the steps after a failing one do not run.
void BeginCDRCommandGroup(const QString& Name);

// Puts the host back into its interactive state, as far as its windows are still there:
// nothing when neither the document window nor the main window exists; optimisation off,
// events on and the active window refreshed while either exists; the command group
// ended and the saved reference point (9 when none) put back only while the document
// window exists. The unit stays millimetres. Throws the host's failure.
void EndCDRCommandGroup();

// The same two on an explicit document (optimisation and events still on CDRApp), every
// step's failure ignored; the end makes no window test. Never throw.
void BeginDocCommandGroup(const draw::Document& Doc, const QString& Name);
void EndDocCommandGroup(const draw::Document& Doc);

// Runs BeginCDRCommandGroup now and EndCDRCommandGroup when it goes out of scope, so
// that a command that fails half-way (the begin itself included) still closes its
// group. End() runs the end early and lets its failure through; the destructor swallows
// a failing end, which has nothing left to restore.
class CDRCommandGroup {
public:
    explicit CDRCommandGroup(const QString& Name);
    ~CDRCommandGroup();
    CDRCommandGroup(const CDRCommandGroup&) = delete;
    CDRCommandGroup& operator=(const CDRCommandGroup&) = delete;
    void End();

private:
    bool m_ended = false;
};

// The same for BeginDocCommandGroup/EndDocCommandGroup on `Doc`.
class DocCommandGroup {
public:
    DocCommandGroup(const draw::Document& Doc, const QString& Name);
    ~DocCommandGroup();
    DocCommandGroup(const DocCommandGroup&) = delete;
    DocCommandGroup& operator=(const DocCommandGroup&) = delete;

private:
    draw::Document m_doc;
};

// The width in twips that a progress label of `FullWidth` twips gets after `Done` of
// `Total` items: Done × FullWidth ÷ Total, rounded to the nearest twip, ties to even.
// A Total of 0 (nothing to do) gives 0 instead of a division by zero.
// Throws std::overflow_error when the width does not fit 32 bits.
qint32 ProgressWidth(qint32 FullWidth, qint32 Done, double Total);

// Sets `Label`'s width to ProgressWidth(...) and repaints `Form` at once, so the bar
// moves while a long loop runs. Either widget may be null.
void ShowProgress(QWidget* Form, QWidget* Label, qint32 FullWidth, qint32 Done, double Total);

// Opens a new timed notice with `Info` in the middle of the screen and returns at once;
// the notice closes itself after `MiniteCount` seconds (at least one).
void ShowInfoMessage(const QString& Info, qint32 MiniteCount);

} // namespace qv
