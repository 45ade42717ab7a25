#pragma once
// The cut-out editor ("抠图-Trelvan"): the tool window in which the user removes the
// background of pictures. A single-instance tool window, opened by name ("Knockout")
// through the window registry; it is listed in OpenFormList while loaded, is not kept on
// top, stays out of the task bar and has a fixed frame without minimise and maximise
// boxes. It deletes itself when closed.
//
// The window owns its model (KnockoutModel: pictures, areas, state) and shows it in the
// preview box ImagePreview. Every mouse and key handler dispatches on ToolState; what
// each state shows is LookOfToolState (KnockoutToolStates.h), applied by
// ToolStateControl. The view arithmetic is KnockoutView.h, the redraw KnockoutRedraw.h.
//
// Files of the window: Knockout.cpp (load, unload, resize, tabs, options, small
// handlers), Knockout_Layout.cpp (the controls and their places), Knockout_View.cpp
// (zoom, pan, redraw, brush circle), Knockout_Mask.cpp (outlines and the mask commands),
// Knockout_Crop.cpp (the crop frame), Knockout_Brushes.cpp (the brush tools, the passes,
// the pixel undo, "重抠"), Knockout_Mouse.cpp (the preview's mouse events). Handlers are
// public so that tests drive the window as a user would.
#include "images/KnockoutCropFrame.h"
#include "images/KnockoutDrops.h"
#include "images/KnockoutModel.h"
#include "images/KnockoutRedraw.h"
#include "images/KnockoutToolStates.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

namespace qv {

class FlexGrid;
class KnockoutOverlay;
class KnockoutPreviewBox;

class Knockout : public QWidget {
    Q_OBJECT
public:
    // The window's name in the registry and in OpenFormList.
    static constexpr const char16_t* FormName = u"Knockout";
    // The progress label's full width, twips (ShowProgress).
    static constexpr qint32 ProgressFullWidth = 2200;

    // Loads the window (not shown yet): controls, defaults, tool state 11 (file list),
    // entered in OpenFormList.
    explicit Knockout(QWidget* parent = nullptr);
    // Unloads it (Form_Unload) unless that already ran.
    ~Knockout() override;

    KnockoutModel m;

    // ---- Tool states ----
    // Applies ToolState: panels, overlays, pointer; the preview takes the focus in
    // states 2 to 10 when it is visible; the window is repainted.
    void ToolStateControl();
    // The pointer the preview shows.
    KnockoutPointer CurrentPointer() const { return m_pointer; }
    // The option chosen in the group of eight (None when none is).
    KnockoutOption ChosenOption() const;
    // The option's button.
    QRadioButton* OptionButton(KnockoutOption option) const;
    // Chooses the option and runs its Click (tool pictures, keys).
    void ChooseOption(KnockoutOption option);
    // The Click of an option of the group; it does what that option does when chosen.
    void Option_Click(KnockoutOption option);
    // Tabs: 0 "工具", 1 "文件列表", 2 "帮助".
    void OptionMenu_Click(int Index);
    // A click on tool picture ToolKnockout(Index).
    void ToolKnockout_Click(int Index);
    // Remembers the state (unless already 4) and enters the zoom box.
    void ScaleRectCLK_Click();

