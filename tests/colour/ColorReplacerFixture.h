#pragma once
// The colour replacer window on a drawing-host document: made fresh and shown for each
// test, with helpers that paint fixture shapes and press grid cells as the mouse does.
#include "colour/ColorReplacer.h"

#include "automation/draw/DrawHost.h"
#include "common/FlexGrid.h"
#include "FixtureColours.h"
#include "host/OpenForms.h"
#include "support/DrawDocumentFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace qv::test {

class ColorReplacerFixture : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
        form = new ColorReplacer;
        form->show();
    }
    void TearDown() override {
        delete form.data();
        DrawDocumentFixture::TearDown();
    }

    // A rectangle with a uniform fill and no outline.
    draw::Shape filled(const QString& name, double left, double bottom, double right, double top,
                       const draw::ColorValue& fill) {
        draw::Shape s = rect(name, left, bottom, right, top);
        s.Fill().ApplyUniformFill(draw::Color(fill));
        s.Outline().SetNoOutline();
        return s;
    }
    static draw::ColorValue fillOf(const draw::Shape& s) { return s.Fill().UniformColor().value(); }

    // A press in the middle of a grid cell, as the grid reports it.
    void pressSwatch(int row, int col, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = form->Grid1->CellRect(row, col).center();
        form->Grid1_MouseDown(button, at.x(), at.y());
    }
    void pressPair(int row, int col = 1) {
        const QPoint at = form->Grid3->CellRect(row, col).center();
        form->Grid3_MouseDown(Qt::LeftButton, at.x(), at.y());
    }
    // Chooses an entry of the palette list as the user does.
    void choosePalette(const QString& entry) {
        const int at = form->cb1->findText(entry);
        ASSERT_GE(at, 0) << qPrintable(entry);
        form->cb1->setCurrentIndex(at);
        form->cb1_Click();
    }
    static QColor background(const QLabel* swatch) { return swatch->palette().color(QPalette::Window); }

    QPointer<ColorReplacer> form;
};

} // namespace qv::test
