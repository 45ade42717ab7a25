/*
 * Builds the text-object panel and runs its commands on the document's selection. CreateControls
 * lays the options and buttons on one grid and routes each button through platform::RunDoor under
 * a name. Each handler reads its options from the controls first, then hands a lambda to
 * RunPanelCommand, which checks the host, takes the active selection and wraps the work in one
 * undo group. The work finds texts with a recursive query and passes them to the break-apart,
 * combine or stroke engines, converts them, or splits them into columns through WordsOfLines and
 * SplitTextsIntoColumns. The alignment button only creates a picker through NewTextAlignPicker.
 */
#include "text/TextShapeWork.h"

#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Text.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "platform/Door.h"
#include "text/C_CombineBreakApart.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

using platform::IgnoreErrors;

// The command pattern of the panel: attach, the selection test where asked, one undo
// group around the work, closed whatever the work does.
void RunPanelCommand(const QString& group, bool needSelection,
                     const std::function<void(const draw::ShapeRange&)>& work) {
    // Each early return comes before the undo group is opened, so a missing host, a failed
    // selection read or an empty selection leaves no empty undo step.
    if (!CheckAppRun(true)) return;
    draw::ShapeRange selection;
    if (!IgnoreErrors([&] { selection = CDRApp.ActiveSelectionRange(); })) return;
    if (needSelection && selection.Count() == 0) return;
    CDRCommandGroup undoGroup(group);
    // Errors from the work are swallowed, so End is reached whenever the group was opened.
    IgnoreErrors([&] { work(selection); });
    undoGroup.End();
}

// The search is recursive, so texts inside groups of the selection are found as well.
draw::ShapeRange FindTexts(const draw::ShapeRange& selection, const QString& query) {
    return selection.FindShapes(draw::FindArgs{.Recursive = true, .Query = query});
}

QToolButton* CommandPicture(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// The words of each line of a story: breaks (CR, LF, character 11) end lines, a run of
// them one break; blanks (U+0020, U+3000) part words, a run of them one blank.
QList<QStringList> WordsOfLines(const QString& story) {
    // Both patterns are built once and reused on every call. For example, "a  b\r\n\rc" splits
    // into the lines "a  b" and "c", which give [["a", "b"], ["c"]].
    static const QRegularExpression breaks(u"[\\r\\n\\x{000B}]+"_s);
    static const QRegularExpression blanks(u"[ \\x{3000}]+"_s);
    QList<QStringList> out;
    for (const QString& line : story.split(breaks, Qt::SkipEmptyParts)) {
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        // A line of blanks only has no words and is dropped, so it adds nothing to any column.
        if (!words.isEmpty()) out << words;
    }
    return out;
}

} // namespace

void SplitTextsIntoColumns(const draw::ShapeRange& Texts, double& X, double Y) {
    const draw::Layer layer = CDRActiveDoc.ActiveLayer();
    for (const draw::Shape& text : Texts.items()) {
        // Each text its own columns: the words of the texts before are not carried on.
        const QList<QStringList> lines = WordsOfLines(text.Text().Story().Text());
        qsizetype columns = 0;
        // The widest line sets the column count; shorter lines add nothing to the later columns.
        for (const QStringList& words : lines) columns = std::max(columns, words.size());
        for (qsizetype j = 0; j < columns; ++j) {
            QStringList column;
            // With [["a", "b"], ["c"]], column 0 is "a\rc" and column 1 is "b"; joining with CR
            // makes each word one line of the new text.
            for (const QStringList& words : lines)
                if (j < words.size()) column << words[j];
            // The piece is placed only after CopyPropertiesFrom, so the placement uses the piece's
            // final size; its top is set before its left edge.
            const draw::Shape piece = layer.CreateArtisticText(0, 0, column.join(u'\r'), 0, 0, QString(), 10);
            piece.CopyPropertiesFrom(text, 15);
            piece.SetTopY(Y);
            piece.SetLeftX(X + 1);
            // X carries on to the next column and to the next text, so all columns of all texts
            // run left to right in one row.
            X = piece.RightX();
        }
    }
}

TextShapeWork::TextShapeWork(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf16(FormName));
    setWindowTitle(u"文本对象处理"_s);
    CreateControls();
    // These are the load defaults, so a new panel never takes its options from another panel.
    IncludeSpace->setChecked(true);
    H2H->setChecked(true);
    Delimiter->clear();
    SetFormTopMost(this, true);
}

TextShapeWork::~TextShapeWork() {
    // Registered by its host; leaves the list itself.
    UpdateOpenFormList(QString::fromUtf16(FormName), FormHandle(this), u"-1"_s);
}