    // ---- View (Knockout_View.cpp) ----
    // Paints the preview's picture from the model (nothing before the preview is bound).
    void RedrawPreview();
    // Preview point to image point (KnockoutView.h); ViewScale recomputed first.
    void GetRealXY(float vx, float vy, qint32& x, qint32& y, bool PicAreaLimit);
    // Only with BmpSrc: fit, zoom in or out by 10 %, zoom to a box (preview pixels).
    // Zooming past the limits says "不能再放大了！" or "不能再缩小了！" and changes nothing.
    void ScaleFitPreview();
    void ScaleLargePreview();
    void ScaleSmallPreview();
    void ScaleRectPreview(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
    // The hand (state 3): the press remembers the point; each move with the button down
    // moves the view by the drag, redraws and remembers the new point.
    void HandPress(qint32 x, qint32 y);
    void HandMove(qint32 x, qint32 y);
    // The zoom box (state 4): press shows SelectRect at the point, moves stretch it, the
    // release returns to PrevToolState, hides it and zooms to the box.
    void ZoomBoxPress(qint32 x, qint32 y);
    void ZoomBoxMove(qint32 x, qint32 y);
    void ZoomBoxRelease(qint32 x, qint32 y);
    // In states 7 and 9: PenCircle sized to the brush, centred on the pointer, its border
    // flipped between white and black.
    void PenCircleFollow(float x, float y);
    // PenCircle sized 2 × round(PenRadius × ViewScale) square.
    void SizePenCircle();

    // ---- Pictures and the crop frame (Knockout_Crop.cpp) ----
    // A whole picture enters the editor as "裁剪图片" leaves it with the frame left where
    // it was: taken for cropping, cropped whole, CALC the whole picture (state 1, the mask
    // shown). A picture that is null or cannot be held in memory is refused with a message
    // and nothing changes. SourcePath is left as it is.
    bool UseWholePicture(const QImage& picture);
    // Releases every picture, surface, area, brush and pen (KnockoutModel::DisposeAll).
    void DisposeAll();
    // The preview cleared, the file's picture taken as BmpOri (GDIpWidth, GDIpHeight its
    // size; what was open released) and shown for cropping. A file that cannot be read or
    // held is refused with a message; false then.
    bool LoadImageForCrop(const QString& Path);
    // With BmpOri: fitted as ScaleFitPreview fits, drawn on the background colour, and
    // CropArea laid exactly over the picture's rectangle. The preview is repainted in any
    // case. Resize in state 8 calls it, which resets the frame.
    void ShowImageForCrop();
    // The part of the crop frame under the preview point ("C", "T", "B", "L", "R", "LT",
    // "RB", "RT", "LB" or ""); the preview shows its pointer.
    QString HitTestCropArea(float X, float Y);
    // The crop frame in state 8: the press remembers the point and the frame; a move with
    // a button drags the part the drag's first move found; a move without one shows the
    // part's pointer; the release ends the drag.
    void CropMouseDown(float X, float Y);
    void CropMouseMove(Qt::MouseButtons Buttons, float X, float Y);
    void CropMouseUp();
    KnockoutCropBox CropFrame() const;
    // "裁剪图片" (and a double-click in state 8): FinishCropPic, then CommitOutline(False).
    void CommandCropPic_Click();
    // The working pictures made from the framed part of BmpOri (the frame's corners to
    // image pixels, held within the picture; an unmoved frame keeps the whole picture),
    // BmpOri released, the view fitted, state 1, the file list's row of SourcePath given
    // ResultPath. False, nothing changed, without BmpOri or when the crop cannot be held.
    bool FinishCropPic();

    // ---- Mask outlines (Knockout_Mask.cpp) ----
    // The outline being drawn is committed (DropLast: without its last element, the one
    // following the mouse) as one more history text, and the areas and the overlay are
    // rebuilt from the newest history text; "查看与编辑蒙版" goes on. While drawing, no
    // points do nothing at all and fewer than three elements only empty the points.
    void CommitOutline(bool DropLast);
    // Outline editing in tool state 2, preview points in. Presses and left releases act
    // only while the mask is shown. A press adds a "C" point (a new outline starts with it
    // and the element following the mouse), none when under 4 image pixels from the point
    // before in both directions; a move moves the last element; a left release more than
    // 2 pixels from the press (or the last drag end) adds a "C" point there, a click
    // makes the point just placed a corner ("P").
    void OutlineMouseDown(float X, float Y);
    void OutlineMouseMove(float X, float Y);
    void OutlineMouseUp(Qt::MouseButton Button, float X, float Y);
    // Alt while a button is down during an outline: the outline will be subtracted.
    void OutlineAltDown();
    // Ctrl+Z in state 2 (mask shown): while drawing, the last element goes (two or fewer:
    // all points); otherwise the newest history text goes and the mask is rebuilt from the
    // one before.
    void OutlineUndo();
    // Esc in state 2: the outline is dropped and the mask rebuilt from the history.
    void OutlineCancel();
    // "删": outlines and history emptied, CALC the whole picture again; pixels DELT erased
    // stay erased.
    void CommandDeleteArea_Click();
    // "提取": with KEEP and CALC, CALC erased from the result: only KEEP stays visible.
    void CommandFillCalcArea_Click();

    // ---- Brushes, passes, pixel undo (Knockout_Brushes.cpp) ----
    // "一键抠原图": the colour-difference pass with "色差运算(T)" chosen, the mask-value
    // pass with "蒙版取值（M）"; then state 7 and a redraw. No undo copy is taken.
    void CommandOneKey_Click();
    // "重抠" (only with BmpSrc): the source copied exactly over the result, state 7, CALC
    // the whole picture when neither KEEP nor CALC exists, the undo copy the source.
    void CommandNewStart_Click();
    // The one-step pixel undo: the copy taken when a stroke begins, and Ctrl+Z in states 7
    // and 9 putting it back.
    void TakePixelUndo();
    void PixelUndo();
    // The brush tools: one disc of the option's engine at image point (X, Y), radius
    // PenRadius, source BmpSrc, result BmpRst, area CALC.
    //   "复原笔(R)"      CircleBrush "完全保留", feather 0
    //   "橡皮擦(E)"      CircleBrush "完全删除", feather EraserFeather
    //   "色差运算(T)"    CircleBrush with the RealTimeAreaType text, RefColorArgb,
    //                    NearTolerance, FarTolerance, ColorDiffSel, MinTrans, MaxTrans
    //   "蒙版取值（M）"  MaskCalcBrush with the area type, MinTransAssign, MaxTransAssign,
    //                    MaskChannel, MinTrans, MaxTrans
    //   "魔术擦(W)"      CircleBrush "魔术橡皮擦", tolerance EraserTolerance
    void RestoreBrush(qint32 X, qint32 Y);
    void EraserBrush(qint32 X, qint32 Y);
    void ColorDifBrush(qint32 X, qint32 Y);
    void MaskCalcBrushAt(qint32 X, qint32 Y);
    void MagicEraserBrush(qint32 X, qint32 Y);
    // The option's disc (any other option paints nothing).
    void BrushDisc(KnockoutOption option, qint32 X, qint32 Y);
    // The straight strokes of the restore brush (feather 0) and the eraser (EraserFeather).
    void RestoreLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
    void EraserLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2);
    // The magic eraser's click: the flood fill from (X, Y).
    void MagicEraserClick(qint32 X, qint32 Y);
    // "下限值" or "上限值" as a whole number (halves to even), 0 when not a number.
    static qint32 TransLimit(const QLineEdit* box);

