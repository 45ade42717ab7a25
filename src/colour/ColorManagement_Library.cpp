// The colour-management window's library: the thumbnail grid, picking an entry, storing
// one entry or every fountain of the selection, and deleting entries.
#include "colour/ColorManagement.h"

#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "colour/B_ColorFunctions_Fountain.h"
#include "colour/ColourLibrary.h"
#include "common/B_ADODB.h"
#include "common/B_CDRFucntions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QScopeGuard>
#include <QSet>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

using platform::TwipsPerPixel;

constexpr int kGrid1WidthTwips = 4335;
constexpr int kThumbnailSide = 65;

QString libraryFolder(const QString& table) {
    return platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::ColorManagement)) + u'/' + table;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A thumbnail file whatever its name says: the reader confirms the format the name
// claims against the content and looks further when they differ, so rows written as
// Windows bitmaps under ".jpg" names show as well as JPEG ones.
QPixmap loadThumbnail(const QString& path) {
    QImageReader reader(path);
    return QPixmap::fromImage(reader.read());
}

} // namespace

void ColorManagement::TellLibraryClosed() { platform::ui().MsgBox(u"无法打开设置数据库"_s); }

void ColorManagement::LayOutLibraryGrid() {
    Grid1->SetAutoRedraw(false);
    Grid1->SetRows(2);
    Grid1->SetCols(LibraryColumns + 1);
    Grid1->SetRowHeight(0, 0);
    Grid1->SetColWidth(0, 0);
    // Square cells: the grid's width less a scroll bar's room, in eight.
    const int cell = (kGrid1WidthTwips - 20 * TwipsPerPixel) / LibraryColumns / TwipsPerPixel;
    for (int col = 1; col <= LibraryColumns; ++col) Grid1->SetColWidth(col, cell);
    Grid1->SetDefaultRowHeight(cell);
    Grid1->setIconSize(QSize(cell, cell));
    Grid1->SetAutoRedraw(true);
}

void ColorManagement::ShowLibraryList() {
    ListLoading = true;
    const auto done = qScopeGuard([this] {
        Grid1->SetAutoRedraw(true);
        Grid1->Refresh();
        ListLoading = false;
    });
    if (!ColourLibrary::IsLibraryTable(CurrentTable)) return;
    ColourLibrary library(CurrentTable);
    if (!library.Open()) return;
    // A failure while listing ends the listing; what was listed stays.
    platform::IgnoreErrors([&] {
        Grid1->SetAutoRedraw(false);
        for (int n = 1; n <= LibraryPictureCount; ++n) Grid1->RemoveImage(QString::number(n));
        LibraryPictureCount = 0;
        Grid1->SetRows(1);
        LayOutLibraryGrid();
        Grid1->SetAutoRedraw(false);
        QVector<LibraryEntry> entries;
        if (!library.Entries(entries)) return;
        const QString folder = libraryFolder(CurrentTable);
        const int cell = Grid1->ColWidth(1);
        const int rows = int((entries.size() + LibraryColumns - 1) / LibraryColumns);
        if (rows + 1 > Grid1->Rows()) Grid1->SetRows(rows + 1);
        Grid1->SetDefaultRowHeight(cell);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const LibraryEntry& e = entries[i];
            const int n = int(i + 1);
            const int row = (n - 1) / LibraryColumns + 1, col = (n - 1) % LibraryColumns + 1;
            const QString path = folder + u'/' + QString::number(e.ID) + u".jpg"_s;
            // A thumbnail already on disk is used as it is; the database is asked only for
            // the ones still missing.
            bool onDisk = QFileInfo::exists(path);
            if (!onDisk && e.HasIcon) onDisk = SaveBytesToFile(library.Icon(e.ID), path);
            const QString key = QString::number(n);
            Grid1->AddImage(key, onDisk ? loadThumbnail(path) : QPixmap());
            LibraryPictureCount = n;
            Grid1->SetCellTag(row, col, e.Para);
            Grid1->SetCellImage(row, col, key);
        }
    });
}

void ColorManagement::Grid1_MouseDown(Qt::MouseButton Button, int x, int y) {
    if (ListLoading) return;
    const FlexGrid::Hit hit = Grid1->HitTest(QPoint(x, y));
    if (!hit.valid() || hit.row < 1 || hit.col < 1) return;
    const int n = (hit.row - 1) * LibraryColumns + hit.col;
    CurrentPara = Grid1->CellTag(hit.row, hit.col);
    if (CurrentTable == QStringView(ColourLibrary::FountainTable)) {
        ClearFountainPreview();
        if (!CurrentPara.isEmpty() && LibraryPictureCount >= n)
            PictureFountain->setPixmap(Grid1->Image(QString::number(n)));
        // The right button applies a fountain at once; a scheme is only picked, as its
        // text is no fountain.
        if (Button == Qt::RightButton) CommandApplyFountain_Click();
    } else {
        ShowColorGroupText();
    }
}

