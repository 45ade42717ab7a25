#pragma once
// The colour-management window "颜色管理" (icon 23, hot key 14): two pages, fountains and
// colour schemes, switched by the menu items "渐变" and "配色", over one library grid
// that shows the current page's library (ColourLibrary) as thumbnails. A click on an
// entry picks its text into CurrentPara; the right button on a fountain also applies it
// to the selection.
//
// The window is the registry's single instance "ColorManagement". Files:
// ColorManagement.cpp (load, controls, page switch), ColorManagement_Library.cpp (the
// library grid, picking, saving, deleting), ColorManagement_Fountain.cpp (the fountain
// page's commands), ColorManagement_Schemes.cpp (the scheme lists and their texts),
// AngleDial (the angle dial). Handlers and state are public so that tests drive the
// window as a user would. docs/colour-management.md holds the decisions.
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace qv {

class AngleDial;
class FlexGrid;

class ColorManagement : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"ColorManagement";
    // Columns of the library grid (the disabled box ColNum shows it).
    static constexpr int LibraryColumns = 8;

    // Load: the grids laid out, the work folders made, the boxes filled, the fountain
    // page shown with its library; topmost, centred and registered in OpenFormList.
    explicit ColorManagement(QWidget* parent = nullptr);
    ~ColorManagement() override;

    // ---- Window state ----
    // The fountain or scheme text picked or made last; one value for both pages.
    QString CurrentPara;
    // "Fountain" or "ColorGroup": the library shown, saved into and deleted from.
    QString CurrentTable;
    bool ListLoading = false;
    bool AngleDragging = false;
    QString FountainFolder;
    QString ColorGroupFolder;
    // The picture the hidden Preview box holds: the last fountain preview, the thumbnail
    // of the next fountain save.
    QImage PreviewPicture;
    // The drawn image of ExtractColor: the thumbnail of the next scheme save.
    QImage ExtractColorPicture;
    // The thumbnails the library grid shows, in list order (picture n at n - 1).
    int LibraryPictureCount = 0;

    // ---- Handlers ----
    void Form_Click();
    void ShowFountain_Click();
    void ShowColorManage_Click();
    // A press on the library grid at (x, y) of its viewport.
    void Grid1_MouseDown(Qt::MouseButton Button, int x, int y);
    void CommandSave_Click(int Index);
    void Command1_Click();
    void DelFountain_Click();
    void CreateFountain_Click(int Index);
    void CommandCreateFountain_Click();
    void CommandApplyFountain_Click();
    // The dial's pointer, in the dial's own twips from its top left.
    void PictureAngle_MouseDown();
    void PictureAngle_MouseMove(double x, double y);
    void PictureAngle_MouseUp(double x, double y);
    void FountainAngle_Change();
    // The angle box's rule, run when it is left or a command reads it (BoxRule.h).
    void FountainAngle_Leave();
    void FountainType_Click();
    void CommandReverseColor_Click();
    void CommandDistribute_Click();
    // Scheme page: take colours into the sample (0) or target (1) list; move a row (0 target
    // up, 1 target down, 2 sample down, 3 sample up); delete the selected rows (0 sample,
    // 1 target); recolour the selection row by row.
    void CommandGetColorGroup_Click(int Index);
    void ColorMove_Click(int Index);
    void DelRow_Click(int Index);
    void CommandColorMatch_Click();

    // ---- Operations ----
    // "Fountain" or "ColorGroup": the page and its library.
    void SwitchPage(const QString& Table);
    void ShowLibraryList();
    // The dial white with the blue pie from 3 o'clock counter-clockwise through Angle.
    void DrawAngleDial(double Angle);
    // CurrentPara := the scheme text of the list's rows ("" for an empty list).
    void GetColorGroupText(FlexGrid* List);
    // The target list refilled from CurrentPara (nothing when it is empty).
    void ShowColorGroupText();
    // A scheme row's share: kept as the fraction it came as, shown with "0.000%".
    static void SetShareCell(FlexGrid* List, int Row, const QString& Share);
    static QString ShareText(const FlexGrid* List, int Row);
    // 1 "线性", 2 "射线", 3 "圆锥", 4 "方角" (what the type box shows).
    qint32 FountainTypeNumber() const;

    // ---- Controls (objectName = the name) ----
    QMenuBar* MenuBar = nullptr;
    QAction* ShowFountain = nullptr;
    QAction* ShowColorManage = nullptr;
    QWidget* FrameFountain = nullptr;
    QWidget* FrameColorManage = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* ColNum = nullptr;
    QLabel* Label11 = nullptr;
    QToolButton* DelFountain = nullptr;
    FlexGrid* Grid1 = nullptr;
    std::array<QPushButton*, 2> CommandSave{};
    QPushButton* Command1 = nullptr;
    QLabel* Preview = nullptr;
    // Fountain page.
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label7 = nullptr;
    std::array<QToolButton*, 6> CreateFountain{};
    QLabel* Label8 = nullptr;
    QScrollBar* ColorRC = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* FountainType = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* FountainAngle = nullptr;
    AngleDial* PictureAngle = nullptr;
    QPushButton* CommandReverseColor = nullptr;
    QPushButton* CommandDistribute = nullptr;
    QLabel* PictureFountain = nullptr;
    QPushButton* CommandCreateFountain = nullptr;
    QPushButton* CommandApplyFountain = nullptr;
    QLabel* Label2 = nullptr;
    // Scheme page.
    QLabel* ExtractColor = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* ComboCorNum = nullptr;
    QCheckBox* ForceCMYK = nullptr;
    QPushButton* CommandColorMatch = nullptr;
    QLabel* Label6 = nullptr;
    FlexGrid* Grid3 = nullptr;
    QLabel* Label5 = nullptr;
    FlexGrid* Grid2 = nullptr;
    std::array<QToolButton*, 2> CommandGetColorGroup{};
    std::array<QToolButton*, 4> ColorMove{};
    std::array<QToolButton*, 2> DelRow{};

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void CreateControls();
    QWidget* CreateFountainPage();
    QWidget* CreateSchemePage();
    void ConnectControls();
    void LayOutLibraryGrid();
    void LayOutSchemeList(FlexGrid* List);
    // The preview of a fountain: the swatch's thumbnail into Preview and PictureFountain.
    void ShowFountainPreview(const QImage& Picture);
    void ClearFountainPreview();
    // A notice that the settings database could not be opened.
    static void TellLibraryClosed();
    // Runs the angle change against the document (the box already filtered).
    void ApplyAngleToSelection(double Angle);
    bool m_filteringAngle = false;
};

} // namespace qv
