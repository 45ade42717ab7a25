// The order frame: order pictures taken from the drawing or dropped as files, the product
// proposal by file name and the product pick.
#include "output/OrderFrame.h"

#include "common/B_CDRFucntions.h"
#include "common/B_GDIFunctions.h"
#include "common/B_StrFunctions.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "output/OrderPictures.h"
#include "output/OutputProduct.h"
#include "platform/Ui.h"

#include <QLineEdit>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace qv {

// Empties GridThumb down to its header row, dropping each row's image by the key kept in column 0,
// including the header row's whole-selection image.
void OrderFrame::ClearPictureRows() {
    for (int r = 0; r < GridThumb->Rows(); ++r) {
        const QString key = GridThumb->CellText(r, 0);
        if (!key.isEmpty())
            GridThumb->RemoveImage(key);
    }
    GridThumb->SetCellImage(0, 1, QString());
    GridThumb->SetCellText(0, 0, QString());
    GridThumb->SetRows(1);
}

// Makes the selected shapes of the active drawing the order pictures. The header row shows one
// thumbnail of the whole selection, and each shape gets a data row with its thumbnail, size, curve
// length and 1 copy. More than 20 shapes asks first; an empty selection changes nothing.
void OrderFrame::CommandGetThumb_Click() {
    if (!CheckAppRun(true))
        return;
    const draw::Document doc = CDRActiveDoc;
    const draw::ShapeRange selection = doc.SelectionRange();
    if (selection.Count() == 0)
        return;
    if (selection.Count() > 20 &&
        platform::ui().MsgBox(u"数量超出20个对象！是否继续？"_s, platform::vbYesNo) == platform::vbNo)
        return;
    // Grid events stay off while rows are written, so filling the copies column does not run
    // RebuildOrderLines once per row.
    GridEventsEnabled = false;
    CurFileName->setText(doc.FileName().isEmpty() ? doc.Name() : doc.FileName());
    CurFilePath->setText(doc.FilePath());
    // Opened here and closed after the try block, so a thrown drawing call still ends the command
    // group and turns the grid events back on.
    BeginCDRCommandGroup(u"取缩略图"_s);
    try {
        ClearPictureRows();
        OrderShapes.clear();
        QString key = GetTimeString();
        const QString whole = ExportSelectionThumbnail(OrderFolder, key, 65);
        if (!whole.isEmpty()) {
            GridThumb->AddImage(key, QPixmap(whole));
            GridThumb->SetCellImage(0, 1, key);
        }
        GridThumb->SetCellText(0, 0, key);
        for (int i = 1; i <= selection.Count(); ++i) {
            const draw::Shape shape = selection.Item(i);
            // Document name plus StaticID, e.g. "Poster" and 57 give "Poster57". The same text
            // names the thumbnail file, the grid image, the row key and the shape.
            QString name = doc.Name() + QString::number(shape.StaticID());
            // The shape alone becomes the selection, so the thumbnail export takes only it.
            shape.CreateSelection();
            const QString thumb = ExportSelectionThumbnail(OrderFolder, name, 65);
            // The order export finds the shape again by this name.
            shape.SetName(name);
            if (!thumb.isEmpty())
                GridThumb->AddImage(name, QPixmap(thumb));
            const double width = shape.SizeWidth();
            const double height = shape.SizeHeight();
            const int row = GridThumb->Rows();
            GridThumb->SetRows(row + 1);
            GridThumb->SetCellText(row, 2, FormatFixed(width, 2));
            GridThumb->SetCellText(row, 3, FormatFixed(height, 2));
            GridThumb->SetCellText(row, 6, u"1"_s);
            GridThumb->SetCellText(row, 7, FormatFixed(GetShapeCurveLength(shape), 2));
            GridThumb->SetCellImage(row, 1, name);
            GridThumb->SetCellText(row, 0, name);
            // An entry is added even when the thumbnail failed, keeping data row r paired with
            // OrderShapes entry r − 1.
            OrderShapes.push_back({QString::number(shape.StaticID()), width, height, thumb, true});
        }
    } catch (const std::exception&) {
        // A refused drawing call ends the take; what was taken stays listed.
    }
    EndCDRCommandGroup();
    GridEventsEnabled = true;
}

