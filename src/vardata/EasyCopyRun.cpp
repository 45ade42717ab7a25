/*
 * Carries out one variable-data run. It finds the template document, reads the chosen worksheet
 * column by column, places one copy of the template's elements per record, and lets
 * ApplyActionRows fill each copy. Run holds all state for one call. Go calls Body inside a catch
 * of automation and standard exceptions, then always calls Close, which ends the document command
 * group and reports the result from the Stop value and the report. Layout is an N×M grid with page
 * and document breaks, a list of path positions, or none. Template search instead fills instances
 * already present in the selection.
 */
#include "vardata/EasyCopyRun.h"

#include "automation/draw/Application.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Window.h"
#include "common/B_Excel.h"
#include "common/B_SortShapeRange.h"
#include "common/B_StrFunctions.h"
#include "common/DoubleText.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/core/AutomationError.h"
#include "platform/core/FailureText.h"
#include "platform/Door.h"
#include "platform/Keyboard.h"
#include "platform/Ui.h"
#include "vardata/ActionLineFields.h"
#include "vardata/EasyCopyActions.h"
#include "vardata/EasyCopyTemplate.h"
#include "vardata/ElementShape.h"

#include <QFileInfo>
#include <QLabel>
#include <cmath>

namespace qv::vardata {

namespace {

enum ElementCol { kID = 2, kName = 3, kCopy = 4 };
enum ActionCol { kNames = 1, kAction = 2 };
constexpr qint32 kProgressWidth = 4935;

void Say(const QString& text) {
    platform::ui().MsgBox(text, platform::vbOKOnly);
}

// Text as a number after trimming, or 0 when it does not read as one: " 3.5 " gives 3.5 and "abc"
// gives 0.
double NumberOf(const QString& text) {
    double v = 0;
    return TextToDouble(text.trimmed(), v) ? v : 0.0;
}

int WholeNumberOf(const QString& text) {
    const double v = NumberOf(text);
    // NaN, infinities and values beyond ±1e9 give 0, which keeps the int conversion in range;
    // other values round to the nearest whole number, e.g. 4.6 gives 5.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return 0;
    return int(std::nearbyint(v));
}

// A document-break value as one part of a file name: never a path.
bool UsableNamePart(const QString& value) {
    // Rejects any '/', a NUL character, and the names "." and "..". Each of these would change the
    // folder the saved file lands in.
    return !value.contains(u'/') && !value.contains(QChar(u'\0')) && value != QStringLiteral(".") &&
           value != QStringLiteral("..");
}

// Why the loop stopped.
enum class Stop { None, Alt, Early, Message, Silent };

class Run {
public:
    Run(EasyCopyTemplate& modl, EasyCopyRunSettings& settings) : m(modl), s(settings) {}

    EasyCopyRunReport Go() {
        try {
            Body();
        } catch (const AutomationError& e) {
            // Any exception from the body is shown to the user and counted as a message stop;
            // Close still runs afterwards.
            Say(platform::UserText(e));
            stop = Stop::Message;
        } catch (const std::exception& e) {
            Say(platform::UserText(e));
            stop = Stop::Message;
        }
        Close();
        return rep;
    }

private:
    // One element row of the template grid. Only the flag text "1" puts the element into every
    // copy.
    struct Element {
        QString ID, Name, Flag;
        bool Copy() const { return Flag == QStringLiteral("1"); }
    };

