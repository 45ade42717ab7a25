/*
 * Shows the templates stored in a document's properties named "QuorvillaModlInfo" in a modal
 * window and, in pick mode, loads the ticked ones into the loaded-template list. ShowDocModlList
 * falls back to the active document, refuses documents that CheckSaved rejects, writes each stored
 * preview to a picture file kept in m_files, and then waits on a local event loop. It shares
 * m_waitingLoop with eventFilter, so the wait ends on the window's finished signal or when the
 * window hides. Ticked rows are copied out while the window still exists and are added only after
 * it is gone.
 */
#include "automation/draw/HostError.h"
#include "common/B_Picture_Base64.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "platform/Ui.h"
#include "vardata/EasyCopyDocModl.h"
#include "vardata/EasyCopyTemplate.h"
#include "vardata/ModlInfoStr.h"

#include <QEvent>
#include <QEventLoop>
#include <QPushButton>

namespace qv::vardata {

void EasyCopyTemplate::ShowDocModlList(bool PickMode, QWidget* owner) {
    if (ModlCDRDOC.IsNull() || !ModlCDRDOC.IsAlive()) {
        if (!CheckAppRun(true))
            return;
        ModlCDRDOC = CDRActiveDoc;
    }
    // The SN and string are copied out of the window's grid so they outlive the window's scope.
    struct Picked {
        QString sn, preview, info;
    };
    QList<Picked> picked;
    {
        EasyCopyDocModl window(owner);
        try {
            if (!CheckSaved(ModlCDRDOC))
                return;
            if (CDRPath.trimmed().isEmpty() && !CDRActiveDoc.IsNull())
                CDRPath = CDRActiveDoc.FullFileName();
            window.PrepareGrid();
            const draw::DocumentProperties props = ModlCDRDOC.Properties();
            // Only a document with no properties at all gets this message; one whose properties
            // hold no template still opens an empty window.
            if (props.Count() == 0) {
                ShowInfoMessage(QStringLiteral("当前文档中没有存储模板！"), 1);
                return;
            }
            QString folder = WorkFolder();
            for (int i = 1; i <= props.Count(); ++i) {
                const draw::DocumentProperty p = props.Item(i);
                if (p.Name != QLatin1String("QuorvillaModlInfo"))
                    continue;
                const ModlSections s = SplitModlInfoStr(p.Value);
                const QString preview =
                    s.Preview.trimmed().isEmpty() ? QString() : Base64ToPictureFile(s.Preview, folder, QString());
                if (!preview.isEmpty())
                    m_files << preview;
                // Outside pick mode the row carries no string, so nothing could be loaded from it.
                window.AddTemplateRow(s.SN, preview, PickMode ? p.Value : QString());
            }
        } catch (const draw::HostError&) {
            return;
        }
        if (owner)
            window.move(owner->geometry().left(), owner->geometry().top());
        SetFormTopMost(&window, false);
        window.CommandOK->setVisible(PickMode);
        window.CommandDel->setVisible(!PickMode);
        if (!PickMode)
            window.ModlCDRDOC = ModlCDRDOC;
        window.setModal(true);
        window.show();
        if (EasyCopyDocModl::OnShown)
            EasyCopyDocModl::OnShown(window);
        if (window.isVisible()) {
            QEventLoop wait;
            QObject::connect(&window, &QDialog::finished, &wait, &QEventLoop::quit);
            window.installEventFilter(this);
            // Cleared after exec so that later Hide events no longer reach a finished loop.
            m_waitingLoop = &wait;
            wait.exec();
            m_waitingLoop = nullptr;
        }
        if (PickMode) {
            FlexGrid* g = window.GridDocModl;
            // Row 0 is the heading; column 3 holds the tick and column 4 the string passed in
            // above.
            for (int r = 1; r < g->Rows(); ++r)
                if (g->CellChecked(r, 3))
                    picked.append({g->CellText(r, 1), QString(), g->CellText(r, 4)});
        }
    }
    QString folder = WorkFolder();
    for (const Picked& p : picked) {
        const ModlSections s = SplitModlInfoStr(p.info);
        const QString preview =
            s.Preview.trimmed().isEmpty() ? QString() : Base64ToPictureFile(s.Preview, folder, QString());
        if (!preview.isEmpty())
            m_files << preview;
        AddLoadedTemplate(p.sn, preview, p.info);
    }
}

bool EasyCopyTemplate::eventFilter(QObject* watched, QEvent* event) {
    if (m_waitingLoop && event->type() == QEvent::Hide)
        m_waitingLoop->quit();
    return QObject::eventFilter(watched, event);
}

} // namespace qv::vardata
