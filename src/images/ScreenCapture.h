#pragma once
// The capture overlay "ScreenCapture": a borderless window without a task-bar entry over
// the screen under the cursor, showing a frozen picture of it. The user drags a selection,
// moves it, resizes it by eight handles, annotates inside it (rectangle, ellipse, text,
// arrow) with undo and redo, and copies the region to the clipboard and hands it on by
// Method, saves it, or leaves. Registered by name "ScreenCapture" (not in OpenFormList):
// callers load it by name, set the properties Method and FName, and show it.
//
// Hand-offs: "BaiduOCR" leaves the picture in FName; "Favorites" saves it and calls the
// loaded window "Favorites" back through its GetIcon_Click; "TableOCR" saves it, sends the
// table request and writes the id into the loaded window "TableDeal" (its property
// RequestID) and starts its child timer "Timer1" at 500 ms. A caller that has closed in
// the meantime ends the hand-off after the file is written.
//
// Every pixel value here is a device pixel of the frozen picture, shown one to one; the
// window maps its events into them. Files: ScreenCapture.cpp (opening, painting, mouse
// and keys on the window), ScreenCapture_Handles.cpp, ScreenCapture_Bars.cpp (toolbar and
// style bar), ScreenCapture_Output.cpp (copy, save, hand-off), CaptureHistory.h.
#include "images/CaptureHistory.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qv {

class ScreenCapture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Method MEMBER Method)
    Q_PROPERTY(QString FName MEMBER FName)
public:
    static constexpr const char16_t* FormName = u"ScreenCapture";
    static constexpr double ToolbarWidth = 241.333;
    static constexpr int ToolbarHeight = 26;
    static constexpr int HandleSize = 4;

    explicit ScreenCapture(QWidget* parent = nullptr);
    ~ScreenCapture() override;

    QString Method;
    QString FName;

    // ---- State ----
    QString SelectionMode = QStringLiteral("draw");
    QString HandleDrag = QStringLiteral("Stop");
    bool Annotating = false;
    bool Drawing = false;
    QString AnnotationTool;
    qint16 LastToolButton = -1;
    QPointF Anchor;
    QPointF PressPoint;
    QRect PressRect; // left, top inclusive; right, bottom exclusive
    QPointF StrokeStart;
    QRectF DragEdges; // left, top, right, bottom as a rectangle's corners
    bool RightCancel = false;
    CaptureHistory History;
    QRectF Selection;       // DrawRect
    bool SelectionShown = false;
    QColor CurrentColor{255, 0, 0};
    bool GrabFailed = false;

    // The window's picture (the frozen screen and the committed annotations).
    const QImage& Picture() const { return m_picture; }

    // ---- Controls ----
    QLabel* LblPos = nullptr;
    QLabel* lblInfo = nullptr;
    QWidget* Picture1 = nullptr; // toolbar
    std::array<QToolButton*, 9> Image2{};
    QWidget* Picture2 = nullptr; // style bar
    QWidget* PicFont = nullptr;
    QWidget* PicColor = nullptr;
    std::array<QLabel*, 17> Pcolor{};
    QLabel* PicCombox = nullptr; // the size box's face, showing Text1
    QString Text1 = QStringLiteral("11");
    QComboBox* Combo1 = nullptr;
    QLineEdit* TextEdit = nullptr;
    std::array<QWidget*, 8> Image1{}; // handles

    // ---- Handlers (public so that tests drive the window as a user would; points in
    // device pixels) ----
    void Form_MouseDown(Qt::MouseButton Button, QPointF p);
    void Form_MouseMove(Qt::MouseButtons Buttons, QPointF p);
    void Form_MouseUp(Qt::MouseButton Button, QPointF p);
    void Form_DblClick();
    void Form_KeyPress(int KeyAscii);
    void Image1_MouseDown(int Index);
    void Image1_MouseMove(int Index, QPointF Cursor);
    void Image1_MouseUp(int Index);
    void Image2_Click(int Index);
    void Pcolor_MouseUp(int Index);
    void Combo1_Click();
    void TextEdit_Change();
    void PicCombox_MouseDown();
    void SetPressedFace(bool Pressed);

    // Puts the eight handles around the selection and shows them.
    void ImageMove();
    // Opens the size list when it is closed and closes it when open.
    void OpenCombo(QComboBox* Combo);
    // Does nothing; kept for callers of the older window.
    void MDown(double X, double Y);
    // The region of the picture (with its annotations) onto the clipboard; false for an
    // empty region.
    bool ScrnCap(int Left, int Top, int Right, int Bottom);
    // Saves the clipboard picture to FName, asking when FName is "".
    void CutdSave();

    // Draws an arrow from (X0, Y0) to its tip (X1, Y1) with 1-px lines; nothing for a
    // length <= 1E-10. The head points are returned for callers that want them.
    static void Arrow(QPainter& Target, double X0, double Y0, double X1, double Y1, double HeadLength,
                      const QColor& Colour, QPointF* P1 = nullptr, QPointF* P2 = nullptr);

    // The toolbar's and style bar's placement as the last placement computed (device pixels).
    QRectF ToolbarRect() const { return m_toolbarRect; }
    QRectF StyleBarRect() const { return m_styleRect; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateBars();
    void CreateHandles();
    void PlaceToolbar();
    void PlaceStyleBar(int Index);
    void PlaceLabels();
    void HideSelection();
    void CommitStep();
    void CopyAndLeave();
    void SaveAndLeave();
    void HandOff();
    void Undo();
    void Redo();
    QPointF ClampIntoSelection(QPointF p) const;
    QRect SelectionPixels() const;
    // Device pixels <-> the window's logical coordinates.
    QPointF ToDevice(QPointF logical) const;
    QRectF ToLogical(const QRectF& device) const;
    double Ratio() const;
    void SetCursorShape(Qt::CursorShape shape);

    QImage m_picture;
    QImage m_captured; // what ScrnCap put on the clipboard
    QPointF m_strokeEnd;
    bool m_preview = false;
    QRectF m_toolbarRect;
    QRectF m_styleRect;
    bool m_styleShown = false;
    bool m_toolbarShown = false;
    QSize m_screenSize;
};

} // namespace qv
