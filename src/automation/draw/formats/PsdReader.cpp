// Photoshop files: the merged picture (grey, RGB or CMYK, 8 bits, raw or PackBits) and,
// where they can be shown without Photoshop's own blending, the layers. Every length in
// the file is checked against what the file holds before anything is allocated, so a
// header that claims a huge picture in a small file is refused instead of allocated.
#include "automation/draw/formats/Readers.h"

#include "automation/draw/HostError.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <vector>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxSide = 30000;      // the format's own limit
// Decoded pictures are held at four bytes a pixel: a small packed file may claim far more
// than the memory of the machine. Pictures (the merged one and the layers together)
// beyond this are refused before anything is allocated.
constexpr qint64 PixelBudget = qint64(1) << 30;
constexpr double DefaultDpi = 72;   // what Photoshop assumes without a resolution resource

[[noreturn]] void damaged(const QString& why) { throw HostError(u"Photoshop文件已损坏：%1"_s.arg(why)); }

// Reads big-endian numbers inside [at, end); running past end is a damaged file.
class Cursor {
public:
    Cursor(const QByteArray& d, qsizetype at, qsizetype end) : m_d(d), m_at(at), m_end(end) {}
    qsizetype at() const { return m_at; }
    qsizetype left() const { return m_end - m_at; }
    void need(qint64 n) const {
        if (n < 0 || n > left()) damaged(u"文件提前结束"_s);
    }
    void skip(qint64 n) { need(n), m_at += qsizetype(n); }
    QByteArrayView bytes(qint64 n) {
        need(n);
        const QByteArrayView v(m_d.constData() + m_at, qsizetype(n));
        m_at += qsizetype(n);
        return v;
    }
    quint8 u8() { return quint8(bytes(1)[0]); }
    quint16 u16() {
        const QByteArrayView b = bytes(2);
        return quint16((quint8(b[0]) << 8) | quint8(b[1]));
    }
    quint32 u32() { return (quint32(u16()) << 16) | u16(); }
    qint32 i32() { return qint32(u32()); }
    // The next n bytes as a cursor of their own; this one moves past them.
    Cursor take(qint64 n) {
        need(n);
        Cursor inner(m_d, m_at, m_at + qsizetype(n));
        m_at += qsizetype(n);
        return inner;
    }
    // A section that starts with its own length: a cursor over it, this one moved past it.
    Cursor section() { return take(u32()); }

private:
    const QByteArray& m_d;
    qsizetype m_at, m_end;
};

// PackBits: every packet of at most two bytes gives at most 128 bytes, so a row of w
// bytes needs at least this many.
qint64 leastPackedRow(qint64 w) { return 2 * ((w + 127) / 128); }

void unpackRow(QByteArrayView src, char* dst, qsizetype w) {
    qsizetype i = 0, o = 0;
    while (o < w && i < src.size()) {
        const int n = qint8(src[i++]);
        if (n >= 0) {
            if (i + n + 1 > src.size() || o + n + 1 > w) damaged(u"压缩行溢出"_s);
            std::copy_n(src.data() + i, n + 1, dst + o);
            i += n + 1, o += n + 1;
        } else if (n != -128) {
            if (i >= src.size() || o + 1 - n > w) damaged(u"压缩行溢出"_s);
            std::fill_n(dst + o, 1 - n, src[i++]);
            o += 1 - n;
        }
    }
    if (o != w) damaged(u"压缩行过短"_s);
}

// `count` planes of w × h bytes in one compression; the planes wanted are copied out
// (raw data stays in the file's buffer).
std::vector<QByteArray> readPlanes(Cursor& c, int compression, int count, int wanted, qint64 w, qint64 h) {
    std::vector<QByteArray> out;
    if (compression == 0) {
        c.need(w * h * wanted);
        for (int k = 0; k < wanted; ++k) {
            const QByteArrayView plane = c.bytes(w * h);
            out.push_back(QByteArray::fromRawData(plane.data(), plane.size())); // no copy: the file outlives it
        }
        return out;
    }
    if (compression != 1) damaged(u"不能读取压缩方式%1"_s.arg(compression));
    c.need(count * h * 2);
    std::vector<quint16> rows(size_t(count * h));
    qint64 total = 0;
    for (auto& r : rows) {
        r = c.u16();
        if (r < leastPackedRow(w)) damaged(u"压缩行短于图片宽度"_s);
        total += r;
    }
    c.need(total);
    for (int k = 0; k < wanted; ++k) {
        QByteArray plane(qsizetype(w * h), Qt::Uninitialized);
        for (qint64 y = 0; y < h; ++y)
            unpackRow(c.bytes(rows[size_t(k * h + y)]), plane.data() + y * w, qsizetype(w));
        out.push_back(plane);
    }
    for (size_t k = size_t(wanted) * size_t(h); k < rows.size(); ++k) c.skip(rows[k]);
    return out;
}

