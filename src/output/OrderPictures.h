#pragma once
// Helpers of the order pictures: the outline length of a taken shape, the file-name text
// a product is matched against, and thumbnail names that do not collide within one drop.
#include "automation/draw/Shape.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace qv {

// The outline length in the document's unit (millimetres inside a command group): a
// group's curves, nested ones included (the query "@type='curve'"), appended to one free
// curve; a rectangle, ellipse, curve, polygon or perfect shape (types 1, 2, 3, 4, 26) its
// display curve; any other shape 0.
double GetShapeCurveLength(const draw::Shape& shape);

// Text with every size such as "90×54" or "60-40" cut out (the pattern
// "\d+(?:\.\d*)?\D?[-—_×X\+]\d+(?:\.\d*)?", the last match first).
QString CutSizeTexts(const QString& Text);

// The picture types a drop takes, by the text after the last "." (exact case).
bool IsOrderPictureExtension(const QString& Path);

// "Thumb" & the file's base name, with "_2", "_3", … when Used already holds it; the
// name is added to Used.
QString OrderThumbName(const QString& Path, QSet<QString>& Used);

} // namespace qv