void ColorManagement::CommandSave_Click(int Index) {
    if (CurrentPara.isEmpty()) return;
    const QString table = QString::fromUtf16(Index == 0 ? ColourLibrary::FountainTable : ColourLibrary::ColorGroupTable);
    bool stored = false;
    {
        ColourLibrary library(table);
        if (!library.Open()) {
            TellLibraryClosed();
            return;
        }
        CurrentTable = table;
        if (library.Contains(CurrentPara)) {
            platform::ui().MsgBox(u"记录已经存在！"_s);
            return;
        }
        const QString description = platform::ui().InputBox(u"请输入描述:"_s).value_or(QString());
        // The thumbnail goes through the temporary file, as a JPEG; a picture that cannot
        // be written leaves it empty, so an old picture is never stored for a new entry.
        const QString temp =
            platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::ColorManagement)) + u"/Temp.jpg"_s;
        const QImage& picture = Index == 0 ? PreviewPicture : ExtractColorPicture;
        if (picture.isNull() || !picture.save(temp, "JPG")) SaveBytesToFile(QByteArray(), temp);
        QByteArray icon;
        if (QFileInfo::exists(temp)) {
            icon = fileBytes(temp);
            if (icon.isEmpty()) platform::ui().MsgBox(u"没有缩略图!"_s);
        }
        if (!library.Add(CurrentPara, description, icon)) {
            platform::ui().MsgBox(u"记录存储失败！"_s);
            return;
        }
        platform::ui().MsgBox(u"记录存储成功！"_s);
        stored = true;
    }
    if (stored) ShowLibraryList();
}

void ColorManagement::Command1_Click() {
    if (!CheckAppRun(true)) return;
    const draw::ShapeRange selection = CDRApp.ActiveSelectionRange();
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"未选中对象"_s);
        return;
    }
    int count = 0;
    // The list shows what was stored, even when a later fountain failed.
    const auto refresh = qScopeGuard([&] {
        if (count > 0) ShowLibraryList();
    });
    CDRCommandGroup group(u"批量提取渐变"_s);
    const draw::ShapeRange candidates =
        selection.FindShapes(draw::FindArgs{.Recursive = true, .Query = u"@fill.type='fountain'"_s});
    const QString description = platform::ui().InputBox(u"请输入描述(可忽略):"_s).value_or(QString());
    ColourLibrary library(QString::fromUtf16(ColourLibrary::FountainTable));
    if (!library.Open()) {
        TellLibraryClosed();
        return;
    }
    QSet<QString> known;
    for (const QString& t : library.Texts()) known.insert(t);
    const draw::Shape swatch = CDRActiveDoc.ActiveLayer().CreateRectangle(0, 10, 10, 0);
    const auto removeSwatch = qScopeGuard([&] { platform::IgnoreErrors([&] { swatch.Delete(); }); });
    CurrentTable = QString::fromUtf16(ColourLibrary::FountainTable);
    for (const draw::Shape& candidate : candidates.items()) {
        const QString text = GetFountainText(candidate);
        CurrentPara = text;
        if (known.contains(text)) continue;
        known.insert(text);
        ApplyFountainText(text, swatch);
        swatch.CreateSelection();
        QString name;
        const QString path = ExportSelectionThumbnail(FountainFolder, name, kThumbnailSide);
        if (!library.Add(text, description, path.isEmpty() ? QByteArray() : fileBytes(path))) {
            platform::ui().MsgBox(u"记录存储失败！"_s);
            return;
        }
        ++count;
    }
    if (count == 0) platform::ui().MsgBox(u"当前选中的渐变数据已经存在！"_s);
    else platform::ui().MsgBox(u"记录存储成功！成功添加"_s + QString::number(count) + u"条渐变数据！"_s);
}

void ColorManagement::DelFountain_Click() {
    FlexGrid::Block block;
    if (!Grid1->SelectedBlock(block) || block.row1 < 1 || block.col1 < 1) return;
    bool opened = false;
    // The list is shown again after a failure too; after the library is closed.
    const auto refresh = qScopeGuard([&] {
        if (opened) ShowLibraryList();
    });
    ColourLibrary library(CurrentTable);
    if (!library.Open()) {
        TellLibraryClosed();
        return;
    }
    opened = true;
    QStringList texts;
    for (int row = block.row1; row <= block.row2; ++row)
        for (int col = block.col1; col <= block.col2; ++col)
            if (const QString t = Grid1->CellTag(row, col); !t.isEmpty()) texts << t;
    for (const QString& t : texts)
        if (!library.Remove(t)) throw std::runtime_error("颜色库拒绝删除条目");
}

} // namespace qv
