#pragma once
// "收藏夹" (registry name "Favorites", icon 19, hot key 20): favourite web sites by
// category, kept in the settings database's tables Favorites and FavoritesClass.
// A browse view shows the categories and the chosen category's sites as picture tiles
// (ten to a row, most used first; a click opens the site and counts the use); two list
// views add, change and delete categories and sites.
//
// Every statement binds its values, so apostrophes in names and addresses are plain text.
// Only http and https addresses open (an address without a scheme is taken as http);
// others are refused and not counted. The connection stays open between commands
// (FavConnection/FavRecordset) until the next command replaces it or the window goes.
//
// GetIcon_Click takes the picture of a new entry from the clipboard; without one it opens
// the registered window "ScreenCapture" not modally, with its properties Method
// "Favorites" and FName IconFile set, and that window's hand-off calls GetIcon_Click
// again through InvokeFormMethod("Favorites", "GetIcon_Click").
//
// Single instance, topmost, in OpenFormList while it lives. Handlers are public so that
// tests drive the window as a user would.
#include "common/B_ADODB.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace qv {

class FlexGrid;

// The address a stored favourite opens: http and https addresses as they are, an
// address without a scheme as http; an invalid QUrl for anything else (file:, local
// paths, javascript:, mailto:, ...).
QUrl FavoriteWebAddress(const QString& stored);

class Favorites : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"Favorites";
    // The registry name of the capture window this one hands off to.
    static constexpr const char16_t* CaptureFormName = u"ScreenCapture";

    explicit Favorites(QWidget* parent = nullptr);
    ~Favorites() override;

    // Controls (object names as given).
    QRadioButton* OptionAddType[3] = {};
    FlexGrid* GridClass = nullptr;
    FlexGrid* Grid1 = nullptr;
    FlexGrid* GridAll = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* TextClass = nullptr;
    QComboBox* ComboClass = nullptr;
    QLineEdit* TextDesCription = nullptr;
    QLineEdit* TextUrl = nullptr;
    QLabel* GetIcon = nullptr;
    QLabel* PictureAdd = nullptr;
    QPushButton* CommandAdd = nullptr;
    QPushButton* CommandDelete = nullptr;
    QLabel* LabelClass = nullptr;
    QLabel* LabelDesCription = nullptr;
    QLabel* LabelUrl = nullptr;
    // The hidden menu "删除" with "删除当前网址"; it has no command.
    QMenu* MenuDelete = nullptr;

    // State.
    Connection FavConnection;
    Recordset FavRecordset;
    QString SelectedClass;
    bool Loading = false;
    QString IconFile;

    // The picture shown in PictureAdd; null while the placeholder shows.
    QImage AddedPicture() const;
    // Shows the bytes of a picture file in PictureAdd; "添加" stores exactly these bytes.
    void ShowPictureBytes(const QByteArray& Bytes);

    // Views (the options' clicks).
    void OptionAddType_Click(int Index);
    // Loaders.
    void LoadClassList();
    void LoadClassTiles();
    void LoadSiteList();
    void LoadSiteTiles();
    // Cell clicks of the tile grids.
    void GridClass_Click(int Row, int Col);
    void Grid1_Click(int Row, int Col);
    // Edits reported by the list grid.
    void GridAll_CellChange(int Row, int Col);
    void CommandAdd_Click();
    void CommandDelete_Click();
    void Form_Click();

    bool CategoriesView() const;
    bool SitesView() const;

public slots:
    // Takes the picture of a new entry (also the capture window's hand-off).
    void GetIcon_Click();

protected:
    void mousePressEvent(class QMouseEvent* event) override;
    void closeEvent(class QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ShowPlaceholder();
    // Closes the window from the event loop, so that a loader running inside the
    // window's own construction may ask for it.
    void CloseSoon();
    // The capture window, shown with the hand-off; false when none is registered.
    bool OpenCapture();
    // The list edits; false (with the database's error) when a statement fails.
    bool EditSite(int Row, int Col, const QString& NewText, QString& Error);
    bool EditCategory(int Row, int Col, const QString& NewText, QString& Error);

    QImage m_picture;
    // The bytes "添加" stores: the taken picture's file, or the placeholder's JPEG.
    QByteArray m_pictureBytes;
    bool m_closing = false;
};

} // namespace qv
