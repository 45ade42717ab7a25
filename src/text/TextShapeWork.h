#pragma once
// The text-object panel "文本对象处理": commands on the selected texts of the document —
// break apart at delimiters (into lines, words or characters), combine loose texts by
// rows or columns, paragraph text to artistic text and back, each line's words into
// columns, texts and curves into strokes — and the text-alignment picker.
//
// A panel: the text window makes a new instance with its "+" button, places it and
// registers it; the panel does not register itself, and leaves OpenFormList when it is
// destroyed. Several may exist at once, each with its own options; every instance starts
// from the load defaults. Handlers are public so that tests drive the panel as a user
// would.
//
// Each command: CheckAppRun(true); an empty selection ends it silently where the command
// needs one; then one undo group. The engines (C_CombineBreakApart.h) end quietly on a
// host failure; the group is closed all the same.
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qv {

namespace draw {
class ShapeRange;
}

// Makes a new text-alignment picker (not shown); set by the folder's registration, so the
// panel does not depend on the picker's header. Unset, "文本对齐" does nothing.
inline std::function<QWidget*()> NewTextAlignPicker;

class TextShapeWork : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"TextShapeWork";
    // The texts of a selection the conversions and the column split leave alone: a story
    // of one empty paragraph.
    static constexpr const char16_t* ParagraphTextsQuery =
        u"@type='text:paragraph' and not(@com.Text.Story.Characters.Count=1 and @com.Text.Story= '')";
    static constexpr const char16_t* ArtisticTextsQuery =
        u"@type='text:artistic' and not(@com.Text.Story.Characters.Count=1 and @com.Text.Story= '')";
    static constexpr const char16_t* SplitTextsQuery =
        u"@com.type=6 and not(@com.Text.Story.Characters.Count=1 and @com.Text.Story= '')";

    // Form_Load: the defaults ("空格打散" ticked, "行>行" chosen, no delimiter), on top and
    // centred on the screen.
    explicit TextShapeWork(QWidget* parent = nullptr);
    ~TextShapeWork() override;

    // ---- Handlers ----
    // "在分割符处打散文本：" (undo group "BreakApartTextIntoLine").
    void BreakApartTextIntoLine_Click();
    // "按顺序合并离散文本" ("CombineCDRTextByRowCol").
    void CombineTextTogether_Click();
    // "段落转美术" ("ParaToArt") and "美术转段落" ("ArtToPara").
    void ParaToArt_Click();
    void ArtToPara_Click();
    // "各行按空格拆分成列|||||" ("文本成列").
    void CommandSplitText_Click();
    // "拆字成笔画" ("BreakApartTextCurveIntoStrokes"); needs no selection.
    void BreakIntoStrokes_Click();
    // "文本对齐": a new text-alignment picker "智能段落文本对齐设置" at this panel's place on
    // the screen, shown without waiting; every click makes another. Answers it.
    QWidget* CommandTextAlign_Click();
    // A click on the panel's background: on top again.
    void Form_Click();

    // ---- Controls ----
    QLineEdit* Delimiter = nullptr;
    QCheckBox* KeepDeli = nullptr;
    QCheckBox* IncludeSpace = nullptr;
    QCheckBox* BreakIntoSingleChar = nullptr;
    QRadioButton* H2H = nullptr;
    QRadioButton* H2V = nullptr;
    QRadioButton* V2V = nullptr;
    QRadioButton* V2H = nullptr;
    QLabel* LabelCombineDelimiter = nullptr;
    QLineEdit* CombineDelimiter = nullptr;
    QToolButton* BreakApartTextIntoLine = nullptr;
    QToolButton* CombineTextTogether = nullptr;
    QToolButton* BreakIntoStrokes = nullptr;
    QToolButton* CommandTextAlign = nullptr;
    QPushButton* ParaToArt = nullptr;
    QPushButton* ArtToPara = nullptr;
    QPushButton* CommandSplitText = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateControls();
};

// Each text of Texts (in the range's order) split into column texts right of X, their
// tops on Y: its lines (breaks CR, LF and character 11, a run of them one break) cut at
// their blanks (U+3000 one too, a run of them one), word j of every line a line of
// column j; each column a new artistic text of size 10 on the document's active layer
// with the text's fill, outline and text attributes, its left 1 mm right of the column
// before (of X for the first). X ends at the last column's right edge. Host failures
// pass to the caller.
void SplitTextsIntoColumns(const draw::ShapeRange& Texts, double& X, double Y);

} // namespace qv