    // ---- The preview's mouse (Knockout_Mouse.cpp) ----
    // Nothing while SourcePath is empty. A press sets MouseIsDown, a release clears it;
    // press, move and release repaint the preview, except a move in state 8 and a move
    // in state 7 without a button or a brush. Each event goes to its tool state:
    //   2 outlines, 3 hand, 4 zoom box, 5 and 6 picking, 7 brush strokes, 8 crop,
    //   9 clone stamp, 10 saved (each move writes "可拖拽至其它程序" at the pointer; a
    //   press moved past the platform's drag distance drags the result out as a file).
    // A double-click commits the outline (state 2) or finishes the crop and makes CALC the
    // whole crop (state 8).
    void ImagePreview_MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void ImagePreview_MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, float X, float Y);
    void ImagePreview_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void ImagePreview_DblClick();
    // Brush strokes (state 7), free image points. The press takes the undo copy and paints
    // one disc (restore and eraser only without a straight stroke; the magic eraser waits);
    // each move with the button down paints one disc where the move reports the pointer,
    // without filling the gap to the one before, and leaves (LastX, LastY) at the press;
    // the release runs the magic eraser's fill when nothing was painted, and a straight
    // stroke from (LastX, LastY) when Shift was held.
    void BrushMouseDown(float X, float Y);
    // False when the move stopped early (no button down or no brush chosen).
    bool BrushMouseMove(Qt::MouseButtons Buttons, float X, float Y);
    void BrushMouseUp(float X, float Y);
    // The clone stamp (state 9), clamped image points. An Alt-press takes the source and
    // the stamp brush from BmpUndo; a press sets the stroke's start and takes the undo
    // copy; a move with the button down stamps once the pointer moved more than
    // PenRadius / 10 from the last stamp; with the button up the brush rides with the
    // pointer on BmpStamp.
    void StampMouseDown(float X, float Y);
    void StampMouseMove(Qt::MouseButtons Buttons, float X, float Y);
    void StampMouseUp();
    // The preview redrawn with `Text` written at the clamped image point of (X, Y).
    void DrawHintAt(float X, float Y, const QString& Text);
    // The drag of the saved result (state 10): its data (the result file's address, copy
    // action) and the drag started with it. DragStarter runs the platform's drag with the
    // data (which it takes over) and the actions offered; tests replace it.
    QMimeData* ResultDragData() const;
    std::function<void(QMimeData*, Qt::DropActions)> DragStarter;

