#pragma once
// A colour tool window on a drawing-host document: made fresh and shown for each test,
// deleted after it, with a builder for flat-filled fixture shapes.
#include "automation/draw/DrawHost.h"
#include "host/OpenForms.h"
#include "support/DrawDocumentFixture.h"

#include <QPointer>

namespace qv::test {

template <class Form> class ToolWindowFixture : public DrawDocumentFixture {
protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        OpenFormList.clear();
        form = new Form;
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

    QPointer<Form> form;
};

} // namespace qv::test
