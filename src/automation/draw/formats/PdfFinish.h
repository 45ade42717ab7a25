#pragma once
// The part of PDF publishing that goes through qpdf, behind plain Qt types: the file
// QPdfWriter wrote is opened again, each picture placeholder's stream is replaced by its
// picture, the embedded fonts' names and character maps are mended and the document
// information is set.
//
// It is its own file because a clang build compiles the files that include qpdf as C++17
// (see qv_qpdf_users_as_cxx17): nothing here may include the host's C++20 headers.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace qv::draw {

struct PdfPicture {
    QImage image;
    QByteArray jpeg; // the file's own bytes, when they may be embedded as they are
};

struct PdfFinishSettings {
    int bitmapCompression = 2; // 0 none, 1 LZW, 2 JPEG
    int jpegQualityFactor = 2;
    QString author;
    QString subject;
    QString keywords;
};

// The picture painted in place of picture `number` (0 ≤ number < PdfPlaceholderLimit):
// a row of grey pixels that carries the number, painted losslessly so that it arrives as
// it was painted.
constexpr int PdfPlaceholderLimit = 0xFFFFFF;
QImage PdfPlaceholder(int number);

// `written` with every placeholder replaced by pictures[number]. Throws HostError when a
// picture's placeholder is not found, std::exception when qpdf refuses the file.
QByteArray FinishPdf(const QByteArray& written, const std::vector<PdfPicture>& pictures,
                     const PdfFinishSettings& settings);

} // namespace qv::draw
