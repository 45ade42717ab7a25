#pragma once
// Skinned headers (every item from HeaderFaces, with hot and pressed items), progress bars
// (a flat bar in a one-pixel outline), list frames and bordered grids (a one-pixel outline)
// and the sunken client edge of any other skinned widget (replaced by a flat outline).
#include <QSize>

class QEvent;
class QPainter;
class QWidget;

namespace qv {

struct SkinState;

// One header item in a state (0 normal, 1 hot, 2 pressed): drawn onto `painter` inside a
// paint event, else recorded as the item's state and repainted. An index below 0 does
// nothing. Always 0.
int PaintHeaderItem(QWidget* header, QPainter* painter, int index, int state);

// The header item under x (in the header's coordinates): the first item from index 0 whose
// left <= x <= right; -1 when none is.
int HeaderItemAt(const QWidget* header, int x);

// The width of the widget's frame on each side, scroll bars left out.
QSize GetBorderSize(const QWidget* widget);

// Whether the widget has a sunken client edge: a sunken QFrame (scroll areas included) or a
// framed line edit.
bool HasClientEdge(const QWidget* widget);

// A two-line flat frame over a widget with a client edge: outline in SkinOutline and an inner
// line in SkinEdgeLight, swapped when `hot`. 0, drawing nothing, without a client edge.
int DrawClientEdge(QPainter& painter, const QWidget* widget, bool hot);

// The progress bar's fraction: (value - minimum) / (maximum - minimum); 0 for an empty range.
float ProgressFraction(const QWidget* progressBar);

// The families' handling of one event; true when the event is consumed.
bool HeaderSkinEvent(QWidget* header, SkinState& state, QEvent* event);
bool ProgressSkinEvent(QWidget* progressBar, SkinState& state, QEvent* event);
// Lists, bordered grids and every other family's client edge.
bool FrameSkinEvent(QWidget* widget, SkinState& state, QEvent* event);

} // namespace qv
