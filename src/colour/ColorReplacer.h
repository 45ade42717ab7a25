#pragma once
// The colour replacer "颜色替换" (icon 17, hot key 11): two colour slots, the find colour
// and the replacement colour, each of which may mean no colour ("无"), every way to fill
// them (the colour dialog, eyedroppers, the selection's fill or outline, palette swatches
// dragged onto a slot, copy and exchange), and the runs that change the document: one
// replacement, the pair list with its batch, and the exchange of the two colours. Every
// run is a call of ReplaceColor (C_ColorReplacer.h) on the shapes of a scope: every page,
// the active page or the selection.
//
// The window is the registry's single instance "ColorReplacer". Both slot colours exist
// from the start as free host colours (CMYK 0,0,0,0), so the slots, the pair list and
// exchanging the slots work before the window has reached the drawing host.
//
// Files: ColorReplacer.cpp (load, controls, slots shown), ColorReplacer_Palettes.cpp (the
// palette list and the swatch grid), ColorReplacer_Pickers.cpp (the other ways to fill a
// slot), ColorReplacer_Runs.cpp (the document runs and the pair list). Handlers and state
// are public so that tests drive the window as a user would. docs/colour-replacer.md
// holds the decisions.
#include "automation/draw/Color.h"
#include "automation/draw/Palette.h"
#include "automation/draw/ShapeRange.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace qv {

class FlexGrid;

