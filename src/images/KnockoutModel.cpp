#include "images/KnockoutModel.h"

#include "images/B_GdiPlusCurveRegion.h"
#include "images/ClsFloodFill.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

namespace {

// One row of the areas' last step: DELT loses KEEP and CALC is what neither holds
// (coverage bytes are 0 or 255), then the overlay: each pixel in exactly one area takes
// that area's brush. Written as blocks of 16 over restricted pointers, which the compiler
// runs as vector code at our optimisation level, and the rest one by one.
void SeparateAndPaintRow(const uchar* __restrict keep, uchar* __restrict calc, uchar* __restrict delt,
                         quint32* __restrict out, qsizetype w, const quint32 brushes[3]) {
    const quint32 K = brushes[0], C = brushes[1], D = brushes[2];
    qsizetype x = 0;
    for (; x + 16 <= w; x += 16) {
        for (qsizetype i = 0; i < 16; ++i) {
            const uchar d = uchar(delt[x + i] & ~keep[x + i]);
            delt[x + i] = d;
            calc[x + i] = uchar(~(keep[x + i] | d));
        }
        for (qsizetype i = 0; i < 16; ++i) {
            const quint32 inKeep = 0u - quint32(keep[x + i] & 1), inDelt = 0u - quint32(delt[x + i] & 1);
            out[x + i] = (K & inKeep) | (D & inDelt) | (C & ~(inKeep | inDelt));
        }
    }
    for (; x < w; ++x) {
        delt[x] = uchar(delt[x] & ~keep[x]);
        calc[x] = uchar(~(keep[x] | delt[x]));
        out[x] = keep[x] ? K : delt[x] ? D : C;
    }
}

// DELT's pixels of one row erased; stretches of 16 without one are passed at once.
void EraseRow(const uchar* delt, quint32* result, qsizetype w) {
    qsizetype x = 0;
    for (; x + 16 <= w; x += 16) {
        quint64 a, b;
        std::memcpy(&a, delt + x, 8);
        std::memcpy(&b, delt + x + 8, 8);
        if (!(a | b))
            continue;
        for (qsizetype i = 0; i < 16; ++i)
            if (delt[x + i])
                result[x + i] = kErasedPixel;
    }
    for (; x < w; ++x)
        if (delt[x])
            result[x] = kErasedPixel;
}

// The areas' last step (with `separate`: CALC becomes the picture less KEEP and DELT, and
// DELT loses KEEP, as BuildMaskRegions ends), the overlay painted from the areas, and DELT
// erased from `result`, row by row. Without `separate` (a build that stopped) the areas
// may overlap: each overlay pixel is erased, then KEEP's, CALC's and DELT's brush laid
// over it in turn where that area holds it.
// REQUIRES: every area given and CALC span the overlay's rectangle.
void PaintAreas(QImage& mask, QImage* result, const KnockoutRegion* keep, KnockoutRegion& calc,
                KnockoutRegion* delt, const quint32 brushes[3], bool separate) {
    quint32 mixture[8];
    for (int held = 0; held < 8; ++held) {
        mixture[held] = kErasedPixel;
        for (int i = 0; i < 3; ++i)
            if (held & (1 << i))
                mixture[held] = StraightOver(brushes[i], mixture[held]);
    }
    const qsizetype w = mask.width(), h = mask.height();
    // A missing area reads as a row of nothing; a missing DELT is written to a spare row.
    std::vector<uchar> none(size_t(w), 0), spare(size_t(w), 0);
    for (qsizetype y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<quint32*>(mask.scanLine(int(y)));
        const uchar* k = keep ? keep->Bits() + y * keep->BytesPerLine() : none.data();
        uchar* c = calc.Bits() + y * calc.BytesPerLine();
        uchar* d = delt ? delt->Bits() + y * delt->BytesPerLine() : spare.data();
        if (separate) {
            SeparateAndPaintRow(k, c, d, out, w, brushes);
        } else {
            for (qsizetype x = 0; x < w; ++x)
                out[x] = mixture[(k[x] & 1) | (c[x] & 2) | (d[x] & 4)];
        }
        if (result && delt)
            EraseRow(d, reinterpret_cast<quint32*>(result->scanLine(int(y))), w);
    }
}

} // namespace

bool KnockoutModel::ApplyMaskText(const QString& Text) {
    const QRect picture(0, 0, GDIpWidth, GDIpHeight);
    bool whole;
    try {
        whole = BuildMaskOutlineAreas(Text, RegionKeep, RegionDelt, picture);
        // CALC over the picture, its coverage reused; the pass below writes every byte.
        if (!RegionCalc || RegionCalc->IsNull() || RegionCalc->Bounds() != picture)
            RegionCalc = std::make_unique<KnockoutRegion>(picture);
    } catch (const std::bad_alloc&) {
        whole = false;
    }
    if (!whole && RegionCalc)
        RegionCalc->Fill(true); // the build stopped: CALC is still the whole picture
    const std::optional<QBrush>* brushes[3] = {&BrushKeep, &BrushCalc, &BrushDelt};
    quint32 colours[3];
    const auto spans = [&picture](const KnockoutRegion* r) { return !r->IsNull() && r->Bounds() == picture; };
    bool fits = RegionCalc && spans(RegionCalc.get()) && (!RegionKeep || spans(RegionKeep.get())) &&
                (!RegionDelt || spans(RegionDelt.get())) && BmpMask && GraphicsMask && BmpMask->rect() == picture &&
                BmpMask->format() == QImage::Format_ARGB32;
    for (int i = 0; i < 3; ++i) {
        fits = fits && *brushes[i];
        colours[i] = *brushes[i] ? (*brushes[i])->color().rgba() : 0;
    }
    const bool erase = RegionDelt && BmpRst && GraphicsRst && BmpRst->rect() == picture &&
                       BmpRst->format() == QImage::Format_ARGB32;
    if (erase)
        GraphicsRst->SetCopyMode();
    if (fits) {
        PaintAreas(*BmpMask, erase ? BmpRst.get() : nullptr, RegionKeep.get(), *RegionCalc, RegionDelt.get(),
                   colours, whole);
        return whole;
    }
    // Without the working pictures (or with areas of other bounds): step by step.
    if (whole && RegionCalc)
        SeparateMaskRegions(RegionKeep.get(), RegionCalc, RegionDelt.get(), picture);
    if (BmpMask && GraphicsMask) {
        GraphicsMask->Clear();
        const KnockoutRegion* const areas[3] = {RegionKeep.get(), RegionCalc.get(), RegionDelt.get()};
        for (int i = 0; i < 3; ++i)
            if (areas[i] && *brushes[i])
                areas[i]->FillPixels(*BmpMask, colours[i], false);
    }
    if (erase)
        RegionDelt->FillPixels(*BmpRst, kErasedPixel, true);
    return whole;
}

bool KnockoutModel::HoldsGraphics() const {
    return BmpOri || BmpSrc || BmpRst || BmpUndo || BmpMask || BmpStamp || BmpStampBrush || GraphicsSrc ||
           GraphicsRst || GraphicsUndo || GraphicsMask || GraphicsStamp || GraphicsStampBrush || GraphicsPreview ||
           RegionKeep || RegionCalc || RegionDelt || BrushKeep || BrushCalc || BrushDelt || PenOutline;
}

} // namespace qv
