/*
 * Turns a drawing selection into a template that can be edited and saved. Each selected shape
 * becomes a row of GridModl with a thumbnail, and GridAction holds action rows that name elements.
 * Every loaded template is a row of GridMultiModl whose info string sits in ModlInfoList at the
 * row minus one. CurModlRow and CurModlSN mark the entry being edited, and StoreCurrentEntry
 * rebuilds that entry from the grids with BuildModlInfoStr after each edit.
 * SaveModlInfoStrToCDRDOC writes the string into a document property, and RemapModlInfoStr matches
 * a stored string to a document's shapes by rewriting its static IDs.
 */
#include "vardata/EasyCopyTemplate.h"

#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shape.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "common/B_CDRFucntions.h"
#include "common/B_Picture_Base64.h"
#include "common/B_StrFunctions.h"
#include "common/clsBASE64.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/core/FailureText.h"
#include "platform/core/ProgramFolder.h"
#include "platform/Ui.h"
#include "vardata/KnownNames.h"
#include "vardata/ModlInfoStr.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>


namespace qv::vardata {

namespace {

// Column 0 has no heading and no data. The seven columns from kPreview to kSize are contiguous and
// in the element row's field order, and both BuildModlInfoStr and AppendElementRows depend on that
// order.
enum ElementCol { kPreview = 1, kID, kName, kCopy, kMarked, kBase64, kSize };
// Only kNames and kAction go into the info string. kOrder0 and kSortKey are rebuilt from the row
// number each time ParseActionInfoStr runs.
enum ActionCol { kOrder0 = 0, kNames = 1, kAction = 2, kSortKey = 3 };

// CreateModlElements treats a shape whose Type() has this value as text. Its story becomes the
// preview text, and no picture is exported for it.
constexpr int kTextShape = 6;

// Pads to at least three digits, so 7 gives "007" and 12 gives "012". A number of 1000 or more
// keeps all its digits, so text order matches number order only up to 999.
QString Order3(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// A thumbnail of the selection: its file, its Base64 text for the template string (from
// the bytes written) and its picture for the grids (as drawn, not decoded again).
struct Thumbnail {
    QString Path;
    QString Base64;
    QPixmap Picture;
};

// If the export gives no path or the Base64 encoding fails, Path and Picture stay empty. Callers
// therefore test Path before keeping the file and test Base64 before storing the text.
Thumbnail ExportThumbnail(const QString& folder, QString& name, float size) {
    SelectionThumbnail exported = ExportSelectionThumbnailPicture(folder, name, size);
    Thumbnail out;
    if (exported.Path.isEmpty() || !clsBASE64().Encoding(exported.Bytes, out.Base64))
        return out;
    out.Path = exported.Path;
    out.Picture = QPixmap::fromImage(std::move(exported.Picture));
    return out;
}

} // namespace

// Keeps name only if it works as a single file name in the work folder. For example, "logo" stays,
// while "a/b", ".x", a name longer than 120 characters, or one with a control character or any of
// : * ? " < > | gives fallback instead.
QString ElementPictureName(const QString& name, const QString& fallback) {
    if (name.isEmpty() || name.size() > 120 || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QStringLiteral("..")) || name.startsWith(u'.'))
        return fallback;
    for (QChar ch : name)
        if (ch.unicode() < 0x20 || ch == u':' || ch == u'*' || ch == u'?' || ch == u'"' || ch == u'<' ||
            ch == u'>' || ch == u'|')
            return fallback;
    return name;
}

EasyCopyTemplate::EasyCopyTemplate(QWidget* host) {
    SetupGrids(host);
    SetupPathGrid(host);
}

// The grids and the preview label are children of their frames, so deleting the three frames also
// deletes them.
EasyCopyTemplate::~EasyCopyTemplate() {
    // Without a host the widgets are ours.
    if (Frame1 && !Frame1->parent())
        delete Frame1;
    if (EasycopyFrame && !EasycopyFrame->parent())
        delete EasycopyFrame;
    if (FramePath && !FramePath->parent())
        delete FramePath;
}

// Creates the folder on every call if it is missing. The result of mkpath is not checked.
QString EasyCopyTemplate::WorkFolder() {
    const QString folder = platform::ProgramFolder() + u'/' + QString::fromUtf16(platform::WorkFolder::EasyCopy);
    QDir().mkpath(folder);
    return folder;
}

void EasyCopyTemplate::SetupGrids(QWidget* host) {
    EasycopyFrame = new QWidget(host);
    auto* editLayout = new QVBoxLayout(EasycopyFrame);
    ModlPic = new QLabel(EasycopyFrame);
    GridModl = new FlexGrid(EasycopyFrame);
    GridAction = new FlexGrid(EasycopyFrame);
    editLayout->addWidget(ModlPic);
    editLayout->addWidget(GridModl);
    editLayout->addWidget(GridAction);

    // Row 0 is the heading row. Element rows start at 1 in every loop over this grid.
    GridModl->SetCols(8);
    GridModl->SetRows(1);
    const char16_t* modlHeads[8] = {u"", u"预览", u"ID", u"名称", u"复制", u"选中", u"Base64", u"宽高"};
    for (int c = 0; c < 8; ++c)
        GridModl->SetCellText(0, c, QString::fromUtf16(modlHeads[c]));
    // ID, name, Base64 and size are hidden at width 0, but they still hold the data that
    // BuildModlInfoStr reads back.
    for (int c : {kID, kName, kBase64, kSize})
        GridModl->SetColWidth(c, 0);
    GridModl->SetColumnKind(kCopy, FlexGrid::CellKind::CheckBox);
    GridModl->SetColumnKind(kMarked, FlexGrid::CellKind::CheckBox);
    GridModl->SetColWidth(kCopy, 30);
    GridModl->SetColWidth(kMarked, 30);
    // The preview cell holds text or a picture made by the code, so the user cannot edit it.
    GridModl->SetColumnLocked(kPreview, true);

    GridAction->SetCols(4);
    GridAction->SetRows(1);
    const char16_t* actionHeads[4] = {u"序号", u"名称", u"动作", u"排序"};
    for (int c = 0; c < 4; ++c)
        GridAction->SetCellText(0, c, QString::fromUtf16(actionHeads[c]));
    GridAction->SetColWidth(kNames, 0);
    GridAction->SetColWidth(kAction, 120);
    GridAction->SetColWidth(kSortKey, 0);
    GridAction->setWordWrap(true);

    // Frame1 lists the loaded templates. Hidden column 1 holds each entry's SN, which
    // SwitchToTemplate and RefreshModlPreview look up, and column 2 shows its preview picture.
    Frame1 = new QWidget(host);
    Frame1->setWindowTitle(QStringLiteral("当前文档中已选模板"));
    auto* listLayout = new QVBoxLayout(Frame1);
    GridMultiModl = new FlexGrid(Frame1);
    listLayout->addWidget(GridMultiModl);
    GridMultiModl->SetCols(3);
    GridMultiModl->SetRows(1);
    GridMultiModl->SetColWidth(1, 0);
    GridMultiModl->SetColWidth(2, 100);
    Frame1->hide();

    // The user's edits (copy flags, marks, action texts) reach the current entry; the
    // grid raises nothing while code fills it.
    connect(GridModl, &FlexGrid::CellChange, this, [this](int, int) { StoreCurrentEntry(); });
    connect(GridAction, &FlexGrid::CellChange, this, [this](int, int) { StoreCurrentEntry(); });
    // The clicked row number is also the entry's position plus one in ModlInfoList.
    connect(GridMultiModl, &FlexGrid::cellDoubleClicked, this, [this](int row, int) { SwitchToTemplate(row); });
}

// Does nothing while CurModlRow is 0 or outside the list, for example before any template is
// chosen, so edits made then are not kept.
void EasyCopyTemplate::StoreCurrentEntry() {
    if (CurModlRow >= 1 && CurModlRow <= ModlInfoList.size())
        ModlInfoList[CurModlRow - 1] = BuildModlInfoStr();
}

void EasyCopyTemplate::ShowModlPic(const QString& path) {
    // An empty path clears the label instead of trying to load a file.
    ShowModlPic(path, path.isEmpty() ? QPixmap() : QPixmap(path));
}

void EasyCopyTemplate::ShowModlPic(const QString& path, const QPixmap& picture) {
    m_modlPicPath = path;
    ModlPic->setPixmap(picture);
}

int EasyCopyTemplate::AddLoadedTemplate(const QString& sn, const QString& previewPath, const QString& info) {
    return AddLoadedTemplate(sn, previewPath.isEmpty() ? QPixmap() : QPixmap(previewPath), info);
}

int EasyCopyTemplate::AddLoadedTemplate(const QString& sn, const QPixmap& preview, const QString& info) {
    // The grid row and the ModlInfoList entry are appended together, so row r always pairs with
    // entry r-1. The first template gets row 1, because row 0 is the heading.
    const int row = GridMultiModl->Rows();
    GridMultiModl->SetRows(row + 1);
    GridMultiModl->SetCellText(row, 1, sn);
    GridMultiModl->SetRowHeight(row, 100);
    if (!preview.isNull()) {
        GridMultiModl->AddImage(sn, preview);
        GridMultiModl->SetCellImage(row, 2, sn);
    }
    ModlInfoList << info;
    return row;
}

QString EasyCopyTemplate::BuildModlInfoStr() const {
    // Each element row becomes its seven cells from kPreview to kSize. Each action row keeps only
    // its element list and its action, and the order number and sort key are dropped.
    QStringList elements, actions;
    elements.reserve(GridModl->Rows());
    for (int r = 1; r < GridModl->Rows(); ++r) {
        QStringList cells;
        cells.reserve(kSize - kPreview + 1);
        for (int c = kPreview; c <= kSize; ++c)
            cells << GridModl->CellText(r, c);
        elements << JoinModlCells(cells);
    }
    for (int r = 1; r < GridAction->Rows(); ++r)
        actions << JoinActionRow({GridAction->CellText(r, kNames), GridAction->CellText(r, kAction)});
    return JoinModlInfoStr(CurModlSN, ModlPicBase64, elements, actions);
}

// The grid grows once, and the new rows follow the existing ones. Each picture is keyed by the
// element name, and CreateModlElements makes those names distinct.
void EasyCopyTemplate::AppendElementRows(const QList<QPair<ModlElementRow, QPixmap>>& made) {
    if (made.isEmpty())
        return;
    GridModl->setUpdatesEnabled(false);
    const int first = GridModl->Rows();
    GridModl->SetRows(first + int(made.size()));
    for (int i = 0; i < made.size(); ++i) {
        const auto& [row, picture] = made[i];
        const int r = first + i;
        const QString cells[7] = {row.Preview, row.StaticID, row.Name, row.Copy, row.Marked, row.Base64, row.Size};
        for (int c = 0; c < 7; ++c)
            GridModl->SetCellText(r, kPreview + c, cells[c]);
        GridModl->SetCellLocked(r, kPreview, true);
        if (!picture.isNull()) {
            GridModl->AddImage(row.Name, picture);
            GridModl->SetCellImage(r, kPreview, row.Name);
        }
    }
    GridModl->setUpdatesEnabled(true);
}

void EasyCopyTemplate::ParseModlInfoStr(const QString& elementSection) {
    // The old rows' pictures are removed by name before the rows are replaced. BeginLoad keeps the
    // fill from raising CellChange, which would otherwise store a half-built entry.
    GridModl->BeginLoad();
    GridModl->setUpdatesEnabled(false);
    for (int r = 1; r < GridModl->Rows(); ++r)
        GridModl->RemoveImage(GridModl->CellText(r, kName));
    const QStringList texts = SectionRows(elementSection);
    // The rows are made at once; growing the grid row by row costs far more than the cells.
    GridModl->SetRows(1);
    GridModl->SetRows(1 + int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        // The row's fields go to the cells from the preview column in their order (the
        // element row's layout); fields past the last column are not the grid's.
        const QStringList cells = SplitModlCells(texts[i]);
        const int r = i + 1;
        GridModl->SetRowTexts(r, kPreview, cells);
        GridModl->SetCellLocked(r, kPreview, true);
        const QString name = cells.value(kName - kPreview);
        const QString base64 = cells.value(kBase64 - kPreview);
        // An empty or all-whitespace Base64 cell gets no picture, because std::all_of is true on
        // an empty range.
        if (!std::all_of(base64.cbegin(), base64.cend(), [](QChar ch) { return ch.isSpace(); })) {
            QString folder = WorkFolder();
            // An unusable element name gives an empty file name, which leaves the choice of file
            // name to Base64ToPictureFile. If no file is written, the row stays without a picture.
            const QString path = Base64ToPictureFile(base64, folder, ElementPictureName(name, QString()));
            if (!path.isEmpty()) {
                m_files << path;
                GridModl->AddImage(name, QPixmap(path));
                GridModl->SetCellImage(r, kPreview, name);
            }
        }
    }
    GridModl->setUpdatesEnabled(true);
    GridModl->EndLoad();
}

void EasyCopyTemplate::ParseActionInfoStr(const QString& actionSection) {
    GridAction->BeginLoad();
    GridAction->setUpdatesEnabled(false);
    const QStringList texts = SectionRows(actionSection);
    GridAction->SetRows(1);
    GridAction->SetRows(1 + int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        const ModlActionRow row = SplitActionRow(texts[i]);
        const int r = i + 1;
        // The numbering is rebuilt, so the third row gets "3" and the sort key "003", whatever
        // order it had before.
        GridAction->SetCellText(r, kOrder0, QString::number(r));
        GridAction->SetCellText(r, kNames, row.Names);
        GridAction->SetCellText(r, kAction, row.Action);
        GridAction->SetCellText(r, kSortKey, Order3(r));
    }
    // The action column wraps words, so row heights are fitted after all the texts are in.
    GridAction->FitRowHeights();
    GridAction->setUpdatesEnabled(true);
    GridAction->EndLoad();
}

void EasyCopyTemplate::SetActionRows(const QList<QPair<QString, QString>>& rows) {
    QStringList texts;
    for (const auto& [names, action] : rows)
        texts << JoinActionRow({names, action});
    // The rows go through the same joined string form as a loaded template and are then stored in
    // the current entry.
    ParseActionInfoStr(texts.join(kNul));
    StoreCurrentEntry();
}

// A clean document passes. A dirty document that was never saved is refused with a message. A
// dirty saved document asks whether to save, and it passes whatever the answer is.
bool EasyCopyTemplate::CheckSaved(const draw::Document& doc) {
    if (!doc.Dirty())
        return true;
    if (doc.FullFileName().isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("请先保存CDR文档！"));
        return false;
    }
    if (platform::ui().MsgBox(QStringLiteral("是否保存当前文档？"), platform::vbYesNo) == platform::vbYes)
        doc.Save();
    return true;
}

