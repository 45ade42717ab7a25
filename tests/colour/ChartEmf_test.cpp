// The chart's EMF file: where it goes, what its header says, and that a real reader —
// LibreOffice, converting it to PNG headless — shows the pies in the preview's colours and
// places, with the labels drawn.
#include "colour/C_ChartAPI.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kW = 200;

SectorList threeSectors() {
    SectorList list;
    const float sweeps[] = {90, 90, 180};
    const float ratios[] = {1, 1, 0.5f};
    const qint32 colours[] = {0x0000FF, 0x00FF00, 0xFF0000}; // red, green, blue
    const char16_t *texts[] = {u"甲等", u"乙等", u"丙等"};
    for (int i = 0; i < 3; ++i) {
        SectorInfo s;
        s.SweepAngle = sweeps[i];
        s.RadiusRatio = ratios[i];
        s.Color = colours[i];
        s.Text = QString::fromUtf16(texts[i]);
        list.append(s);
    }
    RunningStartAngles(list);
    return list;
}

quint32 u32(const QByteArray &b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

class ChartEmf : public test::ProgramFolderFixture {};

// Where the picture lies on the converted page: the box of its saturated pixels.
QRect colouredBox(const QImage &page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (QColor(page.pixel(x, y)).saturation() > 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A point at a clockwise angle from 3 o'clock and a share of W from the centre of a
// W × W picture whose top-left corner is at `origin`, scaled by `scale`.
QPoint onPicture(QPointF origin, double scale, double degrees, double share) {
    const double a = degrees * M_PI / 180;
    return QPointF(origin.x() + scale * (kW / 2.0 + kW * share * std::cos(a)),
                   origin.y() + scale * (kW / 2.0 + kW * share * std::sin(a)))
        .toPoint();
}

} // namespace

TEST_F(ChartEmf, WrittenIntoPieChartWithItsHeader) {
    qint32 h = 0;
    QString path;
    ASSERT_TRUE(ExportChartEmf(kW, h, threeSectors(), path));
    EXPECT_EQ(h, kW);
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), QFileInfo(pathOf(u"PieChart"_s)).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(u"^\\d{14}\\.emf$"_s).match(info.fileName()).hasMatch());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray emf = file.readAll();
    EXPECT_EQ(u32(emf, 0), 1u);                   // the header record
    EXPECT_EQ(u32(emf, 40), 0x464D4520u);         // " EMF"
    EXPECT_EQ(u32(emf, 48), quint32(emf.size())); // the file's size
    EXPECT_EQ(qint32(u32(emf, 16)), kW - 1);      // bounds, pixels
    EXPECT_EQ(qint32(u32(emf, 32)), 5292 - 1);    // frame, 0.01 mm at 96 dpi
    const quint32 chars = u32(emf, 60), at = u32(emf, 64);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(emf.constData() + at), 17),
              u"QuorvillaPieChart"_s);
    EXPECT_EQ(chars, 19u);
    EXPECT_EQ(u32(emf, emf.size() - 20), 14u); // the end record
    // A failure is told and answered False: the work folder cannot be made.
    QFile::remove(path);
    QDir().rmdir(pathOf(u"PieChart"_s));
    QFile blocker(pathOf(u"PieChart"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(ExportChartEmf(kW, h, threeSectors(), path));
    EXPECT_TRUE(ui->messages().last().startsWith(u"Error:"_s));
}

TEST_F(ChartEmf, LibreOfficeShowsThePreviewsPiesAndLabels) {
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const SectorList list = threeSectors();
    qint32 h = 0;
    QString path;
    ASSERT_TRUE(ExportChartEmf(kW, h, list, path));
    QImage preview(kW, kW, QImage::Format_ARGB32_Premultiplied);
    ASSERT_TRUE(DrawChart(preview, list));

    QTemporaryDir out;
    QProcess office;
    office.start(soffice, {u"--headless"_s, u"-env:UserInstallation=file://"_s + out.path() + u"/profile"_s,
                           u"--convert-to"_s, u"png"_s, u"--outdir"_s, out.path(), path});
    ASSERT_TRUE(office.waitForFinished(180000)) << "LibreOffice did not finish";
    const QImage page(out.path() + u'/' + QFileInfo(path).completeBaseName() + u".png"_s);
    ASSERT_FALSE(page.isNull()) << office.readAllStandardError().toStdString();

    // The two full-radius pies fill the picture's lower half from side to side: that gives
    // its place and scale.
    const QRect box = colouredBox(page);
    ASSERT_TRUE(box.isValid());
    const double scale = box.width() / double(kW);
    EXPECT_NEAR(scale, 1, 0.05); // drawn at its size: W pixels at 96 dpi
    const QPointF origin(box.left(), box.bottom() + 1 - box.width());
    struct Probe {
        double degrees, share;
    } probes[] = {{20, 0.4},   {70, 0.3},  {110, 0.4}, {160, 0.3},
                  {250, 0.15}, {300, 0.2}, {250, 0.4}, {300, 0.45}};
    for (const Probe &p : probes) {
        const QColor want(preview.pixel(onPicture({0, 0}, 1, p.degrees, p.share)));
        const QColor got(page.pixel(onPicture(origin, scale, p.degrees, p.share)));
        EXPECT_LE(std::abs(want.red() - got.red()) + std::abs(want.green() - got.green()) +
                      std::abs(want.blue() - got.blue()),
                  40)
            << p.degrees << "° at " << p.share << ": " << want.name().toStdString() << " vs "
            << got.name().toStdString();
    }
    // The first label lies in its sector, drawn in dark pixels over the red.
    LabelRect label;
    GetSectorLabelRect(kW / 2.0, kW / 2.0, kW, kW, list[0].StartAngle, list[0].SweepAngle, label);
    int dark = 0;
    for (int y = int(label.Top); y < int(label.Top) + 14; ++y)
        for (int x = int(label.Left); x < int(label.Left) + 24; ++x)
            dark +=
                qGray(page.pixel(QPointF(origin.x() + scale * x, origin.y() + scale * y).toPoint())) < 100;
    EXPECT_GT(dark, 4);
}

TEST_F(ChartEmf, ExtremeSectorsDrawTheirWedgeWithinTheFilesCoordinates) {
    // Numbers a chart can hold at the edge of a single's range: the pie far larger than the
    // picture, the start many turns round.
    const float largest = std::numeric_limits<float>::max();
    SectorList list = threeSectors();
    list[0].RadiusRatio = largest;
    list[0].StartAngle = largest;
    list[1].RadiusRatio = -largest;
    list[2].SweepAngle = largest;
    qint32 h = 0;
    QString path;
    ASSERT_TRUE(ExportChartEmf(kW, h, list, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray emf = file.readAll();
    constexpr quint32 kEllipse = 42, kPie = 47;
    int shapes = 0;
    for (int at = 0; at + 8 <= emf.size();) {
        const quint32 type = u32(emf, at), size = u32(emf, at + 4);
        ASSERT_GE(size, 8u);
        if (type == kEllipse || type == kPie) {
            ++shapes;
            for (int k = 0; k < 4; ++k)
                EXPECT_LE(std::abs(qint64(qint32(u32(emf, at + 8 + 4 * k)))), qint64(1) << 21) << type;
        }
        at += int(size);
    }
    EXPECT_EQ(shapes, 3);

    // The preview draws the first sector as the wedge it is: its start within one turn.
    QImage picture(kW, kW, QImage::Format_ARGB32);
    ASSERT_TRUE(DrawChart(picture, list));
    // (Near its end, clear of its label; the others lie elsewhere or nearer the centre.)
    const double inside = std::fmod(double(largest), 360.0) + 85;
    EXPECT_EQ(picture.pixel(onPicture(QPointF(0, 0), 1, inside, 0.45)) & 0xFFFFFF, 0xFF0000u);
}