int baseChannels(int mode) { return mode == 1 ? 1 : mode == 3 ? 3 : 4; }

// Planes in the file's colour mode → a picture. CMYK is stored with 255 for no ink and
// converted plainly, without a profile.
QImage compose(int w, int h, int mode, const std::vector<QByteArray>& planes, const QByteArray* alpha) {
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull()) throw HostError(u"Photoshop图片太大，内存不足"_s);
    const int count = baseChannels(mode);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const qsizetype row = qsizetype(y) * w;
        const uchar* p[4] = {};
        for (int k = 0; k < count; ++k) p[k] = reinterpret_cast<const uchar*>(planes[size_t(k)].constData()) + row;
        const uchar* a = alpha ? reinterpret_cast<const uchar*>(alpha->constData()) + row : nullptr;
        for (int x = 0; x < w; ++x) {
            const int opacity = a ? a[x] : 255;
            if (mode == 1) {
                line[x] = qRgba(p[0][x], p[0][x], p[0][x], opacity);
            } else if (mode == 3) {
                line[x] = qRgba(p[0][x], p[1][x], p[2][x], opacity);
            } else {
                const int k = p[3][x];
                line[x] = qRgba(p[0][x] * k / 255, p[1][x] * k / 255, p[2][x] * k / 255, opacity);
            }
        }
    }
    return img;
}

// The merged picture. Raw planes are read in place from the file; packed ones are
// unpacked a row at a time straight into the picture, channel after channel, so no plane
// of the whole picture is held beside it.
QImage readMerged(Cursor& c, int compression, int channels, int mode, bool alpha, int w, int h) {
    const int base = baseChannels(mode);
    const int wanted = base + (alpha ? 1 : 0);
    if (compression == 0) {
        const std::vector<QByteArray> planes = readPlanes(c, compression, channels, wanted, w, h);
        return compose(w, h, mode, planes, alpha ? &planes[size_t(base)] : nullptr);
    }
    if (compression != 1) damaged(u"不能读取压缩方式%1"_s.arg(compression));
    c.need(qint64(channels) * h * 2);
    std::vector<quint16> rows(size_t(channels) * size_t(h));
    qint64 total = 0;
    for (auto& r : rows) {
        r = c.u16();
        if (r < leastPackedRow(w)) damaged(u"压缩行比宽度短"_s);
        total += r;
    }
    c.need(total);
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull()) throw HostError(u"Photoshop图片太大，内存放不下"_s);
    std::vector<uchar> row(static_cast<size_t>(w));
    for (int k = 0; k < wanted; ++k)
        for (int y = 0; y < h; ++y) {
            unpackRow(c.bytes(rows[size_t(k) * size_t(h) + size_t(y)]), reinterpret_cast<char*>(row.data()), w);
            QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            const uchar* v = row.data();
            if (k == base) { // alpha
                for (int x = 0; x < w; ++x) line[x] = (line[x] & 0x00FFFFFFu) | (QRgb(v[x]) << 24);
            } else if (mode == 1) {
                for (int x = 0; x < w; ++x) line[x] = qRgb(v[x], v[x], v[x]);
            } else if (k == 0) {
                for (int x = 0; x < w; ++x) line[x] = qRgb(v[x], 0, 0);
            } else if (k == 1) {
                for (int x = 0; x < w; ++x) line[x] = (line[x] & 0xFFFF00FFu) | (QRgb(v[x]) << 8);
            } else if (k == 2) {
                for (int x = 0; x < w; ++x) line[x] = (line[x] & 0xFFFFFF00u) | QRgb(v[x]);
            } else { // black: CMYK is stored with 255 for no ink and converted plainly
                for (int x = 0; x < w; ++x) {
                    const QRgb p = line[x];
                    line[x] = qRgba(qRed(p) * v[x] / 255, qGreen(p) * v[x] / 255, qBlue(p) * v[x] / 255, qAlpha(p));
                }
            }
        }
    for (size_t k = size_t(wanted) * size_t(h); k < rows.size(); ++k) c.skip(rows[k]);
    return img;
}