    void Body() {
        const QString mode = s.ComboDataAction;
        // The template's document while it is open; the store below would otherwise make
        // the active document the template's.
        const bool modlOpen = !m.ModlCDRDOC.IsNull() && m.ModlCDRDOC.IsAlive();
        // The store is the run's own change: only what the document held before it asks
        // the user for a save.
        bool heldChanges = false;
        m.SaveModlInfoStrToCDRDOC(&heldChanges);
        const draw::Document stored = m.ModlCDRDOC;
        // For the stored document, the answer is the flag from before the store; any other
        // document answers with its own dirty state.
        const auto usersChanges = [&](const draw::Document& d) { return d == stored ? heldChanges : d.Dirty(); };
        // Nothing is touched if any action row lacks its action or its names.
        if (!CheckActionRows(m.GridAction))
            return;
        if (!CheckAppRun(false))
            return;
        draw::Document found;
        if (modlOpen) {
            // The document the template was made on, under whatever name a save has given
            // it since (a template made before the first save has no file name yet).
            found = m.ModlCDRDOC;
            const QString file = found.FullFileName();
            // A save is asked for only when there is no path or no file name and the user has
            // unsaved changes. Otherwise CDRPath takes the document's current name, which may be
            // empty.
            if ((m.CDRPath.trimmed().isEmpty() || file.isEmpty()) && usersChanges(found)) {
                Say(QStringLiteral("请先保存文件！"));
                stop = Stop::Message;
                return;
            }
            m.CDRPath = file;
        } else if (m.CDRPath.trimmed().isEmpty()) {
            // With no live active document, CheckAppRun(true) runs before the active document is
            // read.
            if (CDRActiveDoc.IsNull() || !CDRActiveDoc.IsAlive()) {
                if (!CheckAppRun(true))
                    return;
            }
            if (usersChanges(CDRActiveDoc)) {
                Say(QStringLiteral("请先保存文件！"));
                stop = Stop::Message;
                return;
            }
            m.CDRPath = CDRActiveDoc.FullFileName();
            found = CDRActiveDoc;
        } else {
            // The template document, by its full file name.
            for (const draw::Document& d : CDRApp.Documents())
                if (d.FullFileName() == m.CDRPath) {
                    found = d;
                    break;
                }
        }
        if (found.IsNull())
            return;
        doc = found;
        m.ModlCDRDOC = doc;
        CDRActiveDoc = doc;
        // A document never saved has no file to save to: it is laid out as it is, and the
        // user saves it when they like.
        if (doc.Dirty() && !doc.FullFileName().isEmpty())
            doc.Save();
        doc.Activate();
        // A failure to read the window handle does not stop the run.
        platform::IgnoreErrors([&] { CDRDocHwnd = doc.ActiveWindow().Handle(); });

        draw::ShapeRange pool;
        if (s.TemplateSearch) {
            // Template search works on a copy of the selection, which FindInstance then uses up
            // shape by shape.
            pool = doc.SelectionRange().Clone();
            if (pool.Count() == 0) {
                Say(QStringLiteral("没有选中需要替换数据的模板对象！"));
                return;
            }
        }
        if (!s.ExcelApp) {
            Say(QStringLiteral(" 没有检测到Excel/Wps程序"));
            return;
        }
        if (!ReadSheet(mode))
            return;
        ReadElementRows();
        if (!s.TemplateSearch) {
            // There is no layout in in-place mode, or when any element's flag reads as 0, which
            // includes an empty or non-numeric flag.
            s.NoLayout = mode == kModeInPlace;
            for (const Element& e : elements)
                if (NumberOf(e.Flag) == 0)
                    s.NoLayout = true;
            if (!FindElements())
                return;
        }
        const bool pathMode = mode == kModePath;
        // Path mode needs at least one path row, unless there is no layout, no path grid, or
        // template search.
        if (pathMode && !s.NoLayout && !s.TemplateSearch && m.GridPath && m.GridPath->Rows() <= 1) {
            Say(QStringLiteral("请先指定路径！"));
            return;
        }
        // The action rows are prepared once, before the command group opens; DocumentBreak
        // prepares them again for the reopened document.
        ctx.Rows = PrepareActionRows(ActionRows(), doc.ActivePage());

        BeginDocCommandGroup(doc, QStringLiteral("EasyCopy"));
        groupOpen = true;
        // From here on, Close reports the outcome. Before this point, only a message stop gets
        // Close past its first test.
        rep.Started = true;
        if (!s.TemplateSearch) {
            // The template and every candidate shape move to the desktop layer, off the page that
            // the copies fill.
            Park();
            for (const PreparedActionRow& row : ctx.Rows)
                if (row.HasCandidates && row.Candidates.Count() > 0)
                    row.Candidates.MoveToLayer(doc.ActivePage().DesktopLayer());
            if (templateRange.Count() == 0) {
                stop = Stop::Silent;
                return;
            }
            // N×M positions are offsets from a point 5 to the left of the page's left edge, level
            // with the page top.
            originX = doc.ActivePage().LeftX() - 5;
            originY = doc.ActivePage().TopY();
            templateW = templateRange.SizeWidth();
            templateH = templateRange.SizeHeight();
            templateFile = doc.FullFileName();
            templateFolder = doc.FilePath();
        }
        if (!s.NoLayout && !s.TemplateSearch) {
            // With no layout, or in template search, placements stays empty and no copy is moved.
            if (mode == kModeNXM)
                placements = ComputeNXMLayout(R, templateW, templateH, WholeNumberOf(s.HNums), WholeNumberOf(s.VNums),
                                              float(NumberOf(s.Gap0)), float(NumberOf(s.Gap1)), pageSet, pageValues,
                                              docSet, docValues, s.OptionHV0);
            else if (pathMode)
                placements = ReadPathLayout(m.GridPath);
        }
        ctx.Doc = doc;
        // These are pointers to this Run's own members, so they stay valid for the whole run,
        // across document breaks too.
        ctx.Columns = &columns;
        ctx.TemplateRange = templateRange;
        ctx.NoLayout = s.NoLayout;
        ctx.Placements = &placements;

        if (s.LabelPro) {
            if (auto* label = qobject_cast<QLabel*>(s.LabelPro))
                label->setText(QStringLiteral("长按ALT可中途退出！"));
            s.LabelPro->show();
        }
        for (int i = 1; i <= R; ++i) {
            // ALT is tested once per record, before that record's copy is made.
            if (platform::IsAltDown()) {
                stop = Stop::Alt;
                return;
            }
            ShowProgress(s.Form, s.LabelPro, kProgressWidth, i, R);
            draw::ShapeRange copy;
            if (s.TemplateSearch) {
                if (!FindInstance(pool, copy)) {
                    stop = Stop::Early;
                    return;
                }
            } else {
                // Breaks apply only once the current page has collected a copy, so record 1 never
                // breaks. A layout shorter than the record count ends the run early: 40 placements
                // for 50 records stops before record 41.
                if (!placements.isEmpty() && pageCollection.Count() > 0) {
                    if (i > placements.size()) {
                        stop = Stop::Early;
                        return;
                    }
                    const int kind = placements[i - 1].BreakKind;
                    // BreakKind 2 starts a new document and 1 a new page; any other value keeps
                    // the current page.
                    if (kind == 2) {
                        if (!DocumentBreak(i))
                            return;
                    } else if (kind == 1) {
                        PageBreak();
                    }
                }
                // Only the elements flagged "1" are duplicated; the duplicates then move onto the
                // page's own layer.
                copy = copyRange.Duplicate();
                if (copy.Count() > 0)
                    copy.MoveToLayer(PageLayer());
                if (!placements.isEmpty() && i <= placements.size()) {
                    const CopyPlacement& p = placements[i - 1];
                    // Path positions are absolute, while N×M positions are offsets from originX
                    // and originY.
                    if (pathMode)
                        copy.SetPositionEx(9, p.X, p.Y);
                    else
                        copy.SetPositionEx(9, originX + p.X, originY + p.Y);
                }
            }
            if (ApplyActionRows(ctx, i, copy) == ActionOutcome::EndRun) {
                stop = Stop::Message;
                return;
            }
            if (copy.Count() > 0) {
                // Each finished copy becomes one group named by its record number, e.g.
                // QV_Group_7, and joins the page's collection.
                const draw::Shape g = copy.Group();
                g.SetName(QStringLiteral("QV_Group_") + QString::number(i));
                pageCollection.Add(g);
            }
            // RecordsDone counts records whose actions all ran, and the early-stop message reports
            // it.
            rep.RecordsDone = i;
        }
        // The last page.
        if (pageCollection.Count() > 0 && !s.NoLayout) {
            // Path mode groups the last page's copies, N×M mode also sizes that page to them, and
            // in-place mode leaves them as they are.
            if (pathMode) {
                pageCollection.Group();
            } else if (mode == kModeNXM) {
                CutPage();
            }
        }
        rep.Completed = true;
    }

