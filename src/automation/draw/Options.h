#pragma once
// Option records of the import, export, save and palette members (the application's
// CreateStruct... members hand out fresh ones).
#include "automation/draw/Rect.h"

#include <QString>

namespace qv::draw {

// Filter ids.
enum Filter : int {
    FilterAuto = 0,
    FilterBMP = 769,
    FilterTIFF = 772,
    FilterJPEG = 774,
    FilterPSD = 788,
    FilterPNG = 802,
    FilterHPGL = 1281,
    FilterAI = 1305,
    FilterPDFImport = 1333,
    FilterSVG = 1345,
    FilterNative = 1795,
};

// Export range 2 = the selection.
enum ExportRange : int { RangeAllPages = 0, RangeCurrentPage = 1, RangeSelection = 2 };

struct StructSaveAsOptions {
    bool EmbedVBAProject = false;
    int Filter = FilterNative;
    bool IncludeCMXData = false;
    int Range = RangeAllPages;
    bool EmbedICCProfile = false;
    int Version = 15; // 9, 14 and 15 are accepted; there is one native format
    bool Overwrite = true;
};

struct StructImportOptions {
    int Mode = 0;
    bool MaintainLayers = true;
    bool UseOPILinks = false;
    bool LinkBitmapExternally = false;
};

struct StructExportOptions {
    int AntiAliasingType = 1;
    bool Dithered = false;
    int ImageType = 4;
    bool MaintainLayers = false;
    bool MaintainAspect = true;
    int Compression = 0;
    int ResolutionX = 300;
    int ResolutionY = 300;
    int SizeX = 0;
    int SizeY = 0;
    bool Transparent = false;
    bool UseColorProfile = true;
};

struct StructPaletteOptions {
    int NumColors = 256;
    bool Optimized = false;
    int DitherType = 0;
};

} // namespace qv::draw