void TextShapeWork::CreateControls() {
    auto* grid = new QGridLayout(this);
    BreakApartTextIntoLine = CommandPicture(this, u"BreakApartTextIntoLine"_s, u"在分割符处打散文本："_s);
    Delimiter = new QLineEdit(this);
    Delimiter->setObjectName(u"Delimiter"_s);
    KeepDeli = new QCheckBox(u"保留分隔符"_s, this);
    KeepDeli->setObjectName(u"KeepDeli"_s);
    IncludeSpace = new QCheckBox(u"空格打散"_s, this);
    IncludeSpace->setObjectName(u"IncludeSpace"_s);
    BreakIntoSingleChar = new QCheckBox(u"打散成单字"_s, this);
    BreakIntoSingleChar->setObjectName(u"BreakIntoSingleChar"_s);
    grid->addWidget(BreakApartTextIntoLine, 0, 0, 1, 2);
    grid->addWidget(Delimiter, 0, 2, 1, 2);
    grid->addWidget(KeepDeli, 1, 0);
    grid->addWidget(IncludeSpace, 1, 1);
    grid->addWidget(BreakIntoSingleChar, 1, 2);

    CombineTextTogether = CommandPicture(this, u"CombineTextTogether"_s, u"按顺序合并离散文本"_s);
    auto* directions = new QGroupBox(this);
    auto* dl = new QGridLayout(directions);
    // The four direction buttons share the group box as their parent, so Qt keeps only one of them
    // checked.
    H2H = new QRadioButton(u"行>行"_s, directions);
    H2V = new QRadioButton(u"行>列"_s, directions);
    V2V = new QRadioButton(u"列>列"_s, directions);
    V2H = new QRadioButton(u"列>行"_s, directions);
    H2H->setObjectName(u"H2H"_s);
    H2V->setObjectName(u"H2V"_s);
    V2V->setObjectName(u"V2V"_s);
    V2H->setObjectName(u"V2H"_s);
    dl->addWidget(H2H, 0, 0);
    dl->addWidget(H2V, 0, 1);
    dl->addWidget(V2V, 0, 2);
    dl->addWidget(V2H, 0, 3);
    LabelCombineDelimiter = new QLabel(u"合并文本时插入分割文本"_s, this);
    CombineDelimiter = new QLineEdit(this);
    CombineDelimiter->setObjectName(u"CombineDelimiter"_s);
    grid->addWidget(CombineTextTogether, 2, 0, 1, 4);
    grid->addWidget(directions, 3, 0, 1, 4);
    grid->addWidget(LabelCombineDelimiter, 4, 0, 1, 2);
    grid->addWidget(CombineDelimiter, 4, 2, 1, 2);

    ParaToArt = new QPushButton(u"段落转美术"_s, this);
    ParaToArt->setObjectName(u"ParaToArt"_s);
    ArtToPara = new QPushButton(u"美术转段落"_s, this);
    ArtToPara->setObjectName(u"ArtToPara"_s);
    CommandSplitText = new QPushButton(u"各行按空格拆分成列|||||"_s, this);
    CommandSplitText->setObjectName(u"CommandSplitText"_s);
    BreakIntoStrokes = CommandPicture(this, u"BreakIntoStrokes"_s, u"拆字成笔画"_s);
    CommandTextAlign = CommandPicture(this, u"CommandTextAlign"_s, u"文本对齐"_s);
    grid->addWidget(ParaToArt, 5, 0, 1, 2);
    grid->addWidget(ArtToPara, 5, 2, 1, 2);
    grid->addWidget(CommandSplitText, 6, 0, 1, 4);
    grid->addWidget(BreakIntoStrokes, 7, 0, 1, 2);
    grid->addWidget(CommandTextAlign, 7, 2, 1, 2);

    // name and handler are captured by value because the connection outlives this call.
    auto door = [this](QAbstractButton* b, const QString& name, void (TextShapeWork::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, name, handler] { platform::RunDoor(name, [&] { (this->*handler)(); }); });
    };
    door(BreakApartTextIntoLine, u"打散文本"_s, &TextShapeWork::BreakApartTextIntoLine_Click);
    door(CombineTextTogether, u"合并文本"_s, &TextShapeWork::CombineTextTogether_Click);
    door(ParaToArt, u"段落转美术"_s, &TextShapeWork::ParaToArt_Click);
    door(ArtToPara, u"美术转段落"_s, &TextShapeWork::ArtToPara_Click);
    door(CommandSplitText, u"文本成列"_s, &TextShapeWork::CommandSplitText_Click);
    door(BreakIntoStrokes, u"拆字成笔画"_s, &TextShapeWork::BreakIntoStrokes_Click);
    // This button is connected apart from door because its handler returns the picker, which
    // door's void member-pointer type does not accept.
    connect(CommandTextAlign, &QAbstractButton::clicked, this,
            [this] { platform::RunDoor(u"文本对齐"_s, [this] { CommandTextAlign_Click(); }); });
}

