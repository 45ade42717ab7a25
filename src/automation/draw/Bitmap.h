#pragma once
// The picture of a bitmap shape (type 5).
#include "automation/draw/Color.h"

#include <QImage>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace qv::draw {

class TraceSettings;

namespace internal {
struct ShapeNode;
}

// One ink of a duotone bitmap.
class DuotoneInk {
public:
    explicit DuotoneInk(const ColorValue& colour) : m_colour(colour) {}
    // A free copy of the ink's colour.
    qv::draw::Color Color() const { return qv::draw::Color(m_colour); }

private:
    ColorValue m_colour;
};

// The inks of a duotone bitmap (mode 6), as they were when it was asked for.
class Duotone {
public:
    explicit Duotone(std::vector<ColorValue> inks) : m_inks(std::move(inks)) {}
    int InkCount() const { return int(m_inks.size()); }
    // Counted from 1; HostError outside 1..InkCount.
    DuotoneInk Inks(int index) const;

private:
    std::vector<ColorValue> m_inks;
};

class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(std::shared_ptr<internal::ShapeNode> shape) : m_shape(std::move(shape)) {}
    bool IsNull() const { return !m_shape; }

    // 0 B/W, 1 16 colours, 2 grey, 3 paletted, 4 RGB, 5 CMYK, 6 duotone, 7 Lab,
    // 8 multichannel CMYK, 9 multichannel RGB, 10 multichannel spot.
    int Mode() const;
    int ResolutionX() const;
    int ResolutionY() const;
    int SizeWidth() const; // pixels
    int SizeHeight() const;
    bool Transparent() const;
    bool Watermarked() const;
    bool Cropped() const;
    bool ExternallyLinked() const;
    QString LinkFileName() const;
    // Rereads the linked file; HostError when it cannot be read or the bitmap is not linked.
    void UpdateLink();
    QImage Image() const;
    void SetImage(const QImage& image, int mode = 4);
    void SetLink(const QString& fileName); // "" makes it embedded
    // The inks of a duotone; HostError for a bitmap of another mode.
    qv::draw::Duotone Duotone() const;
    // Makes the bitmap a duotone (mode 6) printed with these 1 to 4 inks (no colour
    // refused); the picture stays. One undo step.
    void SetDuotone(const QList<Color>& inks) const;
    // Starts a trace of the picture; type 5 (outline trace) is the one the host knows,
    // any other is refused with HostError. Trace.h has the settings and the result.
    TraceSettings Trace(int traceType) const;

    // A bitmap effect by its command text, one undo step named undoText. Known:
    // "GaussianBlurEffect GaussianBlurRadius=<hundredths of a pixel>,..." (other keys
    // are accepted and change nothing). HostError for another effect, a missing or
    // negative radius.
    void ApplyBitmapEffect(const QString& undoText, const QString& command) const;

private:
    std::shared_ptr<internal::ShapeNode> m_shape;
};

// A separable Gaussian blur of the picture (alpha included, on premultiplied pixels):
// the radius in pixels reaches three standard deviations; 0 leaves it as it is.
QImage GaussianBlurImage(const QImage& image, double radiusPixels);

} // namespace qv::draw
