#pragma once
// The cut-out editor's window made fresh for each test in a temporary program folder,
// with OpenFormList emptied before and after; and the test pictures the window tests
// share.
#include "host/OpenForms.h"
#include "images/Knockout.h"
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

} // namespace qv::test
