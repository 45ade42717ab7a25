// TextWork: the text box with its history, and the frame "从CDR加载" that loads the
// selected drawing texts into the text box or the grid.
#include "text/TextWork.h"

#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "text/C_StringWork_Shapes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qv {

QWidget* TextWork::CreateRightFrames() {
    // In this order: a frame made later lies above the ones made before it.
    CreateTextInputFrame();
    CreateTableFrame();
    CreateLoadFrame();
    return FrameTable;
}

// The frame spans 4 to 524 at the top of the right column, 6 pixels above the load frame. A double
// click reloads the History entry with the row's index; rows and entries stay aligned because
// HistoryBackup and CommandClearTxtInput_Click always add or clear both together.
void TextWork::CreateTextInputFrame() {
    FrameTextInput = new QGroupBox(this);
    FrameTextInput->setObjectName(u"FrameTextInput"_s);
    FrameTextInput->setGeometry(m_rightX, 4, 473, 520);
    // The box takes three quarters of the frame's height, the history the last quarter.
    auto* column = new QVBoxLayout(FrameTextInput);
    column->setContentsMargins(4, 4, 4, 4);
    InputTXT = new QPlainTextEdit(FrameTextInput);
    ListHistory = new QListWidget(FrameTextInput);
    column->addWidget(InputTXT, 3);
    column->addWidget(ListHistory, 1);
    connect(ListHistory, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ListHistory_DblClick(ListHistory->row(item)); });
}

void TextWork::CreateLoadFrame() {
    FrameLoadCDRText = new QGroupBox(u"从CDR加载"_s, this);
    FrameLoadCDRText->setObjectName(u"FrameLoadCDRText"_s);
    FrameLoadCDRText->setGeometry(m_rightX, 530, 473, 60);
    auto* load = new QHBoxLayout(FrameLoadCDRText);
    OptionH = new QRadioButton(u"横向扫描"_s, FrameLoadCDRText);
    OptionV = new QRadioButton(u"纵向扫描"_s, FrameLoadCDRText);
    CommandTextFromCDR = new QPushButton(u"从CDR文本载入"_s, FrameLoadCDRText);
    CommandClearTxtInput = new QPushButton(u"清空"_s, FrameLoadCDRText);
    for (QWidget* w : std::initializer_list<QWidget*>{OptionH, OptionV, CommandTextFromCDR, CommandClearTxtInput})
        load->addWidget(w);
    connect(CommandTextFromCDR, &QPushButton::clicked, this, [this] { CommandTextFromCDR_Click(); });
    connect(CommandClearTxtInput, &QPushButton::clicked, this, [this] { CommandClearTxtInput_Click(); });
    // As high as its title and buttons need; it and the button below it keep to the
    // window's bottom (LayOutRightSide).
    const int loadH = std::max(60, FrameLoadCDRText->minimumSizeHint().height());
    FrameLoadCDRText->resize(FrameLoadCDRText->width(), loadH);

    CommandCDRText = new QPushButton(u"生成cdr文本"_s, this);
    const int buttonH = std::max(26, CommandCDRText->sizeHint().height());
    CommandCDRText->setGeometry(m_rightX, 530 + loadH + 6, std::max(120, CommandCDRText->sizeHint().width()), buttonH);
    // Example: with loadH 60 and a button 26 high, the button spans 596 to 621 (QRect::bottom is
    // top + height - 1), so m_height becomes at least 633.
    m_height = std::max(m_height, CommandCDRText->geometry().bottom() + 12);
    connect(CommandCDRText, &QPushButton::clicked, this, [this] { CommandCDRText_Click(); });
}

// HistoryIndex is -1 after a clear, so the first backup lands at index 0, and the resize keeps
// History exactly HistoryIndex + 1 long. The list shows only the first 100 characters; History
// keeps the whole text.
void TextWork::HistoryBackup(const QString& TStr) {
    ++HistoryIndex;
    History.resize(HistoryIndex + 1);
    History[HistoryIndex] = TStr;
    ListHistory->addItem(TStr.left(100));
}

void TextWork::ListHistory_DblClick(int Row) {
    if (Row >= 0 && Row < History.size())
        InputTXT->setPlainText(QString(History[Row]).replace(u"\r\n"_s, u"\n"_s));
}

void TextWork::CommandClearTxtInput_Click() {
    // The same source choice as the loader decides what is cleared. For the text box the index
    // returns to -1, so the next backup writes entry 0; the table shrinks to one row and one
    // column.
    const int source = ChosenSource();
    if (source == SrcTextBox) {
        InputTXT->clear();
        ListHistory->clear();
        History.clear();
        HistoryIndex = -1;
    } else if (source == SrcTable) {
        GridRst->SetRows(1);
        GridRst->SetCols(1);
    }
}

void TextWork::CommandTextFromCDR_Click() {
    if (!CheckAppRun(true))
        return;
    draw::ShapeRange selection;
    // An error while reading the selection ends the load silently; only an empty selection is
    // reported.
    if (!platform::IgnoreErrors([&] { selection = CDRActiveDoc.SelectionRange(); }))
        return;
    if (selection.Count() == 0) {
        platform::ui().MsgBox(u"没有选中任何文本"_s);
        return;
    }
    const int source = ChosenSource();
    // Without the horizontal option checked, including when neither option is, the scan is
    // vertical.
    const qint32 horizontal = OptionH->isChecked() ? 1 : 0;
    if (source == SrcTextBox) {
        CDRCommandGroup group(u"提取文本到文本框"_s);
        QString text;
        platform::IgnoreErrors([&] { text = GetTextFromCDRShapes(selection, horizontal); });
        // Clearing first also empties History, so afterwards it holds only this text. If
        // extraction failed, an empty text is still shown and stored.
        CommandClearTxtInput_Click();
        // The editor gets CR LF and lone CR turned into LF, while History keeps the raw text.
        InputTXT->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n'));
        HistoryBackup(text);
        platform::IgnoreErrors([&] { group.End(); });
    } else if (source == SrcTable) {
        CDRCommandGroup group(u"提取文本到表格"_s);
        platform::IgnoreErrors([&] {
            QStringList lines;
            qint32 maxCol = -1, maxRow = -1;
            if (!GetTableFromCDRShapes(selection, horizontal, lines, maxCol, maxRow))
                return;
            GridRst->SetAutoRedraw(false);
            if (horizontal) {
                GridRst->SetRows(1);
                // Horizontal: one row and maxCol + 2 columns, each line handed whole to AddItem.
                GridRst->SetCols(maxCol + 2);
                for (const QString& line : lines)
                    GridRst->AddItem(line);
            } else {
                GridRst->SetRows(1);
                // Vertical swaps the axes, with row 0 and column 0 left empty. With maxCol 2 and
                // maxRow 3 the grid is 4 by 5: line k fills row k + 1, its tab-separated fields
                // fill columns 1 onward, and lines or fields past the grid are dropped.
                GridRst->SetRows(maxCol + 2);
                GridRst->SetCols(maxRow + 2);
                for (int k = 0; k < lines.size() && k + 1 < GridRst->Rows(); ++k) {
                    const QStringList fields = lines[k].split(u'\t');
                    for (int f = 0; f < fields.size() && f + 1 < GridRst->Cols(); ++f)
                        GridRst->SetCellText(k + 1, f + 1, fields[f]);
                }
            }
            GridRst->SetAutoRedraw(true);
        });
        // Redraw is restored here as well, because an error that ends the lambda after
        // SetAutoRedraw(false) skips the restore inside it.
        GridRst->SetAutoRedraw(true);
        platform::IgnoreErrors([&] { group.End(); });
    }
}

} // namespace qv
