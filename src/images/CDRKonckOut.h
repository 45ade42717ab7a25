#pragma once
// The mask cut-out window "蒙版抠图": a bitmap of the active document (the source) made
// transparent through a second bitmap (the mask) whose brightness at each pixel decides
// the alpha between two limits, with a white and a black point picked on the mask. The
// pixel work is MaskCutOut (images/C_MaskCutOut.h).
//
// Doors: icon 13 opens the window by name. Loading enters it in OpenFormList, keeps it on
// top and centres it; destroying it (its close box) leaves the list and deletes the work
// files it put into the KnockOut folder (the cut-out editor works there at the same time).
//
// Files: CDRKonckOut.cpp (load, unload, layout, the timer's RefreshState, the limit boxes,
// drops), CDRKonckOut_Commands.cpp (the buttons and the point pick). Handlers are public
// so that tests drive the window as a user would; every handler runs inside RunDoor.
#include "automation/draw/Shape.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

namespace qv {

struct KnockoutDrop;

class CDRKonckOut : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"CDRKonckOut";
    static constexpr int ProgressFullWidth = 2175; // twips

    explicit CDRKonckOut(QWidget* parent = nullptr);
    ~CDRKonckOut() override;

    // Window state.
    draw::Shape SourceBitmap;
    draw::Shape MaskBitmap;
    qint32 SourceStaticID = 0; // 0 none taken, -1 gone from the active page
    qint32 MaskStaticID = 0;
    qint32 ExportResolution = 0;
    QPointF WhitePointOffset{-1, -1}; // mm from the mask's top-left corner, y down
    QPointF BlackPointOffset{-1, -1};
    QString WorkFolder;
    QString SourcePreviewPath;
    QString MaskPreviewPath;
    bool Updating = false;
    // The files this window put into WorkFolder; deleted when it closes.
    QStringList WorkFiles;

    // Controls.
    QFrame* FrameCDRKnockou = nullptr;
    QLabel* ImageOri = nullptr;
    QLabel* ImageMask = nullptr;
    QPushButton* GetOriBmp = nullptr;
    QPushButton* CreateMask = nullptr;
    QPushButton* InvertMask = nullptr;
    QPushButton* FeatherMask = nullptr;
    QScrollBar* FeatherValue = nullptr;
    std::array<QPushButton*, 2> CorAssign{};
    std::array<QColor, 2> CorAssignColour{QColor(255, 255, 255), QColor(31, 26, 23)};
    QLineEdit* MinTrans = nullptr;
    QLineEdit* MaxTrans = nullptr;
    QPushButton* EdgeFeather = nullptr;
    QLabel* ProgressBar = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void GetOriBmp_Click();
    void CreateMask_Click();
    void InvertMask_Click();
    void FeatherMask_Click();
    void CorAssign_Click(int Index);
    void EdgeFeather_Click();
    void MinTrans_Change();
    void MaxTrans_Change();
    void FeatherValue_Change();
    void RefreshState();

public:
    void DropOnImageOri(const KnockoutDrop& Drop);
    // The swatch's colour as an OLE colour (R | G << 8 | B << 16).
    qint32 SwatchColour(int Index) const;

private:
    void CreateControls();
    void SetSwatch(int Index, const QColor& Colour);
    void ShowThumbnail(QLabel* Label, const QString& Path);
    // The thumbnail of the shape alone (it is selected first); the path, or "".
    QString Thumbnail(const draw::Shape& Shape);
    void ImportDroppedFile(const QString& Path);
    void DeleteWorkFiles();
    // Private routines of the window that no command calls.
    void DoNothingWith(const QString&) {}
    void CheckMinTrans();
    void CheckMaxTrans();
    void CheckFeatherValue();
    void mousePressEvent(class QMouseEvent* event) override;
};

} // namespace qv