void EasyCopyTemplate::CreateModlElements(bool NewModl) {
    // A new template, or a template document that was closed, takes the active document.
    if (NewModl || ModlCDRDOC.IsNull() || !ModlCDRDOC.IsAlive()) {
        if (!CheckAppRun(true))
            return;
        ModlCDRDOC = CDRActiveDoc;
    }
    const draw::ShapeRange selection = ModlCDRDOC.SelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(QStringLiteral("没有选中对象！"));
        return;
    }
    try {
        if (!CheckSaved(ModlCDRDOC))
            return;
    } catch (const draw::HostError& e) {
        platform::ui().MsgBox(platform::UserText(e));
        return;
    }
    const QString folder = WorkFolder();
    // The thumbnails are exported from the active document's selection.
    CDRActiveDoc = ModlCDRDOC;
    // The group stays open to the end of the method. Shapes renamed or deleted below belong to it,
    // and the closing comment in the catch relies on it closing even when the host fails.
    DocCommandGroup group(ModlCDRDOC, QStringLiteral("生成模板元素"));
    GridModl->BeginLoad();
    // The rows go into the grid at once after the loop, also when the host fails midway.
    QList<QPair<ModlElementRow, QPixmap>> made;
    try {
        const QString t = GetTimeString();
        QString previewName = t + u'0';
        const Thumbnail previewPicture = ExportThumbnail(folder, previewName, 80);
        const QString& preview = previewPicture.Path;
        if (!preview.isEmpty())
            m_files << preview;
        ShowModlPic(preview, previewPicture.Picture);
        ModlPicBase64 = previewPicture.Base64;
        CDRPath = ModlCDRDOC.FullFileName();

        QSet<QString> knownIDs;
        KnownNames knownNames;
        int nextRow = 1;
        // A new template gets a fresh SN and a list row with an empty info string, and its element
        // grid is emptied. StoreCurrentEntry fills that string at the end.
        if (NewModl) {
            CurModlSN = NewModlSN();
            CurModlRow = AddLoadedTemplate(CurModlSN, previewPicture.Picture, QString());
            for (int r = 1; r < GridModl->Rows(); ++r)
                GridModl->RemoveImage(GridModl->CellText(r, kName));
            GridModl->SetRows(1);
        } else {
            if (CurModlSN.isEmpty())
                CurModlSN = NewModlSN();
            // Otherwise new shapes are appended. Shapes whose static ID is already listed are
            // skipped, and existing names count as taken.
            for (int r = 1; r < GridModl->Rows(); ++r) {
                knownIDs.insert(GridModl->CellText(r, kID));
                knownNames.Add(GridModl->CellText(r, kName));
            }
            // Generated names continue the row numbering. With three elements Rows() is 4, so the
            // next generated name is the time string followed by "4".
            nextRow = GridModl->Rows();
        }

        for (const draw::Shape& shape : selection.items()) {
            const QString id = QString::number(shape.StaticID());
            // A shape with zero width or zero height gets no row.
            if (knownIDs.contains(id) || shape.SizeWidth() * shape.SizeHeight() == 0)
                continue;
            QString name = shape.Name();
            // A "," would break the element lists of the action rows.
            if (name.isEmpty() || name.contains(u',') || knownNames.Occurs(name))
                name = t + QString::number(nextRow);
            knownNames.Add(name);
            knownIDs.insert(id);
            // The shape is renamed in the document so that RefreshModlInfoStr can later find it by
            // this name.
            shape.SetName(name);

            ModlElementRow row;
            row.StaticID = id;
            row.Name = name;
            Thumbnail thumbnail;
            if (shape.Type() == kTextShape) {
                const QString story = shape.Text().Story().Text();
                // A text shape with an empty story is deleted from the document and gets no row.
                if (story.isEmpty()) {
                    shape.Delete();
                    continue;
                }
                row.Preview = ElementPreviewText(story);
            } else {
                // Only this shape is selected, so that the export captures just it.
                shape.CreateSelection();
                QString fileName = ElementPictureName(name, t + u'_' + QString::number(nextRow) + QStringLiteral("_e"));
                thumbnail = ExportThumbnail(folder, fileName, 65);
                if (!thumbnail.Path.isEmpty())
                    m_files << thumbnail.Path;
                // When no thumbnail was made, the Base64 cell gets kBlank.
                row.Base64 = thumbnail.Base64.isEmpty() ? kBlank : thumbnail.Base64;
            }
            row.Size = ElementSizeCell(shape.SizeWidth(), shape.SizeHeight());
            // A text row carries a null picture, so AppendElementRows adds no image for it.
            made.append({row, thumbnail.Picture});
            ++nextRow;
        }
    } catch (const draw::HostError&) {
        // The host's failure ends the making; the rows made so far stay and the undo
        // group still closes.
    }
    AppendElementRows(made);
    GridModl->EndLoad();
    StoreCurrentEntry();
}