    // ---- Keys (Knockout_Keys.cpp) ----
    // The preview's key table; the modifier must be exactly the one named (Shift, Ctrl,
    // Alt, Meta compared; the keypad is no modifier). Auto-repeated presses count. After
    // every key the preview is repainted and focused.
    void ImagePreview_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift);
    // Space in state 3 returns to PrevToolState; Shift in state 7 ends the straight
    // stroke; Alt in state 9 ends the stamp's source pick unless a button is down.
    void ImagePreview_KeyUp(int KeyCode, Qt::KeyboardModifiers Shift);
    // A slider value v decreased by step s: below twice the step one at a time (v < 2
    // gives 1, so 0 becomes 1); and increased, at most to the maximum.
    static qint32 DecreasedValue(qint32 v, qint32 s);
    static qint32 IncreasedValue(qint32 v, qint32 s, qint32 Maximum);

    // ---- Colour picking, tolerances, limits (Knockout_Picking.cpp) ----
    // PickColor(0..4): reference, near, far (chain 0 → 1 → 2 in state 5), white point and
    // black point (chain 3 → 4 in state 6), or one colour alone.
    void PickColor_Click(int Index);
    // The key C: in state 7 with "色差运算(T)" or "蒙版取值（M）" chosen, the chain from the
    // reference or from the white point; in states 5 and 6 the chain starts again.
    void PickChainKey();
    // Esc in states 5 and 6: picking ends, state 7.
    void PickingCancel();
    // "显示结果" off (the source shows), redraw, repaint.
    void ShowSourceForPicking();
    // Moves in states 5 and 6 write the hint of what is being picked at the pointer;
    // releases take the colour under the pointer and go on with the chain.
    void PickingMouseMove(float X, float Y);
    void PickingMouseUp(float X, float Y);
    // The hint of the colour being picked ("" when nothing is).
    QString PickingHint() const;
    // The preview's colour at a preview point, taken as the flags ask: the reference
    // (RefColorArgb, RefColor), the near colour (which also chooses the formula), the
    // far colour, the white or the black point.
    void PickColorByCoordinate(float vx, float vy);
    // Both tolerances from the swatches with the chosen formula, shown as "0.000"; the
    // values in force are those the boxes then hold.
    void UpdateTolerances();
    void RealTimeCFN_Change();
    void RealTimeCFF_Change();
    void MinTrans_Change();
    void MaxTrans_Change();
    void RealTimeAreaType_Click();
    void ColorDiffSel_Click();

    // ---- Picture sources, file list, results (Knockout_Files.cpp) ----
    // Opens row Row of the file list for cropping (the list's cell event; Col is the
    // column clicked, 1). The row turns yellow (a row left open before goes back to
    // white unless saved), its result is forgotten, the picture is loaded for cropping
    // and the brush slider fitted to it. A picture that cannot be read is refused with a
    // message and nothing is open afterwards. False when nothing was opened.
    bool Grid1_Click(int Row, int Col);
    // "CDR载入": each selected shape of the working document exported alone as a
    // transparent PNG at 300 dpi into the KnockOut folder, one row each with its StaticID,
    // document name and page index; the last new row opened; one undo group "导出抠图".
    void LoadFromCDR_Click();
    // "剪贴板载入": the clipboard's picture as a JPEG (quality 80) in the KnockOut folder,
    // else its picture files not listed yet; "剪贴板没有图片" when it holds neither.
    void LoadFromClipboard_Click();
    // A drop on the preview or the list: a picture address downloaded into the KnockOut
    // folder, or the picture files not listed yet in the order given; then the first row
    // opened, or with a picture open the question "是否打开当前拖入文件" (OK opens the
    // last row). A download runs without holding the window, under a progress dialog
    // ("DownloadProgress") whose "取消" ends it with nothing added; the row comes when it
    // is done.
    void DropPictures(const KnockoutDrop& Drop);
    // A drop as it arrives: its data read at once, its work done after the drop returned.
    void DropLater(const KnockoutDrop& Drop);
    // "下一个": the first row not cropped yet opened; "文件已全部处理完成" when none is.
    void CommandNextFile_Click();
    // "保存PNG" (Ctrl+S): the result written as ResultPath, state 10, the row green with
    // its result, and a row from a drawing imported over its shape. A result that cannot
    // be written is told with its path and nothing else changes.
    void CommandCreatRstBMP_Click();
    // The saved result imported over the shape its row came from, in the open document
    // of the row's name, on the row's page: as wide as the shape, centred on it, one undo
    // group "导入抠图结果". Nothing for a row without StaticID or when that document is
    // no longer open; the working document stays the one it was unless it matched.
    void PutResultIntoDocument();

    // ---- Small handlers ----
    void KORst_Click();
    void ShowMask_Click();
    // Colour dialog on the background colour; a chosen colour becomes the background.
    void BackGroundColor_Click();
    // Stores the background in both forms: IsArgb takes Colour as ARGB, otherwise as a
    // window colour with alpha 255.
    void SetBackgroundColor(qint32 Colour, bool IsArgb);
    void PenWidthSlider_Change();
    void EraserTolerance_Change();
    // Gives the keyboard focus to the preview when it is visible.
    void FocusPreview();
    // Lays out the picture column and the tool column and shows the picture again.
    void Form_Resize();
    // Releases the flood fill and the pictures, deletes this window's work files and
    // leaves OpenFormList. Runs once; the destructor runs it when nobody did.
    void Form_Unload();
    // The stamp's feather label reads "羽化:" and the feather value.
    void ShowStampFeatherValue();

    // ---- Controls ----
    QLabel* ImageFrame = nullptr; // carries the help sheet
    KnockoutPreviewBox* ImagePreview = nullptr;
    KnockoutOverlay* PenCircle = nullptr;
    KnockoutOverlay* CalcLine = nullptr;
    KnockoutOverlay* CropArea = nullptr;
    KnockoutOverlay* SelectRect = nullptr;
    QFrame* ToolsFrame = nullptr;
    std::array<QRadioButton*, 3> OptionMenu{};
    QFrame* FrameKnockout = nullptr;
    QFrame* FrameCropPic = nullptr;
    QFrame* FrameFile = nullptr;

    QToolButton* ScaleLarge = nullptr;
    QToolButton* ScaleSmall = nullptr;
    QToolButton* ScaleRectCLK = nullptr;
    QToolButton* ScaleFit = nullptr;
    QCheckBox* KORst = nullptr;
    QCheckBox* ShowMask = nullptr;
    QLabel* BackGroundColor = nullptr;
    QPushButton* CommandNewStart = nullptr;
    QPushButton* CommandDeleteArea = nullptr;
    QPushButton* CommandFillCalcArea = nullptr;
    QRadioButton* DrawState_MaskKeep = nullptr;
    QRadioButton* DrawState_MaskDelt = nullptr;
    QLabel* Label1 = nullptr;
    QSlider* PenWidthSlider = nullptr;
    QRadioButton* CalcState_Restore = nullptr;
    QRadioButton* CalcState_Eraser = nullptr;
    QLabel* LabelEraserFeather = nullptr;
    QSlider* EraserFeather = nullptr;
    QRadioButton* CalcState_Stamp = nullptr;
    QLabel* LabelStampFeather = nullptr;
    QSlider* StampFeather = nullptr;
    QRadioButton* CalcState_MagicEraser = nullptr;
    QLabel* LabelEraserTolerance = nullptr;
    QSlider* EraserTolerance = nullptr;
    QLabel* Label14 = nullptr;
    QComboBox* RealTimeAreaType = nullptr;
    QRadioButton* CalcState_ColorDif = nullptr;
    QRadioButton* CalcState_MaskCalc = nullptr;
    QPushButton* CommandOneKey = nullptr;
    std::array<QLabel*, 8> ToolKnockout{};

    QFrame* FrameAlphaCalc = nullptr;
    QLabel* Label17 = nullptr;
    QComboBox* ColorDiffSel = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* RefColor = nullptr;
    QLabel* NearColor = nullptr;
    QLabel* LabelNear = nullptr;
    QLineEdit* RealTimeCFN = nullptr;
    QLabel* FarColor = nullptr;
    QLabel* LabelFar = nullptr;
    QLineEdit* RealTimeCFF = nullptr;
    std::array<QPushButton*, 5> PickColor{};

    QFrame* FrameMaskCalc = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* MaskChannel = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* MinTransAssign = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* MaxTransAssign = nullptr;

    QLabel* Label3 = nullptr;
    QLabel* LabelMinTrans = nullptr;
    QLineEdit* MinTrans = nullptr;
    QLabel* LabelMaxTrans = nullptr;
    QLineEdit* MaxTrans = nullptr;
    QPushButton* CommandCreatRstBMP = nullptr;
    QPushButton* CommandNextFile = nullptr;
    QLabel* ProgressBar = nullptr;

    QLabel* Label8 = nullptr;
    QPushButton* CommandCropPic = nullptr;

    QPushButton* LoadFromClipboard = nullptr;
    QPushButton* LoadFromCDR = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    FlexGrid* Grid1 = nullptr;

    // Hidden holders of the three pointers of our own: 1 picking, 2 zoom box, 3 hand.
    std::array<QLabel*, 4> ToolIcon{};

    // The preview starts a drag of the saved result by itself (tool state 10).
    bool ImagePreviewOleDrag = false;

    // The window colour (0x00BBGGRR) a swatch shows, and setting it.
    static qint32 SwatchColor(const QLabel* swatch);
    static void SetSwatchColor(QLabel* swatch, qint32 Rgb);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds every control in its place (Knockout_Layout.cpp).
    void CreateControls();
    void CreateKnockoutPanel();
    void CreateCalcPanels();
    void CreateCropAndFilePanels();
    // The pointer of a look on the preview.
    void SetPreviewPointer(KnockoutPointer pointer);
    // One zoom step in or out; a refused step says `refusal` and changes nothing.
    void ZoomStep(bool (*step)(KnockoutView&, const KnockoutViewport&), const QString& refusal);
    // The view's sizes for the arithmetic.
    KnockoutViewport Viewport() const;
    // The redraw's choices from the controls and the state.
    KnockoutRedrawOptions RedrawOptions() const;
    // The picture taken as BmpOri and shown for cropping (what was open released).
    bool TakePictureForCrop(const QImage& picture);
    // The redraw with the outline being drawn over it.
    void RedrawOutline();
    // The outline grows by a "C" point at (x, y) before the element following the mouse;
    // with NearTest, none when under 4 pixels from the point before in both directions.
    void AddOutlinePoint(qint32 x, qint32 y, bool NearTest);
    // The progress label set for column Done of Total and repainted when it changed.
    void ShowPassProgress(qint32 Done, qint32 Total);
    // The slider the arrow and value keys step in the current state (none: nullptr).
    QSlider* SteppedSlider() const;
    // The KnockOut work folder, made when missing; "" when it cannot be made.
    QString KnockOutFolder() const;
    // A new picture row for a file of the KnockOut folder this window wrote.
    void AddWorkFileRow(const QString& Path, const QString& StaticID = {}, const QString& DocumentName = {},
                        const QString& PageIndex = {});
    // The picture files of `Files` not listed yet added as rows, in order; after each,
    // row 1 opened when no picture is open (OpenEach), else nothing opened.
    void AddPictureFiles(const QStringList& Files, bool OpenEach);
    // Row 1 opened when no picture is open.
    void OpenFirstRowWhenIdle();
    // After a drop added its rows: row 1 opened when no picture is open, else the
    // question whether to open the last row.
    void OpenDroppedRow();
    // A dropped picture address fetched without waiting (DropPictures).
    void DownloadDroppedPicture(const QString& Address);

    // The press in state 10, for the drag of the result (preview pixels).
    QPoint m_dragPress;
    bool m_dragArmed = false;

    QButtonGroup* m_options = nullptr;
    KnockoutPointer m_pointer = KnockoutPointer::Arrow;
    bool m_unloaded = false;
    qint32 m_handle = 0;
};

} // namespace qv
