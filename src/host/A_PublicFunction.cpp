/*
 * Wraps each command on the drawing host so that optimisation, suppressed events, one undo group,
 * unit 3 and reference point 9 are set before it and undone after it. The plain pair works on
 * CDRActiveDoc and lets the host's failures through; the Doc pair works on a given document and
 * ignores each step's failure. Both pairs pass the saved reference point through the one global
 * OldReferencePoint, so each end must follow its own begin. CDRCommandGroup and DocCommandGroup
 * tie the end to scope. ProgressWidth and ShowProgress turn a count into a label width, and
 * ShowInfoMessage centres a self-deleting InfoMsg on the primary screen.
 */
#include "host/A_PublicFunction.h"

#include "automation/draw/Application.h"
#include "host/A_CheckAppRun.h"
#include "host/InfoMsg.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qv {

using platform::IgnoreErrors;
using platform::TwipsToPixels;

namespace {
// The reference point a begin wrapper saves: 0 reads as "none", which is the centre.
qint32 savedReferencePoint(qint32 current) {
    // A reported 0 is saved as 9, so an end never writes 0 back; any other value passes through
    // unchanged, e.g. 3 stays 3.
    return current == 0 ? 9 : current;
}
} // namespace

void BeginCDRCommandGroup(const QString& Name) {
    CDRApp.SetOptimization(true);
    CDRApp.SetEventsEnabled(false);
    CDRActiveDoc.BeginCommandGroup(Name);
    CDRActiveDoc.SetUnit(3);
    // Read before the next line sets 9; swapping the two would save 9 and the end would restore 9
    // instead of the document's own point.
    OldReferencePoint = savedReferencePoint(CDRActiveDoc.ReferencePoint());
    CDRActiveDoc.SetReferencePoint(9);
}

void EndCDRCommandGroup() {
    // State 0 (both windows gone) skips every call to the host; state 1 (document window gone)
    // restores the application but leaves the document alone.
    const qint32 State = GetCorelWindowState();
    if (State == 1 || State == 2) {
        CDRApp.SetOptimization(false);
        CDRApp.SetEventsEnabled(true);
        if (const draw::Window active = CDRApp.ActiveWindow(); !active.IsNull())
            active.Refresh();
    }
    if (State == 2) {
        CDRActiveDoc.EndCommandGroup();
        CDRActiveDoc.SetReferencePoint(savedReferencePoint(OldReferencePoint));
    }
}

void BeginDocCommandGroup(const draw::Document& Doc, const QString& Name) {
    draw::Document doc = Doc;
    // Each step is wrapped on its own, so one that fails does not stop the later ones.
    IgnoreErrors([&] { CDRApp.SetOptimization(true); });
    IgnoreErrors([&] { CDRApp.SetEventsEnabled(false); });
    IgnoreErrors([&] { doc.BeginCommandGroup(Name); });
    IgnoreErrors([&] { doc.SetUnit(3); });
    IgnoreErrors([&] { OldReferencePoint = savedReferencePoint(doc.ReferencePoint()); });
    IgnoreErrors([&] { doc.SetReferencePoint(9); });
}

void EndDocCommandGroup(const draw::Document& Doc) {
    draw::Document doc = Doc;
    IgnoreErrors([&] { CDRApp.SetOptimization(false); });
    IgnoreErrors([&] { CDRApp.SetEventsEnabled(true); });
    IgnoreErrors([&] {
        if (const draw::Window active = CDRApp.ActiveWindow(); !active.IsNull())
            active.Refresh();
    });
    IgnoreErrors([&] { doc.EndCommandGroup(); });
    IgnoreErrors([&] { doc.SetReferencePoint(savedReferencePoint(OldReferencePoint)); });
}

CDRCommandGroup::CDRCommandGroup(const QString& Name) {
    try {
        BeginCDRCommandGroup(Name);
    } catch (...) {
        // Ends at once what the begin did manage to set; that end's own failure is dropped so the
        // begin's exception is the one rethrown.
        m_ended = true;
        IgnoreErrors([] { EndCDRCommandGroup(); });
        throw;
    }
}

CDRCommandGroup::~CDRCommandGroup() {
    if (!m_ended)
        IgnoreErrors([] { EndCDRCommandGroup(); });
}

void CDRCommandGroup::End() {
    if (m_ended)
        return;
    // Set before the end runs, so an End that throws is not run a second time by the destructor.
    m_ended = true;
    EndCDRCommandGroup();
}

DocCommandGroup::DocCommandGroup(const draw::Document& Doc, const QString& Name) : m_doc(Doc) {
    BeginDocCommandGroup(m_doc, Name);
}

DocCommandGroup::~DocCommandGroup() {
    EndDocCommandGroup(m_doc);
}

qint32 ProgressWidth(qint32 FullWidth, qint32 Done, double Total) {
    if (Total == 0)
        return 0;
    // nearbyint rounds ties to even under the default rounding mode.
    const double width = std::nearbyint(double(Done) * double(FullWidth) / Total);
    // Written as a negated test so that a NaN width, which fails both comparisons, also throws.
    if (!(width >= std::numeric_limits<qint32>::min() && width <= std::numeric_limits<qint32>::max()))
        throw std::overflow_error("进度条宽度超出范围");
    return qint32(width);
}

void ShowProgress(QWidget* Form, QWidget* Label, qint32 FullWidth, qint32 Done, double Total) {
    const qint32 width = ProgressWidth(FullWidth, Done, Total);
    if (Label)
        Label->resize(TwipsToPixels(width), Label->height());
    if (Form)
        Form->repaint();
}

void ShowInfoMessage(const QString& Info, qint32 MiniteCount) {
    auto* notice = new InfoMsg();
    SetFormTopMost(notice, false);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Whole twips, as the notice has always been placed.
        const int left = platform::PixelsToTwips(area.width()) / 2 - InfoMsg::WidthTwips / 2;
        const int top = platform::PixelsToTwips(area.height()) / 2 - InfoMsg::HeightTwips / 2;
        notice->move(area.x() + TwipsToPixels(left), area.y() + TwipsToPixels(top));
    }
    notice->ShowInformation(Info, MiniteCount);
    notice->show();
}

} // namespace qv
