// TextWork: the result grid, its menu "表格操作", its row and column buttons, and
// "生成cdr文本", which makes drawing texts of the grid's columns.
#include "text/TextWork.h"

#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Shape.h"
#include "automation/draw/ShapeRange.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qv {

void TextWork::CreateTableFrame() {
    FrameTable = new QGroupBox(this);
    FrameTable->setObjectName(u"FrameTable"_s);
    FrameTable->setGeometry(m_rightX, 4, 473, 520);
    GridRst = new FlexGrid(FrameTable);
    GridRst->setObjectName(u"GridRst"_s);
    GridRst->setSelectionMode(QAbstractItemView::ContiguousSelection);
    GridRst->SetRows(30);
    GridRst->SetCols(5);
    auto* addRow = new QPushButton(u"添加行"_s, FrameTable);
    TextAddRow = new QLineEdit(FrameTable);
    auto* addCol = new QPushButton(u"添加列"_s, FrameTable);
    TextAddCol = new QLineEdit(FrameTable);
    auto* loadResult = new QPushButton(u"加载结果"_s, FrameTable);
    // The buttons in a row above the grid, as wide as their captions; the grid takes the
    // rest of the frame (below a sum's title too).
    auto* column = new QVBoxLayout(FrameTable);
    column->setContentsMargins(4, 4, 4, 4);
    auto* buttons = new QHBoxLayout;
    const int boxWidth = TextAddRow->fontMetrics().horizontalAdvance(u"0000000"_s) + 12;
    for (QLineEdit* box : {TextAddRow, TextAddCol})
        box->setFixedWidth(boxWidth);
    for (QWidget* w : std::initializer_list<QWidget*>{addRow, TextAddRow, addCol, TextAddCol, loadResult})
        buttons->addWidget(w);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(GridRst, 1);
    connect(addRow, &QPushButton::clicked, this, [this] { CommandAddRow_Click(); });
    connect(addCol, &QPushButton::clicked, this, [this] { CommandAddCol_Click(); });
    TableEdit = new QMenu(u"表格操作"_s, this);
    for (const QString& item : {u"转置"_s, u"复制"_s, u"剪切"_s, u"粘贴"_s, u"清空"_s, u"按行合并"_s, u"按列合并"_s,
                                u"删除选中行"_s, u"删除选中列"_s})
        connect(TableEdit->addAction(item), &QAction::triggered, this, [this, item] { TableEdit_Click(item); });
    GridRst->viewport()->installEventFilter(this);
}

void TextWork::TableEdit_Click(const QString& Item) {
    StringWorkParams empty;
    if (Item == u"转置")
        Engines.InGrid(*GridRst, u"转置"_s, Params);
    else if (Item == u"复制")
        CopyGridSelection(false);
    else if (Item == u"剪切")
        CopyGridSelection(true);
    else if (Item == u"粘贴")
        PasteIntoGrid();
    else if (Item == u"清空")
        ClearGridSelection();
    else if (Item == u"按行合并")
        Engines.InGrid(*GridRst, u"合并行"_s, Params);
    else if (Item == u"按列合并")
        Engines.InGrid(*GridRst, u"合并列"_s, Params);
    else if (Item == u"删除选中行")
        Engines.InGrid(*GridRst, u"删除行"_s, empty);
    else if (Item == u"删除选中列")
        Engines.InGrid(*GridRst, u"删除列"_s, empty);
}

void TextWork::CopyGridSelection(bool Cut) {
    FlexGrid::Block b;
    if (!GridRst->SelectedBlock(b) || b.row1 < 1 || b.col1 < 1)
        return;
    QStringList lines;
    for (int r = b.row1; r <= b.row2; ++r) {
        QStringList fields;
        for (int c = b.col1; c <= b.col2; ++c) {
            fields << GridRst->CellText(r, c);
            if (Cut)
                GridRst->SetCellText(r, c, QString());
        }
        lines << fields.join(u'\t');
    }
    QApplication::clipboard()->setText(lines.join(u"\r\n"_s));
}

void TextWork::PasteIntoGrid() {
    FlexGrid::Block b;
    if (!GridRst->SelectedBlock(b) || b.row1 < 1 || b.col1 < 1)
        return;
    QString text = QApplication::clipboard()->text();
    text.replace(u"\r\n"_s, u"\n"_s);
    if (text.endsWith(u'\n'))
        text.chop(1);
    const QStringList lines = text.split(u'\n');
    GridRst->SetAutoRedraw(false);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        const int r = b.row1 + i;
        if (r >= GridRst->Rows())
            GridRst->SetRows(r + 1);
        for (int f = 0; f < fields.size(); ++f) {
            if (b.col1 + f >= GridRst->Cols())
                GridRst->SetCols(b.col1 + f + 1);
            GridRst->SetCellText(r, b.col1 + f, fields[f]);
        }
    }
    GridRst->SetAutoRedraw(true);
}

void TextWork::ClearGridSelection() {
    FlexGrid::Block b;
    if (!GridRst->SelectedBlock(b) || b.row1 < 1 || b.col1 < 1)
        return;
    for (int r = b.row1; r <= b.row2; ++r)
        for (int c = b.col1; c <= b.col2; ++c)
            GridRst->SetCellText(r, c, QString());
}

void TextWork::CommandAddRow_Click() {
    StringWorkParams p;
    p.Count = WholeNumberOf(TextAddRow, 1);
    Engines.InGrid(*GridRst, u"添加行"_s, p);
}

void TextWork::CommandAddCol_Click() {
    StringWorkParams p;
    p.Count = WholeNumberOf(TextAddCol, 1);
    Engines.InGrid(*GridRst, u"添加列"_s, p);
}

void TextWork::CommandCDRText_Click() {
    if (!CheckAppRun(true))
        return;
    CDRCommandGroup group(u"创建文本"_s);
    platform::IgnoreErrors([&] {
        CDRActiveDoc.SetUnit(3); // millimetres
        if (GridRst->Rows() <= 1)
            return;
        const draw::Layer layer = CDRActiveDoc.ActiveLayer();
        draw::ShapeRange made;
        double x = 5;
        for (int c = 1; c < GridRst->Cols(); ++c) {
            QStringList rows;
            for (int r = 1; r < GridRst->Rows(); ++r)
                rows << GridRst->CellText(r, c);
            const QString joined = rows.join(u'\r');
            if (joined.isEmpty())
                continue;
            const draw::Shape text = layer.CreateArtisticText(0, 0, joined, 0, 0, u"黑体"_s, 10);
            text.SetLeftX(x);
            text.SetBottomY(0);
            x += text.SizeWidth();
            made.Add(text);
        }
        if (made.Count() > 1)
            made.Group();
    });
    platform::IgnoreErrors([&] { group.End(); });
}

} // namespace qv
