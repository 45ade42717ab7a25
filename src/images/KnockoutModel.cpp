#include "images/KnockoutModel.h"

#include "images/B_GdiPlusCurveRegion.h"
#include "images/ClsFloodFill.h"

namespace qv {

KnockoutModel::KnockoutModel() = default;
KnockoutModel::~KnockoutModel() = default;

namespace {

// A new erased picture; null when it cannot be held in memory.
std::unique_ptr<QImage> ErasedPicture(qint32 w, qint32 h) {
    auto image = std::make_unique<QImage>(w, h, QImage::Format_ARGB32);
    if (image->isNull())
        return nullptr;
    image->fill(kErasedPixel);
    return image;
}

} // namespace

bool KnockoutModel::CreateWorkingPictures(qint32 Width, qint32 Height) {
    if (Width <= 0 || Height <= 0)
        return false;
    // All five first: a picture too large for the memory leaves the open one whole.
    std::unique_ptr<QImage> made[5];
    for (auto& picture : made) {
        picture = ErasedPicture(Width, Height);
        if (!picture)
            return false;
    }
    DisposeAll();
    const std::pair<std::unique_ptr<QImage>*, std::unique_ptr<KnockoutSurface>*> places[] = {
        {&BmpSrc, &GraphicsSrc}, {&BmpRst, &GraphicsRst},     {&BmpUndo, &GraphicsUndo},
        {&BmpMask, &GraphicsMask}, {&BmpStamp, &GraphicsStamp},
    };
    for (int i = 0; i < 5; ++i) {
        *places[i].first = std::move(made[i]);
        *places[i].second = std::make_unique<KnockoutSurface>(places[i].first->get());
    }
    GDIpWidth = Width;
    GDIpHeight = Height;
    BrushKeep = QBrush(QColor::fromRgba(kBrushKeepArgb));
    BrushCalc = QBrush(QColor::fromRgba(kBrushCalcArgb));
    BrushDelt = QBrush(QColor::fromRgba(kBrushDeltArgb));
    PenOutline = QPen(QColor(0, 0, 0), 1);
    return true;
}

void KnockoutModel::DisposeAll() {
    // Surfaces first: each points at its picture.
    GraphicsSrc.reset();
    GraphicsRst.reset();
    GraphicsUndo.reset();
    GraphicsMask.reset();
    GraphicsStamp.reset();
    GraphicsStampBrush.reset();
    GraphicsPreview.reset();
    BmpOri.reset();
    BmpSrc.reset();
    BmpRst.reset();
    BmpUndo.reset();
    BmpMask.reset();
    BmpStamp.reset();
    BmpStampBrush.reset();
    PenOutline.reset();
    BrushKeep.reset();
    BrushCalc.reset();
    BrushDelt.reset();
    RegionKeep.reset();
    RegionCalc.reset();
    RegionDelt.reset();
    OutlinePoints.clear();
    MaskHistory.clear();
}

bool KnockoutModel::ApplyMaskText(const QString& Text) {
    const bool whole = BuildMaskRegions(Text, RegionKeep, RegionCalc, RegionDelt, QRect(0, 0, GDIpWidth, GDIpHeight));
    if (BmpMask && GraphicsMask) {
        GraphicsMask->Clear();
        const std::pair<const KnockoutRegion*, const std::optional<QBrush>*> fills[] = {
            {RegionKeep.get(), &BrushKeep}, {RegionCalc.get(), &BrushCalc}, {RegionDelt.get(), &BrushDelt}};
        for (const auto& [region, brush] : fills)
            if (region && *brush)
                region->FillPixels(*BmpMask, (*brush)->color().rgba(), false);
    }
    if (RegionDelt && BmpRst && GraphicsRst) {
        GraphicsRst->SetCopyMode();
        RegionDelt->FillPixels(*BmpRst, kErasedPixel, true);
    }
    return whole;
}

bool KnockoutModel::HoldsGraphics() const {
    return BmpOri || BmpSrc || BmpRst || BmpUndo || BmpMask || BmpStamp || BmpStampBrush || GraphicsSrc ||
           GraphicsRst || GraphicsUndo || GraphicsMask || GraphicsStamp || GraphicsStampBrush || GraphicsPreview ||
           RegionKeep || RegionCalc || RegionDelt || BrushKeep || BrushCalc || BrushDelt || PenOutline;
}

} // namespace qv