// Makes the dropped picture files the order pictures. A file with another extension, or whose
// thumbnail cannot be made, gets neither a row nor an entry, so rows and OrderShapes stay paired.
// Image keys count only the accepted files ("0", "1", …), and one used set serves OrderThumbName
// for the whole drop.
void OrderFrame::DropFiles(const QStringList& Paths) {
    GridEventsEnabled = false;
    OrderShapes.clear();
    ClearPictureRows();
    QSet<QString> used;
    int j = 0;
    for (const QString& path : Paths) {
        if (path.isEmpty() || !IsOrderPictureExtension(path))
            continue;
        const QString thumb = OrderFolder + u'/' + OrderThumbName(path, used) + u".jpg"_s;
        double width = 0, height = 0;
        if (!MakeImageThumbnail(path, thumb, width, height, 50, 50))
            continue;
        OrderShapes.push_back({path, width, height, thumb, false});
        const int row = GridThumb->Rows();
        GridThumb->SetRows(row + 1);
        GridThumb->SetCellText(row, 2, FormatFixed(width, 2));
        GridThumb->SetCellText(row, 3, FormatFixed(height, 2));
        GridThumb->SetCellText(row, 6, u"1"_s);
        const QString key = QString::number(j);
        GridThumb->AddImage(key, QPixmap(thumb));
        GridThumb->SetCellImage(row, 1, key);
        GridThumb->SetCellText(row, 0, key);
        // A product is proposed only when connected, since ProductDic is filled after the login.
        if (SQLConnected) {
            QString number, name;
            MatchProductByFileName(path, number, name);
            GridThumb->SetCellText(row, 4, name);
            GridThumb->SetCellText(row, 5, number);
        }
        ++j;
    }
    GridEventsEnabled = true;
}

// Scores each product's name-and-spec field against Text with its size texts cut out, and keeps
// the strictly best. A tie keeps the earlier key, and a best score of 0 leaves Number and Name
// empty.
void OrderFrame::MatchProductByFileName(const QString& Text, QString& Number, QString& Name) const {
    Number.clear();
    Name.clear();
    const QString text = CutSizeTexts(Text);
    float best = 0;
    for (const QString& key : ProductDic.Keys()) {
        const QString nameSpec = ProductDic.Item(key).section(QChar(u'\0'), 2, 2);
        const float score = GetSimilarity(nameSpec, text, 5);
        if (score > best) {
            best = score;
            Number = key;
            Name = nameSpec;
        }
    }
}

// Only a change in the copies column rebuilds the lines, and only while grid events are on.
void OrderFrame::GridThumbCellChanged(int row, int col) {
    Q_UNUSED(row);
    if (col == 6 && GridEventsEnabled)
        RebuildOrderLines();
}

void OrderFrame::GridThumbClicked(int row, int col) {
    if (SQLConnected && col == 4 && row >= 1)
        PickProductsForSelectedRows();
}

// Ticks in the picker the products whose number appears in the first selected row's numbers, then
// runs the picker modally. When it was applied, the picked names and numbers go into columns 4 and
// 5 of every selected row; with no selection, row 1 is used. The lines are rebuilt afterwards in
// every connected case, even without rows or a picker.
void OrderFrame::PickProductsForSelectedRows() {
    if (!SQLConnected)
        return;
    if (GridThumb->Rows() > 1 && m_picker) {
        FlexGrid::Block block;
        if (!GridThumb->SelectedBlock(block))
            block = {1, 1, 1, 1};
        const int first = std::max(block.row1, 1);
        // A block covering rows 0 to 3 gives first 1 and last 3; a header-only block gives 1 and
        // 1.
        const int last = std::max(block.row2, first);
        const QString current = GridThumb->CellText(first, 5);
        m_picker->CurSelPdctName.clear();
        m_picker->CurSelPdctSN.clear();
        FlexGrid* products = m_picker->ListProduct;
        const int numberCol = FindFieldColumn(*products, u"F213"_s);
        products->SetAutoRedraw(false);
        for (int r = 1; r < products->Rows(); ++r) {
            const QString number = numberCol > 0 ? products->CellText(r, numberCol) : QString();
            // A substring test, as the management system's users know it: "12" is
            // ticked by "123|45".
            if (products->Cols() > 1)
                products->SetCellChecked(r, 1, !current.isEmpty() && current.contains(number));
            products->SetRowHeight(r, 20);
        }
        products->SetAutoRedraw(true);
        // The picker opens at the window's left edge, level with the top of GridThumb on screen.
        SetFormTopMost(m_picker, false);
        m_picker->move(window()->geometry().left(), GridThumb->mapToGlobal(QPoint(0, 0)).y());
        m_picker->ApplySel = false;
        RunModal(*m_picker);
        // m_picker is a QPointer, so a picker destroyed while it ran reads as null here.
        if (m_picker && m_picker->ApplySel) {
            for (int r = first; r <= last && r < GridThumb->Rows(); ++r) {
                GridThumb->SetCellText(r, 4, m_picker->CurSelPdctName);
                GridThumb->SetCellText(r, 5, m_picker->CurSelPdctSN);
            }
        }
    }
    RebuildOrderLines();
}

} // namespace qv