    // The closing steps, whatever ended the run.
    void Close() {
        // The command group is ended through its document only while that document is still open.
        if (groupOpen && !doc.IsNull() && doc.IsAlive()) {
            EndDocCommandGroup(doc);
        } else if (groupOpen) {
            // The document the group belonged to was closed by a document break.
            platform::IgnoreErrors([] { CDRApp.SetOptimization(false); });
            platform::IgnoreErrors([] { CDRApp.SetEventsEnabled(true); });
        }
        if (s.LabelPro)
            s.LabelPro->hide();
        // A run that never started placing ends here with nothing more said; any message it needed
        // has already been shown.
        if (!rep.Started && stop != Stop::Message)
            return;
        if (!ctx.CodeFailures.isEmpty()) {
            QStringList records;
            // Failed records are listed in the order they failed, joined by "、", on every stop
            // that reaches this point.
            for (int r : ctx.CodeFailures)
                records << QString::number(r);
            Say(QStringLiteral("以下记录的二维码或条形码未能生成：") + records.join(QStringLiteral("、")));
        }
        // Message and Silent stops say nothing more. Early names the records done, e.g. 12/50.
        // None and Alt get the finish message.
        if (stop == Stop::Message || stop == Stop::Silent)
            return;
        if (stop == Stop::Early) {
            Say(QStringLiteral("可变数据排版中止：已完成") + QString::number(rep.RecordsDone) + u'/' +
                QString::number(R) + QStringLiteral("条记录"));
            return;
        }
        ShowInfoMessage(QStringLiteral("可变数据排版结束！"), 1);
    }

