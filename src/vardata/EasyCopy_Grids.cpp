// The element and action grids of the variable-data window: edits, clicks, the command
// labels "＋", "—", "↑", "↓", "○", and the action editor of the current action row.
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "common/B_CDRFucntions.h"
#include "common/B_StrFunctions.h"
#include "common/DoubleText.h"
#include "common/FlexGrid.h"
#include "common/clsBASE64.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Ui.h"
#include "vardata/ActionLineFields.h"
#include "vardata/EasyCopy.h"
#include "vardata/EasyCopyActionList.h"
#include "vardata/ElementShape.h"
#include "vardata/ModalDialogs.h"
#include "vardata/ModlInfoStr.h"

#include <QBuffer>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTableWidgetSelectionRange>

namespace qv::vardata {

namespace {

// Element columns run from 1 (preview, ID, name, copy flag, marked tick, thumbnail Base64, size);
// action columns run from 0 (number, bound element names, action text, sort key).
enum ElementCol { kPreview = 1, kID, kName, kCopy, kMarked, kBase64, kSize };
enum ActionCol { kOrder0 = 0, kNames = 1, kAction = 2, kSortKey = 3 };
// The shape type compared below to take the text path of the editor and of "○".
constexpr int kTextShape = 6;

const QColor kWhite(255, 255, 255);
const QColor kGrey(125, 125, 125);
const QColor kGreen(0, 255, 0);

// Zero-padded to at least three digits: 7 gives "007", 42 gives "042", and 1234 stays "1234", so
// keys of up to 999 rows sort as text in row order.
QString Order3(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The element rows of the grid's selected block (the current row alone when nothing is
// selected), header left out; false when there is none.
bool SelectedRows(const FlexGrid* grid, int& first, int& last) {
    FlexGrid::Block b;
    if (!grid->SelectedBlock(b))
        return false;
    // Clamped to the data rows: a block over rows 0..5 in a grid of 4 rows gives 1..3, and a block
    // on the heading alone gives 1..0, hence false.
    first = std::max(b.row1, 1);
    last = std::min(b.row2, grid->Rows() - 1);
    return first <= last;
}

void SelectRows(FlexGrid* grid, int first, int last) {
    // The current cell moves without changing the selection, then every column of rows first..last
    // is selected, so the moved block stays selected.
    grid->clearSelection();
    grid->setCurrentCell(first, 1, QItemSelectionModel::NoUpdate);
    grid->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, grid->Cols() - 1), true);
}

// The list without the entries equal to `name`.
QString WithoutName(const QString& list, const QString& name) {
    // Only whole entries go: "ab,b,ab" without "ab" gives "b".
    QStringList entries = list.split(u',');
    entries.removeAll(name);
    return entries.join(u',');
}

double CopyFlagValue(const QString& flag) {
    double v = 0;
    // Empty or unreadable text counts as 0.
    return TextToDouble(flag.trimmed(), v) ? v : 0.0;
}

} // namespace

// ---- Element grid ----

void EasyCopy::ApplyNoLayoutFlag() {
    const FlexGrid* g = Modl->GridModl;
    // NoLayout turns true at the first element row whose copy flag reads 0, whether unticked or
    // unreadable, and the loop stops there; with no element rows it stays false and the layout
    // frames show.
    NoLayout = false;
    for (int r = 1; r < g->Rows() && !NoLayout; ++r)
        NoLayout = CopyFlagValue(g->CellText(r, kCopy)) == 0;
    FrameDocPage->setVisible(!NoLayout);
    FrameNM->setVisible(!NoLayout);
    Modl->FramePath->setVisible(!NoLayout);
}

