#pragma once
// What the skin engine knows about each skinned widget: the state last painted, the opacity
// of the next blend, whether the pointer is inside, the fade timer, the pressed and hot header
// items and the four state pictures of a button. A widget has a record exactly while it is
// skinned.
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QTimer>
#include <QVector>
#include <array>
#include <memory>

class QWidget;

namespace qv {

// Class families: every decision of the engine is taken on them.
enum class SkinFamily {
    Other,         // subclassed; only a client edge changes
    DialogOrForm,  // a top-level window: skinning it skins every control inside it
    CommandButton, // QPushButton, and QGroupBox as a button that keeps its own painting
    ComboBox,      // QComboBox
    CheckBox,      // QCheckBox
    OptionButton,  // QRadioButton
    Header,        // horizontal QHeaderView
    ProgressBar,   // QProgressBar
    List,          // QListView, and the drop-down list of a combo box
    BorderedGrid,  // QTableView
};

// Button, glyph and strip states.
enum SkinButtonState : int { SkinNormal = 0, SkinHot = 1, SkinPressed = 2, SkinDisabled = 3 };

struct SkinState {
    QWidget* widget = nullptr;
    SkinFamily family = SkinFamily::Other;
    // The widget that paints and takes the mouse: the header's viewport, else the widget.
    QWidget* surface = nullptr;

    // Forgets the record when the widget is destroyed.
    QMetaObject::Connection destroyedConnection;

    // What the engine changed on the widget, written back when the skin is removed.
    bool oldMouseTracking = false;
    QRegion oldMask;

    // Command buttons: the engine draws the face itself (a plain push button); other buttons
    // keep their own painting.
    bool ownerDrawn = false;
    int oldState = SkinNormal;
    int alphaLevel = 0;
    int mouseFlag = 0;
    std::unique_ptr<QTimer> fadeTimer;
    int hdIndex = -1;
    int hmIndex = -1;

    // Command buttons: one picture per state, the caption they were drawn with, and the
    // composite now on screen, over which every blend of the fade is laid.
    std::array<QImage, 4> faces;
    QString faceCaption;
    QImage screen;
    // Set when the platform would send a full repaint (attach, resize, enable): the next
    // paint shows the current state at full opacity instead of the kept composite.
    bool needsFullPaint = true;

    // Headers: the state each item was last drawn in.
    QVector<int> itemStates;
};

// The family of a widget by its Qt class.
SkinFamily FamilyOf(const QWidget* widget);

// The record of a skinned widget, null when it is not skinned.
SkinState* FindSkinState(const QWidget* widget);
// The record whose surface (or widget) receives events sent to `object`; null for none.
SkinState* FindSkinStateBySurface(const QObject* object);
// Makes the record of a widget that is being skinned. REQUIRES: it has none.
SkinState& CreateSkinState(QWidget* widget, SkinFamily family);
// Drops the record (and with it the fade timer and the pictures).
void RemoveSkinState(const QWidget* widget);
// Every skinned widget.
QVector<QWidget*> SkinnedWidgets();

} // namespace qv