    bool ReadSheet(const QString& mode) {
        if (s.ExcelFileList.isEmpty()) {
            Say(QStringLiteral("请选择excel文件"));
            stop = Stop::Message;
            return false;
        }
        office::WorkbookPtr book;
        for (const office::WorkbookPtr& b : s.ExcelApp->Workbooks())
            if (b->Name() == s.ExcelFileList) {
                book = b;
                break;
            }
        if (!book) {
            Say(QStringLiteral("Excel文件未找到，请先打开！"));
            stop = Stop::Message;
            return false;
        }
        office::WorksheetPtr sheet;
        if (!s.ExcelSheetlist.isEmpty()) {
            for (const office::WorksheetPtr& w : book->Worksheets())
                if (w->Name() == s.ExcelSheetlist) {
                    sheet = w;
                    break;
                }
        }
        if (!sheet) {
            Say(QStringLiteral("请选择工作表Sheet"));
            stop = Stop::Message;
            return false;
        }
        // Relative picture paths in actions resolve against this workbook's folder.
        ctx.PictureFolder = book->Path();
        QString address = sheet->UsedRange()->Address();
        QString c1, c2, r1, r2;
        // The used range's address is split into its first and last column letters and row
        // numbers; a missing last row ends the read with no message.
        SplitRangeAddress(address, c1, c2, r1, r2);
        if (r2.isEmpty())
            return false;
        const int firstRow = r1.toInt(), lastRow = r2.toInt();
        // One record per used row: a used range of B3:E12 gives R = 10, with record 1 being row 3,
        // and reads columns B to E.
        R = lastRow - firstRow + 1;
        rep.Records = R;
        // No stop is set here, so after this message Close says nothing more.
        if (R < 1) {
            Say(QStringLiteral("请添加数据!"));
            return false;
        }
        const int firstCol = ColumnLetterToNum(c1), lastCol = ColumnLetterToNum(c2);
        // The c >= 1 test ends the loop at once when the first column letter gives no positive
        // number.
        for (int c = firstCol; c >= 1 && c <= lastCol; ++c) {
            const QString letter = ColumnNumToLetter(c);
            // One call per column, never one per cell.
            const office::CellRows rows = sheet->Range(firstRow, c, lastRow, c)->Values();
            QVector<QVariant> values;
            values.reserve(R);
            for (const auto& row : rows)
                values.push_back(row.empty() ? QVariant() : row.front());
            values.resize(R);
            // In N×M mode, the columns chosen for document and page breaks are also kept apart;
            // one column may serve both.
            if (mode == kModeNXM) {
                if (letter == s.ComboDoc) {
                    docValues = values;
                    docSet = true;
                }
                if (letter == s.ComboPage) {
                    pageValues = values;
                    pageSet = true;
                }
            }
            columns.insert(letter, std::move(values));
        }
        return true;
    }

    void ReadElementRows() {
        elements.clear();
        for (int r = 1; r < m.GridModl->Rows(); ++r)
            elements.push_back({m.GridModl->CellText(r, kID), m.GridModl->CellText(r, kName),
                                m.GridModl->CellText(r, kCopy)});
    }