void EasyCopy::GridModl_CellChange(int row, int col) {
    FlexGrid* g = Modl->GridModl;
    // The heading row and rows outside the grid change nothing, not even the current entry.
    if (row < 1 || row >= g->Rows())
        return;
    if (col == kCopy) {
        const bool copy = g->CellChecked(row, kCopy);
        for (int c : {kCopy, kMarked, kBase64})
            g->SetCellBackColor(row, c, copy ? kWhite : kGrey);
        if (copy) {
            g->SetCellLocked(row, kMarked, false);
            g->SetCellLocked(row, kBase64, false);
            // The unlocked tick gets "0" so it never stays empty.
            if (g->CellText(row, kMarked).isEmpty())
                g->SetCellText(row, kMarked, QStringLiteral("0"));
            // The thumbnail comes back from the element's picture, so that a stored
            // template keeps it.
            const QString name = g->CellText(row, kName);
            // It stays kBlank unless the picture stored under the element's name both saves as JPG
            // and encodes; an element without a picture keeps kBlank.
            QString base64 = kBlank;
            if (g->HasImage(name)) {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                if (g->Image(name).save(&buffer, "JPG") && !clsBASE64().Encoding(bytes, base64))
                    base64 = kBlank;
            }
            g->SetCellText(row, kBase64, base64);
        } else {
            g->SetCellText(row, kMarked, QString());
            g->SetCellText(row, kBase64, QString());
            g->SetCellLocked(row, kMarked, true);
            g->SetCellLocked(row, kBase64, true);
        }
        ApplyNoLayoutFlag();
    } else if (col == kMarked && CurActionRow >= 1 && CurActionRow < Modl->GridAction->Rows()) {
        QStringList names;
        for (int r = 1; r < g->Rows(); ++r) {
            const bool ticked = g->CellChecked(r, kMarked);
            g->SetCellBackColor(r, kMarked, ticked ? kGreen : kWhite);
            if (ticked)
                names << g->CellText(r, kName);
        }
        if (!names.isEmpty())
            Modl->GridAction->SetCellText(CurActionRow, kNames, names.join(u','));
    }
    // Runs for every column of a data row, so each edit reaches the current entry.
    RefreshCurrentEntry();
}

void EasyCopy::GridModl_Click(int row) {
    FlexGrid* g = Modl->GridModl;
    if (row < 1 || row >= g->Rows())
        return;
    // Recorded before any check, so "○" can use the row even when its shape cannot be found.
    CurElementRow = row;
    const QString id = g->CellText(row, kID);
    const draw::Document doc = Modl->ModlCDRDOC;
    if (id.isEmpty() || doc.IsNull() || !doc.IsAlive())
        return;
    try {
        const ElementShapeFound found =
            FindElementShape(doc.ActivePage().Shapes(), id, g->CellText(row, kName));
        if (found.Shape.IsNull()) {
            ShowInfoMessage(QStringLiteral("模板元素丢失！"), 1);
            return;
        }
        // A shape found by ID is only selected; the grid and the entry change only when the name
        // stood in for a lost ID.
        if (!found.ByName) {
            found.Shape.CreateSelection();
            return;
        }
        ShowInfoMessage(QStringLiteral("原始模板元素丢失，已使用当前选中同名元素替代！"), 1);
        g->SetCellText(row, kID, QString::number(found.Shape.StaticID()));
        found.Shape.CreateSelection();
        RefreshCurrentEntry();
    } catch (const draw::HostError&) {
        // The host's failure ends the click without a word.
    }
}

void EasyCopy::GridModl_DblClick(int row, int col) {
    const FlexGrid* g = Modl->GridModl;
    // Only the preview column of a data row reacts, and only for an element that has both an ID
    // and a name.
    if (row < 1 || row >= g->Rows() || col != kPreview)
        return;
    const draw::Document doc = Modl->ModlCDRDOC;
    const QString name = g->CellText(row, kName);
    if (g->CellText(row, kID).isEmpty() || doc.IsNull() || !doc.IsAlive() || name.isEmpty())
        return;
    try {
        // The name is a text of the query: a quote in it is doubled, never part of the query.
        QString literal = name;
        // A name A'B becomes the query @com.name='A''B'.
        literal.replace(QStringLiteral("'"), QStringLiteral("''"));
        const QString query = QStringLiteral("@com.name='") + literal + u'\'';
        draw::ShapeRange found = doc.ActivePage().Shapes().FindShapes({.Recursive = true, .Query = query});
        // Shapes of both the active page and the master page are gathered, nested ones included,
        // and they replace the current selection.
        found.AddRange(doc.MasterPage().Shapes().FindShapes({.Recursive = true, .Query = query}));
        doc.ClearSelection();
        found.AddToSelection();
    } catch (const draw::HostError&) {
    }
}

// ---- Action grid ----