class ColorReplacer : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"ColorReplacer";
    // The private type of a swatch dragged from the swatch grid onto a slot.
    static constexpr const char16_t* SwatchMimeType = u"application/x-quorvilla-swatch";

    // Load: the grids laid out, the host reached (EnsureReplacerReady), the options at
    // their defaults; topmost, centred and registered in OpenFormList.
    explicit ColorReplacer(QWidget* parent = nullptr);
    ~ColorReplacer() override;

    // ---- Window state ----
    draw::Color FindColor;
    draw::Color ReplacementColor;
    bool FindIsNone = false;
    bool ReplacementIsNone = false;
    // The palette the palette list chose last.
    draw::Palette CurrentPalette;
    // The palette whose colours the swatch grid shows; swatch presses read this one.
    draw::Palette SwatchPalette;
    // The name of the palette the swatch grid shows ("" while it shows none).
    QString Grid1Tag;
    qint32 SwatchColumns = 12;
    qint32 PressedSwatchRow = 0;
    qint32 PressedSwatchCol = 0;
    // 0 every page of the document, 1 the active page, 2 the selection.
    qint32 ReplaceScope = 0;

    // ---- Runs (the caller has attached and opened the command group) ----
    // One replacement over ReplaceScope with the slots and options; an error outside
    // ReplaceColor is told as "错误: " and its description.
    void DoReplace();
    // Exchanges the find and replacement colours in the document over ReplaceScope in
    // three passes through a temporary colour absent from the scope; the slots end as
    // they began. An error is told as "Unexpected error occured: " and its description.
    void InvertColors();
    // One replacement over ReplaceScope, errors to the caller.
    void inv();

    // ---- Handlers ----
    void Form_Click();
    void cb1_Click();
    void chSpotPals_Click();
    // A press on the swatch grid at (x, y) of its viewport.
    void Grid1_MouseDown(Qt::MouseButton button, int x, int y);
    void cmFind_Click();
    void cmReplace_Click();
    // A swatch dropped on the find or the replacement slot.
    void cmFind_Drop();
    void cmReplace_Drop();
    void fEyedropper_Click();
    void rEyedropper_Click();
    // 0 the selection's fill, 1 its outline, 2 no colour.
    void fCurShape_Click(int Index);
    void rCurShape_Click(int Index);
    void cmCopyColor_Click();
    void CMSwap_Click();
    void cmOK_Click();
    void CommandAdd_Click();
    void CommandDel_Click();
    // A press on the pair list at (x, y) of its viewport.
    void Grid3_MouseDown(Qt::MouseButton button, int x, int y);
    void CommandReplaceList_Click();
    void cmInvert_Click();

    // ---- Operations ----
    bool EnsureReplacerReady();
    void ShowFindColor();
    void ShowReplacementColor();
    void FillPaletteList();
    void FillSwatchGrid(const draw::Palette& palette);
    void PickSwatchColor(int row, int col, bool toFind);
    void PickColorWithEyedropper(bool toFind);
    void TakeColorFromSelection(bool toFind, bool outline);
    void AddPairToList();
    // "Y" (no colour) or "N", "|", the colour's host text.
    static QString PairEntryText(const draw::Color& colour, bool isNone);
    // A new colour read from a PairEntryText, isNone set from its flag; nothing (isNone
    // untouched) for an empty text. HostError for a colour text the host cannot read.
    static std::optional<draw::Color> ParsePairEntry(const QString& text, bool& isNone);

    // Operations no control calls: palettes of the selection's or the document's colours
    // with the inks of their duotone bitmaps (every error ignored; null when the host
    // refused the palette), and two hexadecimal helpers.
    draw::Palette CreateSelectionInkPalette();
    draw::Palette CreateDocumentInkPalette();
    // The value in upper-case hexadecimal, left-padded with "0" and cut to its last
    // `length` characters.
    static QString HexPad(qint32 value, qint32 length);
    // The hexadecimal text's value as a 16-bit word (a negative result gains 65536);
    // std::invalid_argument for a text that is no hexadecimal number.
    static qint32 HexToWord(const QString& text);

    // ---- Controls ----
    QComboBox* cb1 = nullptr;
    QCheckBox* chSpotPals = nullptr;
    FlexGrid* Grid1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblFind = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblReplace = nullptr;
    QLabel* cmFind = nullptr;
    QLabel* cmReplace = nullptr;
    QToolButton* fEyedropper = nullptr;
    QToolButton* rEyedropper = nullptr;
    std::array<QToolButton*, 3> fCurShape{};
    std::array<QToolButton*, 3> rCurShape{};
    QToolButton* cmCopyColor = nullptr;
    QToolButton* CMSwap = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* ReplaceFill = nullptr;
    QCheckBox* ReplaceOutline = nullptr;
    QCheckBox* InGroup = nullptr;
    QCheckBox* ReplaceInsideText = nullptr;
    QListWidget* cbScope = nullptr;
    QPushButton* cmInvert = nullptr;
    QPushButton* cmOK = nullptr;
    QPushButton* CommandAdd = nullptr;
    QPushButton* CommandDel = nullptr;
    FlexGrid* Grid3 = nullptr;
    QLabel* Info = nullptr;
    QPushButton* CommandReplaceList = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void LayOutGrids();
    void ShowColorSwatch(const draw::Color& colour, QLabel* swatch, QLabel* name, bool isNone);
    // The slot a picker fills.
    draw::Color& slotColour(bool toFind) { return toFind ? FindColor : ReplacementColor; }
    bool& slotIsNone(bool toFind) { return toFind ? FindIsNone : ReplacementIsNone; }
    void showSlot(bool toFind);
    void setNoColour(bool toFind);
    void colourDialog(bool toFind);
    void curShapeClick(bool toFind, int Index);
    void dropSwatch(bool toFind);
    // The pair of a row of the pair list into the slots; false when the row has none.
    bool loadPair(int row);
    // The palette whose name contains `text` last among the open ones; null when none.
    draw::Palette lastOpenPaletteContaining(const QString& text) const;
    // Whether a shape of the scope (PowerClip contents included) uses a colour a
    // replacement of `colour` would find.
    bool scopeUsesColour(const draw::Color& colour);
    // The colour the exchange passes through: one of the host's fixed palette that the
    // scope does not use.
    draw::Color temporaryColour();
    // Runs `run` on the shape range of each place of ReplaceScope ("第2页", "当前页面",
    // "选区"); with every page, each page is active while its range runs, and the page
    // active before is active again afterwards, also after a failure.
    void forEachScopeRange(const std::function<void(const QString& place, const draw::ShapeRange& range)>& run);
    QColor swatchColour(int row, int col) const;
    void setPairCell(int row, int col, const draw::Color& colour, bool isNone, const QString& entry);
    // Tells the user where ReplaceColor stopped since the last call, and forgets it.
    void reportStopped();
    // The frame of a command on the document: attach (a failure ends it), Info busy while
    // it runs (showBusy), one command group around `work`; every failure from here on
    // ignored; afterwards where a replacement stopped is told.
    void runDocumentCommand(const QString& groupName, bool showBusy, const std::function<void()>& work);
    void startSwatchDrag();

    // Where a ReplaceColor call of the current command stopped ("第2页", "选区", ...).
    QStringList m_stopped;
    // The pair of the batch under way, for the places above ("" outside a batch).
    QString m_pairPlace;
    QPoint m_swatchPressAt;
    bool m_swatchPressed = false;
    bool m_slotsShown = false;
    // The swatch grid's colours, cell by cell from (1, 1) (the no-colour cell) on.
    std::vector<QColor> m_swatches;
};

} // namespace qv