    QList<QPair<QString, QString>> ActionRows() const {
        QList<QPair<QString, QString>> rows;
        for (int r = 1; r < m.GridAction->Rows(); ++r)
            rows.append({m.GridAction->CellText(r, kNames), m.GridAction->CellText(r, kAction)});
        return rows;
    }

    // Every element on the template document's active page, by StaticID, else by name.
    bool FindElements() {
        templateRange = draw::ShapeRange();
        copyRange = draw::ShapeRange();
        const draw::Shapes shapes = doc.ActivePage().Shapes();
        for (const Element& e : elements) {
            const draw::Shape shape = FindElementShape(shapes, e.ID, e.Name).Shape;
            // One missing element fails the whole template, and Body stops with no further
            // message.
            if (shape.IsNull()) {
                Say(QStringLiteral("模板不存在或部分元素丢失，请重新生成模板！"));
                return false;
            }
            templateRange.Add(shape);
            if (e.Copy())
                copyRange.Add(shape);
        }
        return true;
    }

    void Park() {
        if (templateRange.Count() == 0)
            return;
        // The template moves so its right edge sits at x = -10, then onto the desktop layer;
        // copies are duplicated from it there.
        templateRange.SetRightX(-10);
        templateRange.MoveToLayer(doc.ActivePage().DesktopLayer());
    }

    // Where a record's copy lives: the active page's active layer (its first own layer
    // when a master layer is active), never the desktop where the template is parked.
    draw::Layer PageLayer() const {
        const draw::Page page = doc.ActivePage();
        draw::Layer layer = page.ActiveLayer();
        // A null active layer, a special layer, or a layer from another page gives way to the
        // page's first layer.
        if (layer.IsNull() || layer.IsSpecialLayer() || layer.Page() != page)
            layer = page.Layers().Item(1);
        return layer;
    }

    void CutPage() {
        // Groups the page's copies, sizes the page to the group, and places the group at the
        // page's centre point.
        const draw::Shape g = pageCollection.Group();
        const draw::Page page = doc.ActivePage();
        page.SetSize(g.SizeWidth(), g.SizeHeight());
        g.SetPositionEx(9, page.CenterX(), page.CenterY());
    }

    void PageBreak() {
        CutPage();
        doc.AddPages(1).Activate();
        // The collection empties, so the new page's break tests wait until its first copy is
        // added.
        pageCollection.RemoveAll();
    }

    // False when the run ends here (a message was shown or the early end recorded).
    bool DocumentBreak(int i) {
        // The command group ends before the document is saved and closed; the reopened document
        // gets a new group below.
        EndCDRCommandGroup();
        groupOpen = false;
        const draw::Shape g = pageCollection.Group();
        g.AlignToPageCenter(15, 2);
        QString folder = templateFolder;
        if (folder.isEmpty())
            folder = EasyCopyTemplate::WorkFolder();
        if (!folder.endsWith(u'/'))
            folder += u'/';
        // The file is named by the previous record's document-column value. Record i has index i -
        // 1, so i - 2 is the record that ended the closed document; breaking at record 7 reads
        // record 6.
        const QString value = CellValueText(docValues.value(i - 2));
        if (!UsableNamePart(value)) {
            Say(QStringLiteral("文档列的值不能用作文件名：") + QuotedInMessage(value));
            stop = Stop::Message;
            return false;
        }
        const QString ext = QString::fromUtf16(draw::NativeExtension);
        const QString base = folder + value + u'-' + GetTimeString();
        QString path = base + ext;
        // An existing file gets a counter: base.ext first, then base-2.ext, base-3.ext and so on.
        for (int k = 2; QFileInfo::exists(path); ++k)
            path = base + u'-' + QString::number(k) + ext;
        try {
            doc.SaveAs(path, CDRApp.CreateStructSaveAsOptions());
        } catch (const AutomationError& e) {
            Say(QStringLiteral("文件保存失败：") + path + QStringLiteral("\r\n") + platform::UserText(e));
            stop = Stop::Message;
            return false;
        }
        rep.SavedFiles << path;
        doc.Close();
        if (templateFile.isEmpty()) {
            stop = Stop::Early;
            return false;
        }
        // The template file on disk does not hold the parking, because Body saved before Park and
        // SaveAs sent later changes to the new path. That is why the template is parked again
        // below.
        doc = CDRApp.OpenDocument(templateFile);
        m.ModlCDRDOC = doc;
        CDRActiveDoc = doc;
        platform::IgnoreErrors([&] { CDRDocHwnd = doc.ActiveWindow().Handle(); });
        if (!FindElements()) {
            stop = Stop::Message;
            return false;
        }
        // The candidates lived in the closed document: take them again from this one.
        ctx.Rows = PrepareActionRows(ActionRows(), doc.ActivePage());
        // Columns and Placements still point at this Run's members; only the document and the
        // template range change.
        ctx.Doc = doc;
        ctx.TemplateRange = templateRange;
        BeginCDRCommandGroup(QStringLiteral("EasyCopy"));
        groupOpen = true;
        Park();
        for (const PreparedActionRow& row : ctx.Rows)
            if (row.HasCandidates && row.Candidates.Count() > 0)
                row.Candidates.MoveToLayer(doc.ActivePage().DesktopLayer());
        pageCollection.RemoveAll();
        return true;
    }