void EasyCopy::MarkElementsOf(int actionRow) {
    FlexGrid* g = Modl->GridModl;
    // Both the list and each name are wrapped in commas so only whole entries match: the list
    // "ab,c" becomes ",ab,c,", and an element "b" looks for ",b," and stays unmarked. Row 0, or
    // any row outside the grid, gives an empty list, which unmarks every element.
    const QString list = actionRow >= 1 && actionRow < Modl->GridAction->Rows()
                             ? u',' + Modl->GridAction->CellText(actionRow, kNames) + u','
                             : QString();
    for (int r = 1; r < g->Rows(); ++r) {
        const bool in = !list.isEmpty() && list.contains(u',' + g->CellText(r, kName) + u',');
        g->SetCellText(r, kMarked, in ? QStringLiteral("1") : QStringLiteral("0"));
        g->SetCellBackColor(r, kMarked, in ? kGreen : kWhite);
    }
}

void EasyCopy::GridAction_Click(int row) {
    if (row < 1 || row >= Modl->GridAction->Rows())
        return;
    // The current action row changes before its elements are marked, and the entry is refreshed
    // after.
    CurActionRow = row;
    MarkElementsOf(row);
    RefreshCurrentEntry();
}

void EasyCopy::GridAction_DblClick(int row) {
    if (row < 1 || row >= Modl->GridAction->Rows())
        return;
    CurActionRow = row;
    EditActionRow();
}

// The action text is split at its first comma into a type and the rest. Creation types set action
// type 0, a data type and a decoder that reads the rest; the position, size and angle types set
// action type 1 and decode the whole text. An unknown type decodes nothing and opens the editor in
// whatever state it has. After the dialog, the text is rebuilt from the editor and replaces the
// cell.
void EasyCopy::EditActionRow() {
    FlexGrid* actions = Modl->GridAction;
    if (CurActionRow < 1 || CurActionRow >= actions->Rows())
        return;
    const QString names = actions->CellText(CurActionRow, kNames);
    // A row with no bound elements opens no editor.
    if (names.isEmpty())
        return;
    MarkElementsOf(CurActionRow);
    EasyCopyActionList editor(this);
    try {
        editor.ModlCDRDOC = Modl->ModlCDRDOC;
        editor.ShpNameStr = names;
        editor.GridModl = Modl->GridModl;
        // The element's own shape: other shapes may carry its name.
        const draw::Shape s = editor.ElementShape();
        if (!s.IsNull() && s.Type() == kTextShape)
            editor.SetStory(s.Text().Story().Text());
        const QString action = actions->CellText(CurActionRow, kAction);
        QString type, rest;
        SplitStrByFirst(action, QStringLiteral(","), type, rest);
        bool decoded = true;
        // The decoder is a member function of the editor, called on it with the rest of the text;
        // its result decides whether the editor is shown.
        const auto creation = [&](int kind, auto decode) {
            editor.SetActionType(0);
            editor.SetDataType(kind);
            decoded = (editor.*decode)(rest);
        };
        if (type == QStringLiteral("可变文本"))
            creation(0, &EasyCopyActionList::DecodeStoryRange);
        else if (type == QStringLiteral("可变位图"))
            creation(1, &EasyCopyActionList::DecodeBitmap);
        else if (type == QStringLiteral("二维码"))
            creation(2, &EasyCopyActionList::DecodeQRCodeData);
        else if (type == QStringLiteral("条形码"))
            creation(2, &EasyCopyActionList::DecodeBarCodeData);
        else if (type == QStringLiteral("CDR对象"))
            creation(3, &EasyCopyActionList::DecodeCDRShapeStr);
        else if (type == QStringLiteral("改变位置") || type == QStringLiteral("改变尺寸") ||
                 type == QStringLiteral("改变角度")) {
            editor.SetActionType(1);
            decoded = editor.DecodeActionStr(action);
        }
        // A text its decoder cannot read stays as it is; the editor goes unshown.
        if (!decoded)
            return;

        // The editor takes the window's left edge and keeps its own vertical position.
        editor.move(geometry().left(), editor.y());
        {
            // The window comes back whatever the editor does.
            const auto again = qScopeGuard([this] { show(); });
            hide();
            ShowModal(editor);
        }

        QString text;
        // The encoder follows the editor's action and data types after the dialog, not the type
        // that was read before it.
        if (editor.ActionType() == 1) {
            text = editor.EncodeActionStr();
        } else {
            switch (editor.DataType()) {
            case 0: text = editor.EncodeStoryRange(); break;
            case 1: text = editor.EncodeBitmap(); break;
            // Data type 2 covers both the QR code and the bar code, which are read by separate
            // decoders above.
            case 2: text = editor.EncodeCodeData(); break;
            default: text = editor.EncodeCDRShapeStr(); break;
            }
        }
        actions->SetCellText(CurActionRow, kAction, text);
    } catch (const draw::HostError&) {
    }
    // Reached after a host failure too; the early returns above skip it, so an unread text leaves
    // the entry as it was.
    RefreshCurrentEntry();
}

