#pragma once
// The font window "字体管理": the installed font families, each drawn in its own face,
// with an index of their first characters, a search by name and pinyin, the user's font
// folder, and size and style choices. A double-click on a font applies it to the selected
// texts of the document, or hands it to the window that opened this one as a font picker
// (FontPicker.h).
//
// A resident window: the shell loads it hidden at start-up (LoadForm("FontManagement"))
// and enters it in OpenFormList with state "0"; icon 2 and hot key 9 show it. Loading
// neither registers it nor keeps it on top. Its close box only hides it (ParentForm
// cleared, state "0"); it closes for good only once the shell has set QuitQuorvilla at
// exit. It reads the installed fonts when it loads and on "刷新" only.
//
// Files of the window: FontManagement.cpp (load, life, index, search, refresh, size box),
// FontManagement_Layout.cpp (the controls and their places), FontManagement_Apply.cpp
// (the double-click: picker hand-off and applying to the document). Handlers are public
// so that tests drive the window as a user would.
#include "text/FontNames.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class FlexGrid;
namespace draw {
class TextRange;
}

// Fills a font list: the grid keeps its header row, FontInitialList starts again, and one
// row per installed family (InstalledFontFamilies' order) goes through EnumFontFamProc.
// The grid does not redraw while it fills. Answers "".
QString LoadFontsToGrid(FlexGrid* Grid);

// One family of the enumeration: a listed face (IsListedFontFace, the name taken up to
// its first NUL) adds its first character to FontInitialList and a row with the name in
// column 1, whose cell is drawn in that face at the grid's size. The face is only named
// here: it is loaded when the cell is painted. Answers true: the enumeration goes on.
bool EnumFontFamProc(FlexGrid* Grid, const QString& FaceName);

class FontManagement : public QWidget {
    Q_OBJECT
    // The shell and the picker's callers reach these by name (QObject::setProperty).
    Q_PROPERTY(QString ParentForm MEMBER ParentForm)
    Q_PROPERTY(bool QuitQuorvilla MEMBER QuitQuorvilla)
    Q_PROPERTY(QString CurSelectFont MEMBER CurSelectFont)
public:
    static constexpr const char16_t* FormName = u"FontManagement";
    // Grid1's columns.
    enum { ColName = 1, ColLabel = 2, ColDescription = 3, ColMark = 4 };

    // Loads the window (Form_Load, every step's failure ignored): the grids set up, the
    // list filled, the index made, QuitQuorvilla false. Not shown, not registered.
    explicit FontManagement(QWidget* parent = nullptr);
    ~FontManagement() override;

    // "TextWork" or "TableDeal" while the window serves that window as a font picker.
    QString ParentForm;
    // Set by the shell just before it unloads the window at exit.
    bool QuitQuorvilla = false;
    // The font name of the last double-clicked row.
    QString CurSelectFont;
    // Set while the list is filled or re-sorted; the double-click then changes nothing.
    bool FontListBusy = false;

    // The choice of OptionCNEN.
    FontNameScope Scope() const;

    // Fills the index from FontInitialList for the chosen option (nothing for an empty
    // list); the index is not emptied first.
    void CreateFontNameIndex();

    // ---- Handlers ----
    // Option "中" (0), "英" (1), "全" (2): the index made again, then the search.
    void OptionCNEN_Click(int Index);
    // A click on the index at a point of its viewport: a cell beyond the header row and
    // column puts its text into SearchFonts; then the search runs.
    void Grid2_Click(const QPoint& ViewportPos);
    // KeyUp of SearchFonts: Enter (key code 13) runs the search, other keys nothing.
    void SearchFonts_KeyUp(int KeyCode);
    // The search for SearchFonts' text: focus to the index, the name column white; an
    // empty text marks every row "0" without reordering; otherwise matches are marked
    // "1" and coloured RGB 220, 255, 220, the list sorted on the mark (matches first) and
    // its first row's name made current.
    void RunSearch();
    // "刷新": fontconfig asked afresh, the list filled again, the index made again.
    void RefreshFonts_Click();
    // "安装字体": opens the user's font folder (made when missing) with the desktop's
    // file manager; fonts put there appear after "刷新".
    void CommandInstallFont_Click();
    // "字号": shows or hides the size box and "pt"; ticked, it takes the size and styles
    // of the first selected text of the document when there is one.
    void CheckSetFontSize_Click();
    // The size box keeps a number text without minus sign, with a decimal point.
    void TextFontSize_Change();
    // A click on the list changes nothing.
    void Grid1_Click() {}
    // A click on a header cell of the list sorts it by that column (again: the other way
    // round), with FontListBusy set.
    void Grid1_HeaderClick(int Col);
    // The double-click on the list at a point of its viewport (FontManagement_Apply.cpp).
    void Grid1_DblClick(const QPoint& ViewportPos);
    // Activate: the controls visible, the list at the left edge, on top, not centred.
    void Form_Activate();
    // A click on the window's background: on top, not centred.
    void Form_Click();

    // ---- Controls ----
    QLineEdit* SearchFonts = nullptr;
    std::array<QRadioButton*, 3> OptionCNEN{};
    QPushButton* RefreshFonts = nullptr;
    QPushButton* CommandInstallFont = nullptr;
    FlexGrid* Grid2 = nullptr;
    QFrame* FrameFont = nullptr;
    QCheckBox* CheckSetFontSize = nullptr;
    QLineEdit* TextFontSize = nullptr;
    QLabel* LabelPt = nullptr;
    QCheckBox* CheckFontUnderline = nullptr;
    QCheckBox* CheckFontBold = nullptr;
    QCheckBox* CheckFontItalic = nullptr;
    FlexGrid* Grid1 = nullptr;
    QCheckBox* CheckLabel = nullptr;
    QCheckBox* CheckDescription = nullptr;

protected:
    // QueryUnload.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Keeps the window on top from its first showing on (the flag can only be set on a
    // hidden window), though loading it does not.
    void setVisible(bool visible) override;

private:
    void CreateControls(); // FontManagement_Layout.cpp
    void SetUpGrids();
    // Fills the list with FontListBusy set and makes each row's search key.
    void FillFontList();
    void MakeSearchKeys();
    // The double-click's two roads (FontManagement_Apply.cpp).
    void HandFontToPicker();
    void ApplyFontToDocument();
    void ApplyFontSettings(draw::TextRange& Range);

    QHash<QString, FontSearchEntry> m_searchKeys;
    int m_sortCol = -1;
    bool m_sortDescending = false;
};

} // namespace qv