    // Template search: the next instance of the template among the selected shapes.
    bool FindInstance(draw::ShapeRange& pool, draw::ShapeRange& copy) {
        const int E = int(elements.size());
        while (pool.Count() > 0) {
            // The next candidate in the order chosen by OptionHV0 is taken and removed from the
            // pool, so each shape is tried only once.
            const draw::Shape cand = GetFirstShapeInOrder(pool, s.OptionHV0 ? 1 : 0, 0);
            if (cand.IsNull())
                return false;
            if (const int k = pool.IndexOf(cand); k > 0)
                pool.Remove(k);
            if (!cand.IsSimpleShape()) {
                const draw::Shapes members = cand.Shapes();
                // A group with more members than the template has elements is no instance.
                if (members.Count() > E)
                    continue;
                draw::ShapeRange found;
                bool all = true;
                for (const Element& e : elements) {
                    // Every element must be found by its name among the group's members, and the
                    // first miss rejects the group.
                    const draw::Shape x = members.FindShape(e.Name, 0, 0, true);
                    if (x.IsNull()) {
                        all = false;
                        break;
                    }
                    found.Add(x);
                }
                if (!all)
                    continue;
                // A matching group is ungrouped, and its found shapes become the copy in element
                // order.
                cand.Ungroup();
                copy = found;
                return true;
            }
            // A plain shape counts only for a one-element template whose element has the same
            // name.
            if (E == 1 && cand.Name() == elements.front().Name) {
                copy = draw::ShapeRange();
                copy.Add(cand);
                return true;
            }
        }
        // An exhausted pool ends the search, and the run then stops early.
        return false;
    }

    EasyCopyTemplate& m;
    EasyCopyRunSettings& s;
    EasyCopyRunReport rep;
    Stop stop = Stop::None;
    bool groupOpen = false;

    draw::Document doc;
    QList<Element> elements;
    draw::ShapeRange templateRange, copyRange, pageCollection;
    ColumnTable columns;
    int R = 0;
    bool docSet = false, pageSet = false;
    QVector<QVariant> docValues, pageValues;
    QVector<CopyPlacement> placements;
    ActionContext ctx;
    double originX = 0, originY = 0, templateW = 0, templateH = 0;
    QString templateFile, templateFolder;
};

} // namespace

bool CheckActionRows(const FlexGrid* GridAction) {
    // No grid means there is nothing to check.
    if (!GridAction)
        return true;
    for (int r = 1; r < GridAction->Rows(); ++r) {
        // For each data row, the action is checked before the names; the message gives the row's
        // grid number, counting from 1.
        if (GridAction->CellText(r, kAction).isEmpty()) {
            Say(QStringLiteral("第") + QString::number(r) + QStringLiteral("行动作未设置,如无需设置动作，请删除该行！"));
            return false;
        }
        if (GridAction->CellText(r, kNames).isEmpty()) {
            Say(QStringLiteral("第") + QString::number(r) + QStringLiteral("行未绑定对象！"));
            return false;
        }
    }
    return true;
}

EasyCopyRunReport RunEasyCopySequence(EasyCopyTemplate& modl, EasyCopyRunSettings& settings) {
    // A fresh Run is built for each call, so no state carries from one run to the next.
    return Run(modl, settings).Go();
}

} // namespace qv::vardata