void EasyCopy::RenumberOrderKeys(int first, int last) {
    FlexGrid* actions = Modl->GridAction;
    // Each sort key is rewritten from its row number within 1..Rows-1: after row 2 of rows 1..4 is
    // deleted, the rows now at 2 and 3 get "002" and "003".
    for (int r = std::max(first, 1); r <= last && r < actions->Rows(); ++r)
        actions->SetCellText(r, kSortKey, Order3(r));
}

// ---- "＋", "—", "↑", "↓" ----

void EasyCopy::AddElementToModl_Click(int index) {
    // Index 1 makes elements through CreateModlElements(false); any other index appends an empty
    // action row numbered by its row index, which becomes current with no element marked, since
    // none is bound yet.
    if (index == 1) {
        Modl->CreateModlElements(false);
    } else {
        FlexGrid* actions = Modl->GridAction;
        const int r = actions->Rows();
        actions->SetRows(r + 1);
        actions->SetCellText(r, kOrder0, QString::number(r));
        actions->SetCellText(r, kSortKey, Order3(r));
        CurActionRow = r;
        MarkElementsOf(0);
    }
    RefreshCurrentEntry();
    Modl->RefreshModlPreview();
}

void EasyCopy::DelRow_Click(int index) {
    FlexGrid* elements = Modl->GridModl;
    FlexGrid* actions = Modl->GridAction;
    if (index == 1) {
        int first = 0, last = 0;
        if (SelectedRows(elements, first, last)) {
            // Rows go from the bottom up so the indexes still to be visited do not shift; each
            // name is taken out of every action's list, and its picture is dropped before the row
            // goes.
            for (int r = last; r >= first; --r) {
                const QString name = elements->CellText(r, kName);
                for (int a = 1; a < actions->Rows(); ++a)
                    actions->SetCellText(a, kNames, WithoutName(actions->CellText(a, kNames), name));
                elements->RemoveImage(name);
                elements->RemoveItem(r);
            }
            // Any current row at or below the first removed one is dropped, since the rows below
            // shifted up.
            if (CurElementRow >= first)
                CurElementRow = 0;
            Modl->RefreshModlPreview();
        }
    } else {
        int first = 0, last = 0;
        if (SelectedRows(actions, first, last)) {
            // Bottom up for the same reason; afterwards only the sort keys are renumbered.
            for (int r = last; r >= first; --r)
                actions->RemoveItem(r);
            RenumberOrderKeys(1, actions->Rows() - 1);
            // The last remaining row becomes current; its own elements are marked, no
            // row is bound anew.
            CurActionRow = actions->Rows() - 1;
            // With no action row left, the current row is 0, which unmarks every element.
            MarkElementsOf(CurActionRow);
        }
    }
    RefreshCurrentEntry();
}

void EasyCopy::UpRow_Click() {
    FlexGrid* actions = Modl->GridAction;
    int first = 0, last = 0;
    // No block, or a block already at the top, stays put.
    if (!SelectedRows(actions, first, last) || first <= 1)
        return;
    // The row above the block moves below it: with rows 3..5 selected, row 2 goes to 5 and the
    // block becomes 2..4. The current row follows its content, so 2 becomes 5 and 4 becomes 3.
    actions->MoveRow(first - 1, last);
    if (CurActionRow == first - 1)
        CurActionRow = last;
    else if (CurActionRow >= first && CurActionRow <= last)
        --CurActionRow;
    RenumberOrderKeys(first - 1, last);
    SelectRows(actions, first - 1, last - 1);
    RefreshCurrentEntry();
}

void EasyCopy::DownRow_Click() {
    FlexGrid* actions = Modl->GridAction;
    int first = 0, last = 0;
    if (!SelectedRows(actions, first, last) || last >= actions->Rows() - 1)
        return;
    // This mirrors the up move: with rows 2..4 selected, row 5 goes to 2 and the block becomes
    // 3..5; a current row 5 becomes 2, and 3 becomes 4.
    actions->MoveRow(last + 1, first);
    if (CurActionRow == last + 1)
        CurActionRow = first;
    else if (CurActionRow >= first && CurActionRow <= last)
        ++CurActionRow;
    RenumberOrderKeys(first, last + 1);
    SelectRows(actions, first + 1, last + 1);
    RefreshCurrentEntry();
}

