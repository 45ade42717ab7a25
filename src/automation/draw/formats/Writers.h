#pragma once
// The host's own file writers: PSD (layered), HPGL plotter files, CMYK JPEG and TIFF.
// Every one writes atomically and throws HostError on failure.
#include "automation/draw/Document.h"
#include "automation/draw/Options.h"

#include <QImage>
#include <QString>

namespace qv::draw {

// One Photoshop layer per host layer that holds exported shapes when MaintainLayers, over
// a white, locked bottom layer "Background"; else one layer. The merged picture follows.
// 8 bits with the resolution; grey for image type 2, CMYK for 5 (plain conversion, no
// profile), RGB otherwise.
void WritePSD(const Document& document, int range, const StructExportOptions& options, const QString& path);
// Pen-up/pen-down moves in plotter units (40 a millimetre), every outline flattened.
void WriteHPGL(const Document& document, int range, const QString& path);
// CMYK pictures (naive conversion without a colour profile; Adobe's inverted form for
// JPEG, as readers expect it).
void WriteCmykJpeg(const QImage& rgb, const QString& path, int quality, bool progressive);
void WriteCmykTiff(const QImage& rgb, const QString& path);

} // namespace qv::draw