// Finds each element by name without regard to case, and the first shape found with that name
// wins. A row that matches takes the shape's static ID and records "old NUL new" in the pairs. For
// example, row "Logo" with ID 12 and shape "logo" with ID 40 gives ID 40 and the pair 12→40. A row
// that does not match keeps its old ID and adds no pair.
QString EasyCopyTemplate::RefreshModlInfoStr(const QString& oldElementSection, const draw::ShapeRange& shapes,
                                             QString& oldNewIdPairs) {
    if (shapes.Count() == 0 && oldElementSection.isEmpty())
        return {};
    // One pass over the shapes: the first shape of each name (names compare without case).
    QHash<QString, qint32> idByName;
    for (const draw::Shape& s : shapes.FindShapes({.Recursive = true}).items()) {
        const QString key = s.Name().toLower();
        if (!idByName.contains(key))
            idByName.insert(key, s.StaticID());
    }
    QStringList rows, pairs;
    for (const QString& text : SectionRows(oldElementSection)) {
        ModlElementRow row = SplitElementRow(text);
        const auto it = idByName.constFind(row.Name.toLower());
        if (it != idByName.constEnd()) {
            const QString oldId = row.StaticID;
            row.StaticID = QString::number(*it);
            pairs << oldId + kNul + row.StaticID;
        }
        rows << JoinElementRow(row);
    }
    // The pairs are joined with kNulNul, and the rows are joined with kNul.
    oldNewIdPairs = pairs.join(kNulNul);
    return rows.join(kNul);
}