void TextShapeWork::BreakApartTextIntoLine_Click() {
    // The options are read before RunPanelCommand, so the work uses the values as they were at the
    // click.
    const QString delimiters = Delimiter->text();
    // noSpaceBreak is the inverse of the "空格打散" box: when the box is ticked, blanks break the text
    // too.
    const bool keep = KeepDeli->isChecked(), noSpaceBreak = !IncludeSpace->isChecked();
    const bool singleChars = BreakIntoSingleChar->isChecked();
    RunPanelCommand(u"BreakApartTextIntoLine"_s, true, [&](const draw::ShapeRange& selection) {
        const draw::ShapeRange texts = FindTexts(selection, QString::fromUtf16(TextShapesQuery));
        if (texts.Count() == 0) return;
        // "打散成单字" chooses the character engine; otherwise the texts break at the delimiters.
        if (singleChars) BreakTextIntoCharacters(texts, delimiters, keep, noSpaceBreak);
        else BreakTextAtDelimiters(texts, delimiters, keep, noSpaceBreak);
    });
}

void TextShapeWork::CombineTextTogether_Click() {
    // The radio buttons set two flags: H2H gives rows joined in line, H2V rows not in line, V2H
    // columns joined in line, and V2V columns with neither flag.
    const bool byRows = H2H->isChecked() || H2V->isChecked();
    const bool joinInLine = H2H->isChecked() || V2H->isChecked();
    const QString separator = CombineDelimiter->text();
    RunPanelCommand(u"CombineCDRTextByRowCol"_s, true, [&](const draw::ShapeRange& selection) {
        const draw::ShapeRange texts = FindTexts(selection, QString::fromUtf16(TextShapesQuery));
        if (texts.Count() > 0) CombineTextsByBands(texts, byRows, joinInLine, separator);
    });
}

void TextShapeWork::ParaToArt_Click() {
    RunPanelCommand(u"ParaToArt"_s, true, [](const draw::ShapeRange& selection) {
        // The query skips texts whose story is one empty paragraph, as does the one for the
        // reverse conversion.
        for (const draw::Shape& s : FindTexts(selection, QString::fromUtf16(ParagraphTextsQuery)).items())
            s.Text().ConvertToArtistic();
    });
}

void TextShapeWork::ArtToPara_Click() {
    RunPanelCommand(u"ArtToPara"_s, true, [](const draw::ShapeRange& selection) {
        for (const draw::Shape& s : FindTexts(selection, QString::fromUtf16(ArtisticTextsQuery)).items())
            s.Text().ConvertToParagraph();
    });
}

void TextShapeWork::CommandSplitText_Click() {
    RunPanelCommand(u"文本成列"_s, true, [](const draw::ShapeRange& selection) {
        const draw::ShapeRange texts = FindTexts(selection, QString::fromUtf16(SplitTextsQuery));
        if (texts.Count() == 0) return;
        // The columns start right of all the selected texts and share their common top; x advances
        // as each column is placed.
        double x = texts.RightX();
        SplitTextsIntoColumns(texts, x, texts.TopY());
    });
}

void TextShapeWork::BreakIntoStrokes_Click() {
    RunPanelCommand(u"BreakApartTextCurveIntoStrokes"_s, false, [](const draw::ShapeRange& selection) {
        // This command does not require a selection to start; instead the count is tested here on
        // a clone of the range.
        const draw::ShapeRange shapes = selection.Clone();
        if (shapes.Count() > 0) BreakTextIntoStrokes(shapes);
    });
}

QWidget* TextShapeWork::CommandTextAlign_Click() {
    // With no registered factory, or a factory that returns nothing, the click opens no window.
    if (!NewTextAlignPicker) return nullptr;
    QWidget* picker = NewTextAlignPicker();
    if (!picker) return nullptr;
    picker->setWindowTitle(u"智能段落文本对齐设置"_s);
    // Inside the text window the panel's own position is relative to it; the picker, a
    // window of its own, opens at the panel's place on the screen.
    picker->move(isWindow() ? pos() : mapToGlobal(QPoint(0, 0)));
    picker->show();
    return picker;
}

void TextShapeWork::Form_Click() { SetFormTopMost(this, false); }

void TextShapeWork::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    // The press is passed on so the base class still handles it.
    QWidget::mousePressEvent(event);
}

} // namespace qv
