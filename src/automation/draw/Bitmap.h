#pragma once
// The picture of a bitmap shape (type 5).
#include <QImage>
#include <QString>
#include <memory>

namespace qv::draw {

namespace internal {
struct ShapeNode;
}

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

private:
    std::shared_ptr<internal::ShapeNode> m_shape;
};

} // namespace qv::draw