double readResolution(Cursor c) {
    while (c.left() >= 12) {
        c.skip(4); // signature
        const quint16 id = c.u16();
        const quint8 nameLength = c.u8();
        c.skip(nameLength + ((nameLength + 1) % 2));
        const quint32 size = c.u32();
        c.need(size);
        if (id == 0x03ED && size >= 16) {
            const double dpi = c.u32() / 65536.0;
            return dpi >= 1 && dpi <= 100000 ? dpi : DefaultDpi;
        }
        c.skip(size + (size % 2));
    }
    return DefaultDpi;
}

// Additional layer blocks that change nothing about how the layer's pixels look.
bool harmlessBlock(QByteArrayView key) {
    static const QList<QByteArrayView> keys = {"luni", "lyid", "clbl", "infx", "knko", "lspf",
                                               "lclr", "fxrp", "lnsr", "shmd", "cust", "lmgm"};
    return keys.contains(key);
}

struct LayerRecord {
    PsdLayerImage out;
    int width = 0, height = 0;
    std::vector<std::pair<int, quint32>> channels; // id, length
    bool plain = true;
};

// The layers, or none when any of them needs more than plain stacking (blend modes,
// opacity, masks, clipping, hidden layers, folders, effects, adjustments).
QList<PsdLayerImage> readLayers(Cursor c, int mode, qint16 count, qint64 budget) {
    std::vector<LayerRecord> records(static_cast<size_t>(std::abs(int(count))));
    const int base = baseChannels(mode);
    qint64 held = 0;
    for (LayerRecord& r : records) {
        const qint32 top = c.i32(), left = c.i32(), bottom = c.i32(), right = c.i32();
        if (bottom < top || right < left || qint64(bottom) - top > MaxSide || qint64(right) - left > MaxSide)
            damaged(u"某个图层的范围不可能存在"_s);
        r.out.left = left, r.out.top = top, r.width = right - left, r.height = bottom - top;
        held += 4 * qint64(r.width) * r.height;
        if (held > budget) damaged(u"图层需要的内存超过图片的上限"_s);
        const quint16 n = c.u16();
        for (int k = 0; k < n; ++k) {
            const int id = qint16(c.u16());
            r.channels.emplace_back(id, c.u32());
            if (id < -1 || id >= base) r.plain = false;
        }
        if (c.bytes(4) != "8BIM") damaged(u"图层记录缺少签名"_s);
        const QByteArrayView blend = c.bytes(4);
        const quint8 opacity = c.u8(), clipping = c.u8(), flags = c.u8();
        c.skip(1);
        Cursor extra = c.section();
        const quint32 maskLength = extra.u32();
        extra.skip(maskLength);
        extra.skip(extra.u32()); // blending ranges
        const quint8 nameLength = extra.u8();
        r.out.name = QString::fromLatin1(extra.bytes(nameLength));
        extra.skip((4 - (nameLength + 1) % 4) % 4);
        while (extra.left() >= 12) {
            extra.skip(4);
            const QByteArrayView key = extra.bytes(4);
            Cursor block = extra.section();
            if (key == "luni" && block.left() >= 4) {
                const quint32 chars = block.u32();
                if (chars <= quint32(block.left() / 2)) {
                    QStringDecoder utf16(QStringDecoder::Utf16BE);
                    r.out.name = utf16(block.bytes(qint64(chars) * 2));
                }
            }
            if (!harmlessBlock(key)) r.plain = false;
        }
        if (blend != "norm" || opacity != 255 || clipping != 0 || (flags & 0x02) || maskLength != 0) r.plain = false;
    }
    // One layer shows nothing the merged picture does not.
    QList<PsdLayerImage> out;
    if (records.size() < 2) return out;
    for (const LayerRecord& r : records)
        if (!r.plain) return out;
    for (LayerRecord& r : records) {
        std::vector<QByteArray> planes(static_cast<size_t>(base));
        QByteArray alpha;
        for (const auto& [id, length] : r.channels) {
            Cursor channel = c.take(length);
            const int compression = channel.u16();
            if (r.width == 0 || r.height == 0) continue;
            QByteArray plane = readPlanes(channel, compression, 1, 1, r.width, r.height).front();
            (id < 0 ? alpha : planes[size_t(id)]) = std::move(plane);
        }
        if (r.width == 0 || r.height == 0) continue;
        for (const QByteArray& p : planes)
            if (p.isEmpty()) return {};
        r.out.image = compose(r.width, r.height, mode, planes, alpha.isEmpty() ? nullptr : &alpha)
                          .convertToFormat(QImage::Format_ARGB32);
        out << r.out;
    }
    return out;
}

} // namespace

