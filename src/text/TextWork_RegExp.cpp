// TextWork: the click of CommandDoRegExp, the regular-expression action on the chosen
// source: the parameters gathered from the window into the texts the engines take.
#include "text/TextWork.h"

#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "text/B_RegExp.h"
#include "text/C_StringWork_Office.h"
#include "text/C_StringWork_RegExpPlaces.h"
#include "text/C_StringWork_RegExpRuns.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

const QChar kNul(u'\0');

// The status line after a document run: done, or stopped with the failure's description.
QString statusText(const QString& source, const QString& Method, bool finished, const QString& failure) {
    if (finished)
        return source + Method + u"正则处理完成"_s;
    return source + Method + u"正则处理中途出错，已停止："_s + failure;
}

} // namespace

QString TextWork::GroupChoiceText() const {
    QStringList ticked;
    if (GridSubMatch->Rows() > 1)
        for (int r = 1; r < GridSubMatch->Rows(); ++r)
            if (GridSubMatch->CellChecked(r, 3))
                ticked << QString::number(r);
    return ticked.join(kNul);
}

void TextWork::CommandDoRegExp_Click() {
    const QString Groups = GroupChoiceText();
    const QString Pattern = TextRegExp->text();
    if (Pattern.isEmpty()) {
        platform::ui().MsgBox(u"请先设置正则表达式！"_s);
        return;
    }
    const QString Method = GetMethod();
    // Without an action nothing would run; a document source would still report done.
    if (Method.isEmpty()) {
        platform::ui().MsgBox(u"请先选择处理方式：提取文本、替换、前插、后插、字体设置或顺序编号。"_s);
        return;
    }
    const QString Insert = TextInsertOrReplace->toPlainText().replace(u'\n', u"\r\n"_s);
    const QString Affix = TextQianZ->text() + u"\r\n"_s + TextHouZ->text();
    const QString Numbering = QString::number(ComboNumType->currentIndex()) + kNul + StartNum->text();
    const qint32 group = FirstGroup(Groups);
    const qint32 style = ComboNumType->currentIndex();
    const qint32 startNumber = StartNum->text().trimmed().toInt();

    // The arguments of the document engines by method.
    QString ActionText, FontSpec, NumberingSpec;
    if (Method == u"替换" || Method == u"前插" || Method == u"后插")
        ActionText = Insert;
    else if (Method == u"字体设置")
        FontSpec = GetFontSpecText();
    else if (Method == u"编号") {
        ActionText = Affix;
        NumberingSpec = Numbering;
    }

    const int source = ChosenSource();
    if (source == SrcTextBox) {
        QString text = InputTXT->toPlainText().replace(u'\n', u"\r\n"_s);
        HistoryBackup(text);
        if (Method == u"提取") {
            QStringList results;
            B_RegExp::ExtractRegExpMatches(text, Pattern, Groups, results);
            if (results.isEmpty())
                return;
            for (QString& r : results)
                r.replace(kNul, u'\t');
            text = results.join(u"\r\n"_s);
        } else if (Method == u"替换" || Method == u"前插" || Method == u"后插") {
            text = B_RegExp::RegExpReplaceInText(text, Pattern, Insert, group, Method);
        } else if (Method == u"编号") {
            text = B_RegExp::RegExpNumberInText(text, Pattern, Affix, group, style, startNumber);
        } else {
            return;
        }
        InputTXT->setPlainText(text.replace(u"\r\n"_s, u"\n"_s));
    } else if (source == SrcTable) {
        FlexGrid::Block b;
        if (!GridRst->SelectedBlock(b)) {
            platform::ui().MsgBox(u"请选择区域"_s);
            return;
        }
        b.col1 = std::max(b.col1, 1);
        b.row1 = std::max(b.row1, 1);
        if (b.col2 < b.col1 || b.row2 < b.row1 || Method == u"字体设置")
            return;
        for (int c = b.col1; c <= b.col2; ++c)
            for (int r = b.row1; r <= b.row2; ++r) {
                const QString cell = GridRst->CellText(r, c);
                if (Method == u"提取") {
                    QStringList results;
                    B_RegExp::ExtractRegExpMatches(cell, Pattern, Groups, results);
                    for (QString& result : results)
                        GridRst->AddItem(result.replace(kNul, u'\t'));
                } else if (Method == u"替换" || Method == u"前插" || Method == u"后插") {
                    GridRst->SetCellText(r, c, B_RegExp::RegExpReplaceInText(cell, Pattern, Insert, group, Method));
                } else if (Method == u"编号") {
                    GridRst->SetCellText(r, c, B_RegExp::RegExpNumberInText(cell, Pattern, Affix, group, style,
                                                                            startNumber));
                }
            }
    } else if (source == SrcCDR) {
        if (!CheckAppRun(true))
            return;
        draw::ShapeRange selection;
        if (!platform::IgnoreErrors([&] { selection = CDRActiveDoc.SelectionRange(); }) || selection.Count() == 0) {
            platform::ui().MsgBox(u"没有选中任何文本"_s);
            return;
        }
        CDRCommandGroup group(u"正则文本处理"_s);
        LabelDoaction->setText(u"正在处理CDR文档，请耐心等待！请勿点击鼠标！"_s);
        QString failure;
        const bool finished =
            DoRegExpOpInCDR(selection, Pattern, Groups, Method, ActionText, FontSpec, NumberingSpec, &failure);
        platform::IgnoreErrors([&] { group.End(); });
        LabelDoaction->setText(statusText(u"CDR文本"_s, Method, finished, failure));
    } else if (source == SrcExcel || source == SrcWpsSheet) {
        LabelDoaction->setText(u"正在处理Excel文档，请耐心等待！请勿点击鼠标！"_s);
        // A line break inside a cell is LF.
        const QString sheetText = QString(ActionText).replace(u"\r\n"_s, u"\n"_s);
        QString failure;
        const bool finished = DoRegExpOpInExcel(Pattern, Groups, Method, Method == u"编号" ? ActionText : sheetText,
                                                FontSpec, NumberingSpec, source == SrcWpsSheet, &failure);
        LabelDoaction->setText(statusText(u"Excel文本"_s, Method, finished, failure));
    } else if (source == SrcWord || source == SrcWpsWriter) {
        LabelDoaction->setText(u"正在处理Word文档，请耐心等待！请勿点击鼠标！"_s);
        QString failure;
        const bool finished = DoRegExpOpInWord(Pattern, Groups, Method, ActionText, FontSpec, NumberingSpec,
                                               source == SrcWpsWriter, &failure);
        LabelDoaction->setText(statusText(u"Word文本"_s, Method, finished, failure));
    } else if (source == SrcPs) {
        platform::ui().MsgBox(u"哎呀,PS正则功能还未编写，写不写看心情哦！"_s);
    }
}

} // namespace qv
