#pragma once
// The property bar: the selection's position (at the document's reference point) and
// size in the document's unit, shown and edited. An edit changes the selection as one
// undo step; with nothing selected the boxes are empty and disabled.
#include "automation/draw/Document.h"

#include <QToolBar>

class QDoubleSpinBox;
class QLabel;

namespace qv::draw {

class PropertyBar : public QToolBar {
    Q_OBJECT
public:
    explicit PropertyBar(QWidget* parent = nullptr);

    // Shows the document's selection (a null document: nothing).
    void showSelection(const Document& document, const QString& unitName);

    QDoubleSpinBox* xBox() const { return m_x; }
    QDoubleSpinBox* yBox() const { return m_y; }
    QDoubleSpinBox* widthBox() const { return m_w; }
    QDoubleSpinBox* heightBox() const { return m_h; }

private:
    void apply();

    Document m_document;
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QDoubleSpinBox* m_w = nullptr;
    QDoubleSpinBox* m_h = nullptr;
    QLabel* m_unit = nullptr;
    bool m_showing = false;
};

} // namespace qv::draw