PsdPicture ReadPsd(const QByteArray& data) {
    Cursor c(data, 0, data.size());
    if (data.size() < 26 || !data.startsWith("8BPS")) throw HostError(u"不是Photoshop文件"_s);
    c.skip(4);
    const quint16 version = c.u16();
    if (version == 2) throw HostError(u"不能读取Photoshop大型文档（PSB）"_s);
    if (version != 1) damaged(u"未知版本%1"_s.arg(version));
    c.skip(6);
    const int channels = c.u16();
    const qint64 h = c.u32(), w = c.u32();
    const int depth = c.u16(), mode = c.u16();
    if (channels < 1 || channels > 56 || w < 1 || h < 1 || w > MaxSide || h > MaxSide)
        damaged(u"尺寸或通道数不可能存在"_s);
    if (depth != 8) throw HostError(u"只能读取8位的Photoshop文件（此文件为%1位）"_s.arg(depth));
    if (mode != 1 && mode != 3 && mode != 4)
        throw HostError(u"不能读取Photoshop颜色模式%1（可读取灰度、RGB和CMYK）"_s.arg(mode));
    const int base = baseChannels(mode);
    if (channels < base) damaged(u"通道数少于颜色模式所需"_s);
    if (4 * w * h > PixelBudget)
        throw HostError(u"Photoshop图片为%1 × %2像素，需要超过1 GB内存，未读取"_s
                            .arg(w)
                            .arg(h));
    c.section(); // colour mode data
    const double dpi = readResolution(c.section());
    Cursor layerAndMask = c.section();
    PsdPicture out;
    bool mergedAlpha = false;
    if (layerAndMask.left() >= 4) {
        Cursor info = layerAndMask.section();
        if (info.left() >= 2) {
            const qint16 count = qint16(info.u16());
            mergedAlpha = count < 0;
            try {
                out.layers = readLayers(info, mode, count, PixelBudget - 4 * w * h);
            } catch (const HostError&) {
                out.layers.clear(); // the merged picture still shows the file
            }
        }
    }
    const int compression = c.u16();
    const bool alpha = mergedAlpha && channels > base;
    out.merged = readMerged(c, compression, channels, mode, alpha, int(w), int(h));
    const int dpm = int(std::lround(dpi / 0.0254));
    out.merged.setDotsPerMeterX(dpm);
    out.merged.setDotsPerMeterY(dpm);
    return out;
}

ShapeRange ImportPsdFile(const Layer& layer, const QString& path, bool maintainLayers) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw HostError(u"无法读取%1"_s.arg(path));
    PsdPicture pic;
    try {
        pic = ReadPsd(f.readAll());
    } catch (const HostError& e) {
        throw HostError(u"%1：%2"_s.arg(path, e.message()));
    }
    const QString name = QFileInfo(path).fileName();
    if (!maintainLayers || pic.layers.isEmpty()) return PlacePicture(layer, pic.merged, name);
    // The layers keep their places on the canvas, which is centred on the page as the
    // merged picture would be.
    const QRectF canvas = PictureBoxOnPage(layer, pic.merged);
    const double mmPerPixel = 1000.0 / pic.merged.dotsPerMeterX();
    ShapeRange shapes;
    for (const PsdLayerImage& l : pic.layers) {
        const double w = l.image.width() * mmPerPixel, h = l.image.height() * mmPerPixel;
        const double left = canvas.left() + l.left * mmPerPixel;
        const double top = canvas.top() + canvas.height() - l.top * mmPerPixel; // y up
        shapes.Add(PlaceBitmap(layer, l.image, QRectF(left, top - h, w, h), l.name));
    }
    Shape group = shapes.Group();
    group.SetName(name);
    return ShapeRange(QList<Shape>{group});
}

} // namespace qv::draw
