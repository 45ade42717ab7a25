/*
 * Drives the two export runs of the export window. Each run first resolves the dated output
 * folder, ending with a message if there is none, then checks the host document and opens one host
 * command group. Shape by shape, it checks the Alt key, selects the shape, builds its name and
 * hands it to ExportShapeToFile. closeRun then resets the caption, hides the progress and ends the
 * group, and only after that is any stoppedAt message shown. The preview run also writes a
 * thumbnail for each shape and fills the PreviewList; the order run finds shapes by the static IDs
 * in its lines.
 */
#include "output/C_ExportRun.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"
#include "common/B_CDRFucntions.h"
#include "common/B_GroupFunctions.h"
#include "common/B_SortShapeRange.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "output/PreviewList.h"
#include "platform/core/FailureText.h"
#include "platform/Keyboard.h"
#include "platform/Ui.h"

namespace qv {

using namespace Qt::StringLiterals;

namespace {

const QString RunningCaption = u"长按Alt强制退出"_s;
const QString IdleCaption = u"导出"_s;

// The dated folder, or the message why there is none (the run then ends before it
// touches the document).
bool datedFolder(const ExportRunRequest& request, QString& folder) {
    // A path of only spaces gets the "set the path first" message; any other empty result means
    // the folder could not be made.
    folder = MakeDatedOutputFolder(request.OutputPath);
    if (!folder.isEmpty()) return true;
    platform::ui().MsgBox(request.OutputPath.trimmed().isEmpty()
                              ? u"请先设置输出路径！"_s
                              : u"无法创建输出文件夹："_s + u"\r\n"_s + request.OutputPath);
    return false;
}

QString stoppedAt(int number, const QString& name, const std::exception& e) {
    // number is the 1-based count of the shape, or the order line, at which the run stopped.
    return u"导图已停止：第%1个对象（%2）导出失败。"_s.arg(number).arg(name) + u"\r\n"_s + platform::UserText(e);
}

// The closing steps of both modes, after a failure too.
void closeRun(const ExportProgress& progress) {
    // The caption is reset and the progress hidden before the group is ended. A failing
    // EndCDRCommandGroup is swallowed, so the failure message still follows.
    progress.caption(IdleCaption);
    progress.show(false);
    try {
        EndCDRCommandGroup();
    } catch (const std::exception&) {
    }
}

} // namespace

double ExportScale(const QString& ScaleText) {
    // "", "0" and "abc" all give 0 and so a scale of 1; " 2.5 " gives 2.5.
    const double scale = ScaleText.trimmed().toDouble();
    return scale == 0 ? 1 : scale;
}

ExportRunResult RunPreviewExport(const ExportRunRequest& Request, PreviewList& List, const ExportProgress& Progress) {
    ExportRunResult result;
    const double scale = ExportScale(Request.ScaleText);
    QString folder;
    if (!datedFolder(Request, folder)) return result;
    // The dated folder is already made when CheckAppRun fails; Started then stays false.
    if (!CheckAppRun(true)) return result;
    result.Started = true;
    result.Folder = folder;
    Progress.caption(RunningCaption);
    // n runs across all pages, giving every preview a distinct number and letters.
    int n = 1;
    QString current;
    try {
        const draw::Document doc = CDRActiveDoc;
        // Whether anything is selected is decided once, before any page is visited.
        const bool noSelection = doc.SelectionRange().Count() == 0;
        BeginCDRCommandGroup(u"预览导图"_s);
        List.Clear();
        const draw::Page remembered = doc.ActivePage();
        std::vector<draw::Page> pages;
        if (noSelection)
            for (int i = 1; i <= doc.PageCount(); ++i) pages.push_back(doc.Pages(i));
        else
            pages.push_back(remembered);
        Progress.show(true);
        for (const draw::Page& page : pages) {
            page.Activate();
            draw::ShapeRange shapes;
            if (noSelection) {
                doc.ClearSelection();
                shapes = GetWorkingShapes(true, false, false, false);
            } else {
                shapes = doc.SelectionRange();
                // Guidelines in the selection are removed so they are not exported.
                shapes.RemoveRange(shapes.FindShapes({.Query = u"@Type = 'guideline'"_s}));
            }
            // The count is fixed before the loop so each step reads done of the page's original
            // total.
            const int count = shapes.Count();
            int done = 0;
            while (shapes.Count() > 0) {
                if (platform::IsAltDown()) {
                    platform::ui().MsgBox(u"强制退出导图！"_s);
                    // break leaves only this page's loop; the next page checks Alt again and shows
                    // the message again if it is still held.
                    break;
                }
                const draw::Shape shape = GetFirstShapeInOrder(shapes, 1, 0);
                shape.CreateSelection();
                const double w = shape.SizeWidth(), h = shape.SizeHeight();
                const QString name = PreviewExportName(Request.PicName, n, w, h, scale, Request.CurFileName);
                current = name;
                QString thumbName = u"Thumb-"_s + CleanExportFileName(name);
                // The thumbnail is taken from the selection before ExportShapeToFile can add a
                // label to it.
                const QString thumbnail = ExportSelectionThumbnail(folder, thumbName, 65);
                if (!ExportShapeToFile(folder, name, Request.OuputType, shape, scale, Request.Settings).isEmpty())
                    ++result.Exported;
                // Removing the handled shape shrinks the range, which is what ends the loop.
                shapes.Remove(shapes.IndexOf(shape));
                // The row is added whether or not ExportShapeToFile wrote a file.
                List.AddExportRow(ExportFilePath(folder, name, Request.OuputType), w, h, thumbnail, n);
                ++n;
                ++done;
                Progress.step(done, count);
            }
        }
        // The remembered page is activated again only when the loop finishes without an exception.
        remembered.Activate();
    } catch (const std::exception& e) {
        result.Failure = stoppedAt(n, current, e);
    }
    closeRun(Progress);
    if (!result.Failure.isEmpty()) platform::ui().MsgBox(result.Failure);
    return result;
}

ExportRunResult RunOrderExport(const ExportRunRequest& Request, const std::vector<OrderExportLine>& Lines,
                               const ExportProgress& Progress) {
    ExportRunResult result;
    const double scale = ExportScale(Request.ScaleText);
    QString folder;
    if (!datedFolder(Request, folder)) return result;
    // Unlike the preview run, this run does not call CheckAppRun; it only needs a live active
    // document.
    if (CDRActiveDoc.IsNull() || !CDRActiveDoc.IsAlive()) return result;
    result.Started = true;
    result.Folder = folder;
    Progress.caption(RunningCaption);
    QString current;
    int line = 0;
    try {
        const draw::Document doc = CDRActiveDoc;
        BeginCDRCommandGroup(u"下单导图"_s);
        for (size_t i = 0; i < Lines.size(); ++i) {
            // Alt here stops the run silently and Failure stays "".
            if (platform::IsAltDown()) break;
            const OrderExportLine& l = Lines[i];
            // line counts skipped lines as well, so each name carries the position of its own line
            // in Lines.
            line = int(i) + 1;
            bool isNumber = false;
            // For example, "12" gives id 12; a file path fails toInt and is skipped, and "0" is
            // skipped too.
            const qint32 id = l.Key.toInt(&isNumber);
            // A dropped file's row names no shape.
            if (!l.IsShape || !isNumber || id == 0) continue;
            const draw::Shape shape = doc.ActivePage().Shapes().FindShape(QString(), 0, id, true);
            if (shape.IsNull()) continue;
            shape.CreateSelection();
            // The name uses the line's Width and Height, not the shape's current size.
            const QString name = OrderExportName(Request.CurFileName, line, l.Width, l.Height, scale);
            current = name;
            if (!ExportShapeToFile(folder, name, Request.OuputType, shape, scale, Request.Settings).isEmpty())
                ++result.Exported;
        }
    } catch (const std::exception& e) {
        result.Failure = stoppedAt(line, current, e);
    }
    closeRun(Progress);
    if (!result.Failure.isEmpty()) platform::ui().MsgBox(result.Failure);
    return result;
}

} // namespace qv