QString EasyCopyTemplate::RefreshActionInfoStr(const QString& oldActionSection, const QString& oldNewIdPairs,
                                               const QString& elementSection) {
    // Every entry is mapped once (the pairs never chain), and an entry that is the name
    // of an element of the template stays: action rows name elements.
    QHash<QString, QString> newById;
    // Only the first pair for each old ID is kept. A pair without a NUL is skipped.
    for (const QString& pair : oldNewIdPairs.split(kNulNul, Qt::SkipEmptyParts)) {
        const qsizetype nul = pair.indexOf(kNul);
        if (nul < 0)
            continue;
        const QString oldId = pair.left(nul);
        if (!newById.contains(oldId))
            newById.insert(oldId, pair.mid(nul + 1));
    }
    QSet<QString> names;
    for (const QString& text : SectionRows(elementSection))
        names.insert(SplitElementRow(text).Name);
    QStringList rows;
    for (const QString& text : SectionRows(oldActionSection)) {
        ModlActionRow row = SplitActionRow(text);
        // Each comma-separated entry that equals an old ID is replaced by the new ID. For example,
        // "12,Logo" becomes "40,Logo" when 12 maps to 40 and no element is named "12".
        QStringList entries = row.Names.split(u',');
        for (QString& entry : entries) {
            const auto it = newById.constFind(entry);
            if (it != newById.constEnd() && !names.contains(entry))
                entry = *it;
        }
        row.Names = entries.join(u',');
        rows << JoinActionRow(row);
    }
    return rows.join(kNul);
}

