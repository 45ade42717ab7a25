#pragma once
// The cut-out editor's window made fresh for each test in a temporary program folder,
// with OpenFormList emptied before and after; and the test pictures the window tests
// share.
#include "host/OpenForms.h"
#include "images/Knockout.h"
#include "images/KnockoutPreviewBox.h"
#include "support/ProgramFolderFixture.h"

#include <QImage>
#include <QPointer>

namespace qv::test {

// A picture whose pixels are all different: column x, row y gets red 40 x + 10, green
// 30 y + 20, blue 99 (each modulo 256), opaque.
inline QImage Probe(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(40 * x + 10, 30 * y + 20, 99));
    return img;
}

// A picture of one colour.
inline QImage Plain(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

class KnockoutWindowFixture : public ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        OpenFormList.clear();
        w = new Knockout;
    }
    void TearDown() override {
        delete w.data();
        OpenFormList.clear();
        ProgramFolderFixture::TearDown();
    }

    QPointer<Knockout> w;
};

// The window with a picture opened whole, driven through the preview's handlers at the
// preview points of image pixels.
class KnockoutMouseFixture : public KnockoutWindowFixture {
protected:
    // A picture opened whole, a source path set so that the mouse acts.
    void Open(const QImage& picture) {
        ASSERT_TRUE(w->UseWholePicture(picture));
        w->m.SourcePath = pathOf(QStringLiteral("source.png"));
    }

    // The preview point of image pixel (x, y): its top-left corner, or its centre.
    QPointF At(int x, int y, bool centre = false) const {
        KnockoutView v = w->m.View;
        UpdateViewScale(v, w->ImagePreview->width());
        const KnockoutDrawnRect d = DrawnRectOf(v);
        const double half = centre ? 0.5 : 0;
        return QPointF(d.Left + (x - v.SrcLeft + half) * v.ViewScale, d.Top + (y - v.SrcTop + half) * v.ViewScale);
    }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers k = Qt::NoModifier) {
        const QPointF p = At(x, y);
        w->ImagePreview_MouseDown(b, k, float(p.x()), float(p.y()));
    }
    void Move(int x, int y, Qt::MouseButtons b = Qt::LeftButton) {
        const QPointF p = At(x, y);
        w->ImagePreview_MouseMove(b, Qt::NoModifier, float(p.x()), float(p.y()));
    }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        const QPointF p = At(x, y);
        w->ImagePreview_MouseUp(b, Qt::NoModifier, float(p.x()), float(p.y()));
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // A key on the preview with exactly these modifiers.
    void Key(int key, Qt::KeyboardModifiers k = Qt::NoModifier) { w->ImagePreview_KeyDown(key, k); }
};

} // namespace qv::test
