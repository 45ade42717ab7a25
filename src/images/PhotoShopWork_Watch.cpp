// The watch of an exchange: every save in the editor brings the file back into the
// document, where the selection was.
#include "images/PhotoShopWork.h"

#include "automation/draw/Bitmap.h"
#include "automation/draw/Page.h"
#include "automation/draw/Window.h"
#include "automation/draw/formats/Export.h"
#include "host/A_CheckAppRun.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qv {

draw::Shape PhotoShopWork::FindOnWorkPage(qint32 StaticID) const {
    if (StaticID == 0) return {};
    const draw::FindArgs args{.StaticID = StaticID, .Recursive = true};
    const draw::Shape onPage = WorkDoc.Pages(PageIndex).Shapes().FindShape(args);
    if (!onPage.IsNull() || PowerClip.IsNull()) return onPage;
    return PowerClip.Shapes().FindShape(args);
}

void PhotoShopWork::ImportEdit() {
    // Into the PowerClip the exchange came from, or out of any.
    const draw::SelectionInfo info = WorkDoc.SelectionInfo();
    if (!InPowerClip) {
        if (info.IsOnPowerClipContents) WorkDoc.ActivePowerClip().LeaveEditMode();
    } else if (info.IsOnPowerClipContents) {
        draw::PowerClip active = WorkDoc.ActivePowerClip();
        if (active.Parent().StaticID() != PowerClipParentID) {
            active.LeaveEditMode();
            PowerClip.EnterEditMode();
        }
    } else {
        PowerClip.EnterEditMode();
    }
    const draw::ShapeRange imported = draw::ImportEx(WorkDoc.ActiveLayer(), EditFile).Finish();
    // The host's import lands on the layer; in edit mode the drawing program puts new
    // shapes into the edited contents, so they go there.
    if (InPowerClip && !PowerClip.IsNull())
        for (const draw::Shape& s : imported.items()) s.AddToPowerClip(PowerClip.Parent(), false);
    imported.SetPositionEx(9, CenterX, CenterY);

    if (CheckDeleteOri->isChecked()) {
        draw::ShapeRange previous;
        for (const QString& id : ReplaceIDs.split(u'|', Qt::SkipEmptyParts)) {
            const draw::Shape s = FindOnWorkPage(id.toInt());
            if (!s.IsNull()) previous.Add(s);
        }
        if (previous.Count() > 0) previous.Delete();
    }
    const draw::Shape active = WorkDoc.ActiveShape();
    ReplaceIDs = active.IsNull() ? QString() : QString::number(active.StaticID());
    FileState->setText(u"文档名："_s + EditFile + u"\r\n"_s + u"状态：PS编辑完成,已导入CDR"_s + u"\r\n"_s +
                       u"继续PS编辑保存后将会刷新CDR"_s);
}

void PhotoShopWork::Timer1_Timer() {
    if (EditFile.isEmpty()) return;
    if (!PSApp || !PSApp->StillThere()) {
        PSApp.reset();
        PowerClip = draw::PowerClip();
        InPowerClip = false;
        PSWindow = 0;
        ReplaceIDs.clear();
        PowerClipParentID = 0;
        Timer1->stop();
        CommandToPS->show();
        FileState->clear();
        m_pending.reset();
        return;
    }
    try {
        const QFileInfo file(EditFile);
        const QDateTime modified = file.lastModified();
        if (!(modified > LastModified)) {
            m_pending.reset();
            return;
        }
        // An editor still writing the file changes its size or time: take it once both
        // stayed the same for one tick.
        const qint64 size = file.size();
        if (!m_pending || m_pending->time != modified || m_pending->size != size) {
            m_pending = Seen{modified, size};
            return;
        }
        m_pending.reset();
        LastModified = modified;

        const bool documentWindow =
            !WorkDoc.IsNull() && WorkDoc.IsAlive() && IsWindowAlive(WorkDoc.ActiveWindow().Handle());
        if (!documentWindow) {
            EndExchange(u"PS操作结束"_s);
            return;
        }
        if (WorkDoc.ActivePage().Index() != PageIndex) WorkDoc.Pages(PageIndex).Activate();
        if (IsLinked) {
            const draw::Shape linked = FindOnWorkPage(ReplaceIDs.toInt());
            if (!linked.IsNull()) {
                linked.Bitmap().UpdateLink();
                FileState->setText(u"PS编辑完成,已对外链图进行刷新"_s + u"\r\n"_s + u"继续PS编辑保存后将会刷新CDR"_s);
            }
            return;
        }
        ImportEdit();
    } catch (const std::exception&) {
        EndExchange(u"PS操作结束"_s);
    }
}

} // namespace qv