// The preview picture is written to a file and returned through previewPath, while the preview
// text is kept unchanged. Elements are remapped first, because the action rows need both the pairs
// and the new element names.
QString EasyCopyTemplate::RemapModlInfoStr(const QString& info, QString& previewPath, const draw::ShapeRange& shapes) {
    const ModlSections s = SplitModlInfoStr(info);
    QString folder = WorkFolder();
    previewPath = s.Preview.trimmed().isEmpty() ? QString() : Base64ToPictureFile(s.Preview, folder, QString());
    QString pairs;
    const QString elements = RefreshModlInfoStr(s.Elements, shapes, pairs);
    const QString actions = RefreshActionInfoStr(s.Actions, pairs, elements);
    return JoinModlSections({s.SN, s.Preview, elements, actions});
}

// Returns 1 when it replaced the property whose SN matches CurModlSN. It returns 0 when it added a
// new property or wrote nothing, which includes a template with no element rows. heldChanges
// reports whether the document was dirty before this write.
int EasyCopyTemplate::SaveModlInfoStrToCDRDOC(bool* heldChanges) {
    if (heldChanges)
        *heldChanges = false;
    if (ModlCDRDOC.IsNull() || !ModlCDRDOC.IsAlive()) {
        if (!CheckAppRun(true))
            return 0;
        ModlCDRDOC = CDRActiveDoc;
    }
    if (heldChanges && !ModlCDRDOC.IsNull() && ModlCDRDOC.IsAlive())
        *heldChanges = ModlCDRDOC.Dirty();
    if (GridModl->Rows() <= 1)
        return 0;
    const QString name = QStringLiteral("QuorvillaModlInfo");
    draw::DocumentProperties props = ModlCDRDOC.Properties();
    const int count = props.Count();
    // Properties are numbered from 1 to Count.
    for (int i = 1; i <= count; ++i) {
        const draw::DocumentProperty p = props.Item(i);
        if (p.Name == name && ModlSNOf(p.Value) == CurModlSN) {
            props.SetItem(name, p.ID, BuildModlInfoStr());
            return 1;
        }
    }
    // Count + 1 (0 in a document without properties), unless a template has that ID.
    int id = count == 0 ? 0 : count + 1;
    // If the ID is taken, the new ID is one past the largest ID among the QuorvillaModlInfo
    // properties. For example, with IDs 2 and 6 in use, the new ID is 7.
    if (props.Exists(name, id)) {
        int largest = 0;
        for (int i = 1; i <= count; ++i) {
            const draw::DocumentProperty p = props.Item(i);
            if (p.Name == name)
                largest = std::max(largest, p.ID);
        }
        id = largest + 1;
    }
    props.SetItem(name, id, BuildModlInfoStr());
    return 0;
}

