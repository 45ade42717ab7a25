// The action editor's commands on the template document: the colour pick, the document
// objects of a "CDR对象" action, the reference pickers, and the property lines.
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "common/B_CDRFucntions.h"
#include "common/B_Picture_Base64.h"
#include "common/B_SortShapeRange.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "vardata/ActionLineFields.h"
#include "vardata/EasyCopyActionList.h"
#include "vardata/EasyCopyTemplate.h"
#include "vardata/ElementShape.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace qv::vardata {

namespace {

// The Type() value the pickers treat as text: such a reference is previewed by its story text
// rather than by an exported thumbnail.
constexpr int kTextShape = 6;
// Columns of GridModl read by ShowElementPreview: the element name is matched in kName, and
// kPreview holds the text shown when the grid has no image for that name.
enum ElementCol { kPreview = 1, kName = 3 };

// A message box with only an OK button; its result is ignored.
void Say(const QString& text) {
    platform::ui().MsgBox(text, platform::vbOKOnly);
}

// Shape kinds passed to FindShapes with Recursive set, so the colour pick also searches shapes
// nested inside the selection.
const QString kKindsQuery = QStringLiteral(
    "@type= 'text:paragraph'  or @type= 'text:artistic'  or @type= 'plugin:Table'   or @type= 'extrude'  or "
    "@type= 'extrude:bevel'  or @type= 'blend'  or @type= 'contour'   or @type= 'dropshadow'  or @type= "
    "'rectangle'  or @type= 'polygon'   or @type= 'ellipse'  or @type= 'curve'  or @type= 'perfectshape'  or "
    "@type= 'brush'   or @type= 'dimension'  or @type= 'connector'  or @type= 'symbol'  or @type= "
    "'effect:plugin:Bevel'");

// Scales to the picture label's current size with the aspect ratio kept, so the label should
// already have its final geometry.
void ShowPicture(QLabel* picture, QLabel* label, const QPixmap& pixmap) {
    picture->setPixmap(pixmap.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // A picture preview replaces a text preview of the same box.
    label->hide();
}

// Clears any earlier picture and shows the text label instead, the reverse of ShowPicture for the
// same pair.
void ShowText(QLabel* picture, QLabel* label, const QString& text) {
    picture->clear();
    label->setText(text);
    label->show();
}

// Fills an editor from field i of a parsed line; a shorter line leaves the editor's earlier
// contents as they were.
void SetField(QComboBox* box, const QStringList& f, int i) {
    if (i < f.size())
        box->setEditText(f[i]);
}
void SetField(QLineEdit* box, const QStringList& f, int i) {
    if (i < f.size())
        box->setText(f[i]);
}
// Field i as an integer after trimming; a missing field or non-integer text gives fallback.
// Example: " 7 " gives 7, "7a" gives fallback.
int NumberField(const QStringList& f, int i, int fallback) {
    bool ok = false;
    const int v = i < f.size() ? f[i].trimmed().toInt(&ok) : fallback;
    return ok ? v : fallback;
}

} // namespace

// ---- "取" ----

void EasyCopyActionList::CommandGetColor_Click() {
    // Nothing happens unless CheckAppRun(true) passes.
    if (!CheckAppRun(true))
        return;
    // Reads the selection of the active document, not of ModlCDRDOC as the other commands here do.
    const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
    if (selection.Count() == 0)
        return;
    // Takes the first found shape whose fill is one of the three handled types and skips the
    // others; if none qualifies, CodeColor keeps its text.
    for (const draw::Shape& s : selection.FindShapes({.Recursive = true, .Query = kKindsQuery}).items()) {
        const draw::Fill fill = s.Fill();
        QString colour;
        // Each handled fill type yields one colour: the uniform colour, the fountain's start
        // colour or the pattern's back colour.
        switch (fill.Type()) {
        case 1: colour = fill.UniformColor().ToString(); break;
        case 2: colour = fill.Fountain().StartColor().ToString(); break;
        case 9: colour = fill.Pattern().BackColor().ToString(); break;
        default: continue;
        }
        CodeColor->setText(colour);
        return;
    }
}

// A null shape when the template document is gone, or when ShpNameStr is empty or lists several
// names (contains a comma), so callers must check IsNull. Otherwise the shape is looked up on the
// active page by the grid's id for that name.
draw::Shape EasyCopyActionList::ElementShape() const {
    if (ModlCDRDOC.IsNull() || !ModlCDRDOC.IsAlive() || ShpNameStr.isEmpty() || ShpNameStr.contains(u','))
        return {};
    return FindElementShape(ModlCDRDOC.ActivePage().Shapes(), ElementIdOf(GridModl, ShpNameStr), ShpNameStr).Shape;
}

// ---- "圈定所选CDR对象可变数据" ----

void EasyCopyActionList::CommandApplytoShape_Click() {
    // Records the template selection, minus the action's own element, as candidates: a thumbnail
    // goes to PicCDRShape and CDRShapePicBase64, and the StaticIDs go comma-joined to ShpRngIDStr.
    if (ModlCDRDOC.IsNull())
        return;
    // Works on Clone() of the selection because the loop below removes every entry from this
    // range.
    draw::ShapeRange candidates = ModlCDRDOC.SelectionRange().Clone();
    if (candidates.Count() == 0)
        return;
    // The element the action belongs to is never one of its own candidates.
    const draw::Shape element = ElementShape();
    if (!element.IsNull() && candidates.Contains(element))
        candidates.Remove(candidates.IndexOf(element));
    if (candidates.Count() == 0) {
        Say(QStringLiteral("未选定CDR对象作为可变数据!"));
        return;
    }
    // CDRActiveDoc is set to the template document before the export, as PickReference also does.
    CDRActiveDoc = ModlCDRDOC;
    QString name = GetTimeString();
    // The thumbnail is of the current selection, which still holds the element if it was selected;
    // only the id list leaves it out. An empty path clears both the picture and the Base64 text.
    const QString path = ExportSelectionThumbnail(EasyCopyTemplate::WorkFolder(), name, 80);
    PicCDRShape->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
    CDRShapePicBase64 = path.isEmpty() ? QString() : PictureFileToBase64(path);
    QStringList ids;
    // Repeatedly takes the first shape by GetFirstShapeInOrder(candidates, 1, 0) and removes it,
    // so the ids follow that order; a null result stops the loop and leaves the remaining shapes
    // out.
    while (candidates.Count() > 0) {
        const draw::Shape first = GetFirstShapeInOrder(candidates, 1, 0);
        if (first.IsNull())
            break;
        ids << QString::number(first.StaticID());
        candidates.Remove(candidates.IndexOf(first));
    }
    // Example: shapes with StaticIDs 12, 5 and 30, taken in that order, give "12,5,30".
    ShpRngIDStr->setText(ids.join(u','));
    Say(QStringLiteral("成功按当前顺序圈定CDR对象作为可变数据!"));
}

// ---- Reference pickers ----

std::optional<QString> EasyCopyActionList::PickReference(QLabel* picture, QLabel* label) {
    // Shows a preview of the first selected template shape in picture and label and returns its
    // name; nullopt when there is no document or no selection, the latter with a message.
    const QString folder = EasyCopyTemplate::WorkFolder();
    if (ModlCDRDOC.IsNull())
        return std::nullopt;
    const draw::ShapeRange selection = ModlCDRDOC.SelectionRange();
    if (selection.Count() == 0) {
        Say(QStringLiteral("请先选中参考对象"));
        return std::nullopt;
    }
    const draw::Shape first = selection.FirstShape();
    // The name is read before the preview, which changes the selection through CreateSelection.
    const QString name = first.Name();
    platform::IgnoreErrors([&] {
        if (first.Type() == kTextShape) {
            ShowText(picture, label, ReferenceLabelText(first.Text().Story().Text()));
            return;
        }
        // Selects this shape alone so the thumbnail below covers only it.
        first.CreateSelection();
        CDRActiveDoc = ModlCDRDOC;
        QString file = GetTimeString();
        const QString path = ExportSelectionThumbnail(folder, file, 65);
        // A failed export leaves the earlier preview in place.
        if (!path.isEmpty())
            ShowPicture(picture, label, QPixmap(path));
    });
    return name;
}

void EasyCopyActionList::CommandAssignRefShape_Click() {
    // Stores the picked name as the position line's reference.
    if (const auto name = PickReference(Picture1, LabelRefPos))
        RefStaticID->setText(*name);
}

void EasyCopyActionList::CommandSizeRef_Click(int index) {
    // Index 0 fills reference A's box and preview; any other index fills B's.
    QLineEdit* box = index == 0 ? RefSizeShpA : RefSizeShpB;
    QLabel* picture = index == 0 ? PicSizeRefA : PicSizeRefB;
    QLabel* label = index == 0 ? LabelSizeRefA : LabelSizeRefB;
    if (const auto name = PickReference(picture, label))
        box->setText(*name);
}

void EasyCopyActionList::ShowElementPreview(const QString& name, QLabel* picture, QLabel* label) {
    // Shows the grid image of the first row from 1 whose name column equals name, or that row's
    // preview text when it has no image; an empty name or no match leaves the preview as it was.
    if (!GridModl || name.isEmpty())
        return;
    for (int r = 1; r < GridModl->Rows(); ++r) {
        if (GridModl->CellText(r, kName) != name)
            continue;
        if (GridModl->HasImage(name))
            ShowPicture(picture, label, GridModl->Image(name));
        else
            ShowText(picture, label, GridModl->CellText(r, kPreview));
        return;
    }
}

// ---- Property lines ----

SizeLineChoices EasyCopyActionList::SizeChoices() const {
    // Copies the size widgets into SizeLineChoices for MakeSizeLine: mode buttons at 0..3, and the
    // three nine-point groups at 1..9, so index 0 of those groups is never read.
    SizeLineChoices s;
    for (int i = 0; i < 4; ++i)
        s.OptionSetSizeMode[i] = OptionSetSizeMode[i]->isChecked();
    for (int p = 1; p <= 9; ++p) {
        s.SizeChgRefPoint[p] = SizeChgRefPoint[p]->isChecked();
        s.SizeRefA[p] = SizeRefA[p]->isChecked();
        s.SizeRefB[p] = SizeRefB[p]->isChecked();
    }
    s.TWidth = TWidth->currentText();
    s.THeight = THeight->currentText();
    s.RefSizeShpA = RefSizeShpA->text();
    s.RefSizeShpB = RefSizeShpB->text();
    s.SizeGap = SizeGap->text();
    return s;
}

PositionLineChoices EasyCopyActionList::PositionChoices() const {
    // Copies the position widgets the same way: both point groups at 1..9 and the two value-mode
    // buttons at 0..1.
    PositionLineChoices p;
    p.RefStaticID = RefStaticID->text();
    for (int i = 1; i <= 9; ++i) {
        p.PosChgRefPoint[i] = PosChgRefPoint[i]->isChecked();
        p.PosChgDesPoint[i] = PosChgDesPoint[i]->isChecked();
    }
    for (int i = 0; i < 2; ++i)
        p.OptionSetPositionValue[i] = OptionSetPositionValue[i]->isChecked();
    p.SpaceX = SpaceX->currentText();
    p.SpaceY = SpaceY->currentText();
    return p;
}

void EasyCopyActionList::CommandAddAction_Click() {
    QString line;
    // Property type 0 builds a size line, 1 a position line and any other value an angle line.
    switch (PropertyType()) {
    case 0: line = MakeSizeLine(SizeChoices()); break;
    case 1: line = MakePositionLine(PositionChoices()); break;
    default: line = MakeAngleLine(ComboAngle->currentText()); break;
    }
    ActionEditorChoices c;
    // The existing lines (column 1 of rows from 1) go to AddPropertyLine, and the new line is
    // appended only when it accepts it.
    for (int r = 1; r < Grid1->Rows(); ++r)
        c.Grid1 << Grid1->CellText(r, 1);
    if (!AddPropertyLine(c, line))
        return;
    // The old row count is the index of the new last row.
    const int r = Grid1->Rows();
    Grid1->SetRows(r + 1);
    Grid1->SetCellText(r, 1, line);
}

void EasyCopyActionList::CommandDel_Click() {
    const QList<int> rows = SelectedDataRows(Grid1);
    // Walks the list from its end so that, for rows listed in ascending order, each removal leaves
    // the indices still to be removed unchanged.
    for (auto r = rows.crbegin(); r != rows.crend(); ++r)
        Grid1->RemoveItem(*r);
}

void EasyCopyActionList::Grid1_Click(int row) {
    // Rows outside 1..Rows()-1 are ignored.
    if (row >= 1 && row < Grid1->Rows())
        ShowPropertyLine(Grid1->CellText(row, 1));
}

void EasyCopyActionList::ShowPropertyLine(const QString& line) {
    // A line with fewer fields than its type has puts back the fields it holds.
    const QStringList f = ActionLineFields(line);
    // f.value(0) is empty for an empty list, so a blank line matches no type and the editor stays
    // as it was.
    const QString type = f.value(0);
    if (type == QStringLiteral("改变尺寸")) {
        SetPropertyType(0);
        // A missing or out-of-range mode leaves the buttons and frames unchanged; modes 0 and 1
        // show the size-data frame, mode 3 the two-shape frame, and mode 2 hides both.
        const int mode = NumberField(f, 1, -1);
        if (mode >= 0 && mode <= 3) {
            OptionSetSizeMode[mode]->setChecked(true);
            FrameSizeData->setVisible(mode <= 1);
            FrameTwoShape->setVisible(mode == 3);
        }
        ChoosePoint(SizeChgRefPoint, NumberField(f, 2, 0));
        SetField(TWidth, f, 3);
        SetField(THeight, f, 4);
        SetField(RefSizeShpA, f, 5);
        ChoosePoint(SizeRefA, NumberField(f, 6, 0));
        SetField(RefSizeShpB, f, 7);
        ChoosePoint(SizeRefB, NumberField(f, 8, 0));
        SetField(SizeGap, f, 9);
        // Fields 5 and 7 hold the element names of references A and B, previewed through GridModl.
        ShowElementPreview(f.value(5), PicSizeRefA, LabelSizeRefA);
        ShowElementPreview(f.value(7), PicSizeRefB, LabelSizeRefB);
    } else if (type == QStringLiteral("改变位置")) {
        SetPropertyType(1);
        SetField(RefStaticID, f, 1);
        ChoosePoint(PosChgRefPoint, NumberField(f, 2, 0));
        ChoosePoint(PosChgDesPoint, NumberField(f, 3, 0));
        const int mode = NumberField(f, 4, -1);
        // Only value modes 0 and 1 are checked; any other value leaves the buttons as they were.
        if (mode == 0 || mode == 1)
            OptionSetPositionValue[mode]->setChecked(true);
        SetField(SpaceX, f, 5);
        SetField(SpaceY, f, 6);
        ShowElementPreview(f.value(1), Picture1, LabelRefPos);
    } else if (type == QStringLiteral("改变角度")) {
        SetPropertyType(2);
        SetField(ComboAngle, f, 1);
    }
}

} // namespace qv::vardata