// ---- "○" ----

bool EasyCopy::TakeThumbnail(int row, const QString& name) {
    FlexGrid* g = Modl->GridModl;
    // The export works on the active document, so the template's document is made active first.
    CDRActiveDoc = Modl->ModlCDRDOC;
    // The file is named after the element when that name is a harmless file name, else after a
    // time string with "_e".
    QString file = ElementPictureName(name, GetTimeString() + QStringLiteral("_e"));
    SelectionThumbnail t = ExportSelectionThumbnailPicture(EasyCopyTemplate::WorkFolder(), file, 65);
    QString base64;
    // On a missing file or a failed encoding, nothing in the grid changes, and the caller writes
    // kBlank.
    if (t.Path.isEmpty() || !clsBASE64().Encoding(t.Bytes, base64))
        return false;
    // The picture is registered under the element's name, which the preview cell then refers to.
    g->AddImage(name, QPixmap::fromImage(std::move(t.Picture)));
    g->SetCellImage(row, kPreview, name);
    g->SetCellText(row, kBase64, base64);
    return true;
}

// "○" puts the first selected shape in place of the current element's shape, keeping the element's
// row and name.
void EasyCopy::RefreshRow_Click() {
    if (Modl->ModlCDRDOC.IsNull() || !Modl->ModlCDRDOC.IsAlive()) {
        if (!CheckAppRun(true))
            return;
        Modl->ModlCDRDOC = CDRActiveDoc;
    }
    const draw::Document doc = Modl->ModlCDRDOC;
    const draw::ShapeRange selection = doc.SelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(QStringLiteral("没有选中对象！"), platform::vbOKOnly);
        return;
    }
    // Called only so that the work folder exists.
    EasyCopyTemplate::WorkFolder();
    // The steps below share one undo group in the template's document.
    DocCommandGroup group(doc, QStringLiteral("替换模板元素"));
    FlexGrid* g = Modl->GridModl;
    if (CurElementRow < 1 || CurElementRow >= g->Rows()) {
        platform::ui().MsgBox(QStringLiteral("请先选中元素！"), platform::vbOKOnly);
        return;
    }
    try {
        const draw::Shape s = selection.FirstShape();
        const QString id = QString::number(s.StaticID());
        for (int r = 1; r < g->Rows(); ++r)
            if (g->CellText(r, kID) == id)
                return;
        // A shape of zero width or height changes nothing.
        if (s.SizeWidth() * s.SizeHeight() == 0)
            return;
        const int row = CurElementRow;
        const QString name = g->CellText(row, kName);
        // The new shape takes the element's name first, so lookups by name find it.
        s.SetName(name);
        QString preview;
        if (s.Type() == kTextShape) {
            const QString story = s.Text().Story().Text();
            if (story.isEmpty()) {
                // An empty text is no element: it goes, and the row stays as it was.
                s.Delete();
                return;
            }
            // A text shows its story as the preview; its old picture and thumbnail are dropped.
            preview = ElementPreviewText(story);
            g->RemoveImage(name);
            g->SetCellImage(row, kPreview, QString());
            g->SetCellText(row, kBase64, kBlank);
        } else {
            // The thumbnail is exported from the selection, so the shape is selected first.
            s.CreateSelection();
            if (!TakeThumbnail(row, name))
                g->SetCellText(row, kBase64, kBlank);
        }
        // Empty for a non-text shape, whose picture shows instead.
        g->SetCellText(row, kPreview, preview);
        g->SetCellText(row, kID, id);
        g->SetCellText(row, kName, name);
        // The copy flag is forced on and the row is styled as when ticked, so NoLayout is worked
        // out anew.
        g->SetCellText(row, kCopy, QStringLiteral("1"));
        g->SetCellText(row, kSize, ElementSizeCell(s.SizeWidth(), s.SizeHeight()));
        for (int c : {kCopy, kMarked, kBase64})
            g->SetCellBackColor(row, c, kWhite);
        g->SetCellLocked(row, kMarked, false);
        g->SetCellLocked(row, kBase64, false);
        ApplyNoLayoutFlag();
        RefreshCurrentEntry();
        Modl->RefreshModlPreview();
    } catch (const draw::HostError&) {
        // The host's failure ends the replacement; the undo group still closes.
    }
}

} // namespace qv::vardata