// Exports a new preview from the shapes on the template document's active page whose static IDs
// appear in the ID column. It returns the picture path, or an empty string when no element is
// found or the host fails.
QString EasyCopyTemplate::RefreshModlPreview() {
    if (ModlCDRDOC.IsNull() || !ModlCDRDOC.IsAlive()) {
        if (CheckAppRun(true))
            ModlCDRDOC = CDRActiveDoc;
        if (ModlCDRDOC.IsNull())
            return {};
    }
    QHash<qint32, draw::Shape> byId;
    for (const draw::Shape& s : ModlCDRDOC.ActivePage().Shapes().FindShapes({.Recursive = true}).items())
        byId.insert(s.StaticID(), s);
    draw::ShapeRange found;
    for (int r = 1; r < GridModl->Rows(); ++r) {
        const auto it = byId.constFind(GridModl->CellText(r, kID).toInt());
        if (it != byId.constEnd())
            found.Add(*it);
    }
    int entry = 0;
    // If more than one row has this SN, the last one wins.
    for (int r = 1; r < GridMultiModl->Rows(); ++r)
        if (GridMultiModl->CellText(r, 1) == CurModlSN)
            entry = r;
    // When no element is left on the page, the preview is cleared and ModlPicBase64 becomes
    // kBlank.
    if (found.Count() == 0) {
        ShowModlPic(QString());
        ModlPicBase64 = kBlank;
        if (entry > 0)
            GridMultiModl->SetCellImage(entry, 2, QString());
        return {};
    }
    Thumbnail preview;
    try {
        ModlCDRDOC.ClearSelection();
        for (const draw::Shape& s : found.items())
            s.AddToSelection();
        CDRActiveDoc = ModlCDRDOC;
        QString name = GetTimeString() + u'0';
        preview = ExportThumbnail(WorkFolder(), name, 80);
    } catch (const draw::HostError&) {
        return {};
    }
    const QString& path = preview.Path;
    if (!path.isEmpty())
        m_files << path;
    ShowModlPic(path, preview.Picture);
    ModlPicBase64 = preview.Base64;
    // The entry's picture and its stored string are updated only when the current SN is listed.
    if (entry > 0) {
        GridMultiModl->AddImage(CurModlSN, preview.Picture);
        GridMultiModl->SetCellImage(entry, 2, CurModlSN);
        ModlInfoList[entry - 1] = BuildModlInfoStr();
    }
    return path;
}

void EasyCopyTemplate::SwitchToTemplate(int row) {
    // A row outside the list is ignored.
    if (row < 1 || row > ModlInfoList.size())
        return;
    const QString info = ModlInfoList[row - 1];
    // An empty info string, such as a new entry that was never stored, leaves the grids and the
    // preview as they are, but the row still becomes the current entry.
    if (!info.isEmpty()) {
        const ModlSections s = SplitModlInfoStr(info);
        QString folder = WorkFolder();
        const QString preview =
            s.Preview.trimmed().isEmpty() ? QString() : Base64ToPictureFile(s.Preview, folder, QString());
        if (!preview.isEmpty())
            m_files << preview;
        ShowModlPic(preview);
        ModlPicBase64 = s.Preview;
        CurModlSN = GridMultiModl->CellText(row, 1);
        ParseModlInfoStr(s.Elements);
        ParseActionInfoStr(s.Actions);
    }
    CurModlRow = row;
    EasycopyFrame->show();
    Frame1->hide();
}

} // namespace qv::vardata
