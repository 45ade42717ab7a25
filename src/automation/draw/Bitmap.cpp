/*
 * Reads and edits the bitmap held by a shape node. Every read goes through bitmapOf, which
 * requires a live shape of bitmap type and throws HostError otherwise. Every edit goes through
 * editBitmap, which opens a named change scope, records the shape, and then changes the writable
 * copy of its bitmap data.
 */
#include "automation/draw/Bitmap.h"

#include "automation/draw/HostError.h"
#include "automation/draw/internal/Core.h"

#include <QImageReader>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw {

using namespace internal;

namespace {
// The mode this file treats as duotone. SetDuotone sets it, Duotone requires it, and SetImage with
// any other mode drops the stored inks.
constexpr int kDuotoneMode = 6;

const BitmapData& bitmapOf(const ShapePtr& s) {
    const ShapeNode& n = liveShape(s);
    if (n.d.type != TypeBitmap) throw HostError(u"对象不是位图"_s);
    return n.d.bitmap.get();
}
// bitmapOf runs first, so a dead or non-bitmap shape throws before any scope opens. saveShape runs
// before f so that the shape's earlier state is recorded ahead of the change.
template <class F> void editBitmap(const ShapePtr& s, const QString& name, F f) {
    bitmapOf(s);
    ShapeNode& n = *s;
    ChangeScope scope(n.doc, name);
    saveShape(n.doc, &n);
    f(n.d.bitmap.mut());
}
} // namespace

int Bitmap::Mode() const { return bitmapOf(m_shape).mode; }
// The stored resolution is rounded to the nearest integer, so 299.6 reads as 300.
int Bitmap::ResolutionX() const { return int(std::lround(bitmapOf(m_shape).resolutionX)); }
int Bitmap::ResolutionY() const { return int(std::lround(bitmapOf(m_shape).resolutionY)); }
int Bitmap::SizeWidth() const { return bitmapOf(m_shape).image.width(); }
int Bitmap::SizeHeight() const { return bitmapOf(m_shape).image.height(); }
bool Bitmap::Transparent() const { return bitmapOf(m_shape).transparent; }
bool Bitmap::Watermarked() const { return bitmapOf(m_shape).watermarked; }
bool Bitmap::Cropped() const { return bitmapOf(m_shape).cropped; }
bool Bitmap::ExternallyLinked() const { return bitmapOf(m_shape).externallyLinked; }
QString Bitmap::LinkFileName() const { return bitmapOf(m_shape).linkFileName; }
QImage Bitmap::Image() const { return bitmapOf(m_shape).image; }

// The file is read before any change opens, so a failed read logs the reader's error, throws, and
// leaves the bitmap as it was. Only the image is replaced; mode, transparency and inks stay.
void Bitmap::UpdateLink() {
    const BitmapData& b = bitmapOf(m_shape);
    if (!b.externallyLinked) throw HostError(u"位图不是外部链接的"_s);
    QImageReader reader(b.linkFileName);
    const QImage img = reader.read();
    if (img.isNull()) {
        qWarning("%s: %s", qUtf8Printable(b.linkFileName), qUtf8Printable(reader.errorString()));
        throw HostError(u"无法读取“%1”"_s.arg(b.linkFileName));
    }
    editBitmap(m_shape, u"Update Link"_s, [&](BitmapData& d) { d.image = img; });
}

void Bitmap::SetImage(const QImage& image, int mode) {
    if (image.isNull()) throw HostError(u"图片为空"_s);
    editBitmap(m_shape, u"Bitmap"_s, [&](BitmapData& d) {
        d.image = image;
        d.mode = mode;
        // Transparency follows the new image's alpha channel and is not kept from the old one.
        d.transparent = image.hasAlphaChannel();
        if (mode != kDuotoneMode) d.duotoneInks.clear();
    });
}

void Bitmap::SetLink(const QString& fileName) {
    editBitmap(m_shape, u"Link"_s, [&](BitmapData& d) {
        d.linkFileName = fileName;
        // An empty file name clears the link flag as well as the name.
        d.externallyLinked = !fileName.isEmpty();
    });
}

DuotoneInk Duotone::Inks(int index) const {
    // Ink indexes start at 1. With two inks, 1 and 2 are valid, while 0 and 3 throw.
    if (index < 1 || index > InkCount())
        throw HostError(u"油墨%1超出1到%2的范围"_s.arg(index).arg(InkCount()));
    return DuotoneInk(m_inks[size_t(index - 1)]);
}

Duotone Bitmap::Duotone() const {
    const BitmapData& b = bitmapOf(m_shape);
    if (b.mode != kDuotoneMode) throw HostError(u"位图不是双色调"_s);
    return qv::draw::Duotone(b.duotoneInks);
}

void Bitmap::SetDuotone(const QList<Color>& inks) const {
    // Every ink is checked before the edit begins. Five inks, or one ink with no colour, throw
    // with the bitmap unchanged.
    if (inks.isEmpty() || inks.size() > 4) throw HostError(u"双色调位图要有1到4种油墨"_s);
    std::vector<ColorValue> values;
    for (const Color& ink : inks) {
        values.push_back(ink.value());
        if (values.back().model == ColorNone) throw HostError(u"油墨必须有颜色"_s);
    }
    editBitmap(m_shape, u"Duotone"_s, [&](BitmapData& d) {
        d.mode = kDuotoneMode;
        d.duotoneInks = std::move(values);
    });
}

} // namespace qv::draw
