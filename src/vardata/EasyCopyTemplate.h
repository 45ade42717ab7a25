#pragma once
// The template state of the variable-data window: the current template's element and
// action grids, its serial, preview and document, and the list of templates loaded from
// the document or the library (entry r belongs to row r of GridMultiModl). The window
// owns one and places its grids and frames; the batch and the template library call the
// members below. Every change of the current template is written back into the current
// entry's string, so that the loaded list always holds what the grids show.
#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QEvent;
class QEventLoop;
class QLabel;
class QPixmap;
class QPushButton;
class QWidget;

namespace qv {
class FlexGrid;
}

namespace qv::vardata {

class EasyCopyTemplate : public QObject {
    Q_OBJECT
public:
    // The grids and frames are made as children of `host` (may be null in tests).
    explicit EasyCopyTemplate(QWidget* host = nullptr);
    ~EasyCopyTemplate() override;

    // The template document and the current template's fields.
    draw::Document ModlCDRDOC;
    QString CurModlSN;
    QString ModlPicBase64;
    QString CDRPath;
    // The work folder "EasyCopy" under the program folder, made when missing.
    static QString WorkFolder();

    FlexGrid* GridModl = nullptr;
    FlexGrid* GridAction = nullptr;
    FlexGrid* GridMultiModl = nullptr;
    QWidget* Frame1 = nullptr;         // "当前文档中已选模板"
    QWidget* EasycopyFrame = nullptr;  // the editing frame
    QLabel* ModlPic = nullptr;
    // The path grid of the mode "指定位置尺寸" ("编号", "中心X", "中心Y", "宽", "高", mm) in
    // its frame, with the capture "指定路径" and the clear "清".
    QWidget* FramePath = nullptr;
    FlexGrid* GridPath = nullptr;
    QPushButton* CommandApplyRoutine = nullptr;
    QPushButton* CommandDelPath = nullptr;
    // Appends a row per selected shape of the active document, in reading order 1.
    void CommandApplyRoutine_Click();
    // Empties the path grid (back to its heading row).
    void CommandDelPath_Click();
    QString ModlPicPath() const { return m_modlPicPath; }

    // The loaded-template list: one string per data row of GridMultiModl; the current
    // entry's row (0: none).
    QStringList ModlInfoList;
    int CurModlRow = 0;
    // Appends an entry (SN, preview file, string) and answers its row.
    int AddLoadedTemplate(const QString& sn, const QString& previewPath, const QString& info);

    QString BuildModlInfoStr() const;
    void ParseModlInfoStr(const QString& elementSection);
    void ParseActionInfoStr(const QString& actionSection);
    // Replaces the action grid's rows (names, action) — what the action editor and the
    // window's action commands do through the grid; the current entry follows.
    void SetActionRows(const QList<QPair<QString, QString>>& rows);
    void CreateModlElements(bool NewModl);
    static QString RefreshModlInfoStr(const QString& oldElementSection, const draw::ShapeRange& shapes,
                                      QString& oldNewIdPairs);
    static QString RefreshActionInfoStr(const QString& oldActionSection, const QString& oldNewIdPairs,
                                        const QString& elementSection);
    static QString RemapModlInfoStr(const QString& info, QString& previewPath, const draw::ShapeRange& shapes);
    // Stores the current template into ModlCDRDOC (the active document when there is
    // none); 1 when it was stored there already. `heldChanges`, when given, receives
    // whether that document held unsaved changes before this store: the store is a change
    // of its own, which callers must not take for the user's.
    int SaveModlInfoStrToCDRDOC(bool* heldChanges = nullptr);
    QString RefreshModlPreview();
    // The double-click on a row of GridMultiModl (the heading row does nothing).
    void SwitchToTemplate(int row);
    // The document-template window; pick mode loads the ticked templates.
    void ShowDocModlList(bool PickMode, QWidget* owner = nullptr);

    // The element picture files written so far (deleted when the window unloads).
    QStringList PictureFiles() const { return m_files; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupGrids(QWidget* host);
    void SetupPathGrid(QWidget* host);
    void StoreCurrentEntry();
    void ShowModlPic(const QString& path);
    void ShowModlPic(const QString& path, const QPixmap& picture);
    int AddLoadedTemplate(const QString& sn, const QPixmap& preview, const QString& info);
    // Appends the made elements' rows at once, each with its picture (null for texts).
    void AppendElementRows(const QList<QPair<struct ModlElementRow, QPixmap>>& made);
    bool CheckSaved(const draw::Document& doc);

    QString m_modlPicPath;
    QStringList m_files;
    QEventLoop* m_waitingLoop = nullptr;
};

// The file name a picture of this element gets in the work folder: the name itself when
// it is a harmless file name, else `fallback`.
QString ElementPictureName(const QString& name, const QString& fallback);

} // namespace qv::vardata
