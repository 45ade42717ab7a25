#include "TemplateFixture.h"

#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "common/Rnd.h"

namespace qv::test {

void TemplateFixture::SetUp() {
    DrawDocumentFixture::SetUp();
    SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(4, 5, 6)); });
    Randomize(3);
    modl = std::make_unique<vardata::EasyCopyTemplate>();
}

void TemplateFixture::TearDown() {
    modl.reset();
    SetClock(nullptr);
    DrawDocumentFixture::TearDown();
}

void TemplateFixture::saveDoc(const QString& name) {
    doc.SaveAs(pathOf(name + QString::fromUtf16(draw::NativeExtension)));
}

void TemplateFixture::select(const QList<draw::Shape>& shapes) {
    doc.ClearSelection();
    for (const draw::Shape& s : shapes)
        s.AddToSelection();
}

draw::Shape TemplateFixture::text(const QString& name, const QString& story, double x, double y) {
    draw::Shape s = layer.CreateArtisticText(x, y, story);
    s.SetName(name);
    return s;
}

QStringList TemplateFixture::column(int col) const {
    QStringList out;
    for (int r = 1; r < modl->GridModl->Rows(); ++r)
        out << modl->GridModl->CellText(r, col);
    return out;
}

} // namespace qv::test
