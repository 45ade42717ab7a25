#pragma once
// Colour-difference measures of the cut-out editor: they decide how transparent a pixel
// becomes under the colour-difference brush and pass, how far the flood fill reaches and
// what the tolerance boxes show.
//
// Colours enter as three channel values 0..255 (red, green, blue). Results are single
// precision (`float`) and computed in single precision in the order written below,
// because the tools compare them with tolerances typed to three decimals and the alpha
// ramps are pinned to the pixel by them. GammaLuminance alone is double.
//
// These measures keep the behaviour the editor has always had, oddities included; the
// oddities are stated at each function. No measure here throws or divides by zero.
#include <QString>
#include <QtGlobal>

namespace qv {

// The colour in this module's Lab space, and its chroma C = sqrt(a^2 + b^2).
// The channels go into the sRGB (D65) matrix as they are, 0..255: they are neither
// divided by 255 nor gamma-expanded. X, Y, Z are then divided by the white point
// (95.047, 100, 108.883), so pure white has Y = 2.55 and L of about 142.48, not 100.
void RgbToLab(qint32 R, qint32 G, qint32 B, float& L, float& a, float& b, float& C);

// The Lab companding function: cube root above 0.008856, else 7.787 t + 0.137931.
float LabF(float t);

// The Euclidean distance of the two colours in RgbToLab space (chroma not used).
// The editor's formula list calls this measure "CIE94"; it is not the CIE94 formula
// (no weighting functions), only the plain distance in the unscaled Lab space above.
float LabDistance(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2);

// The CIEDE2000 difference of two colours: each channel is first rounded to a whole
// number (halves to even) and converted with RgbToLab, so the Lab values are those of
// the unscaled space above. kL, kC and kH divide the lightness, chroma and hue terms;
// every caller passes 1.
float DeltaE2000(float R1, float G1, float B1, float R2, float G2, float B2, float kL, float kC, float kH);

// The CIEDE2000 core on two Lab triples, as the published formula defines it (mean hue
// and hue difference by the usual rules, a hue of 0 for a colour without chroma).
// Computed in double and answered in single precision: the published test pairs sit
// exactly on the hue-difference boundary of 180 degrees, where single-precision
// intermediates would decide by rounding noise.
float DeltaE2000Lab(float L1, float a1, float b1, float L2, float a2, float b2, float kL, float kC, float kH);

// 360 x / 6.28318530717958 and 6.28318530717958 x / 360.
float RadToDeg(float x);
float DegToRad(float x);

// The RGB distance weighted by the shares of the absolute channel differences:
// sqrt((dR wR)^2 + (dG wG)^2 + (dB wB)^2) with wR = |dR| / S, wG = |dB| / S,
// wB = |dG| / S, S = |dR| + |dG| + |dB| (all weights 1 when S = 0). The green difference
// is weighted by the blue share and the blue one by the green share: so (0,255,0)
// against black gives 0 while (255,0,0) against black gives 255. The formula list calls
// this measure "彩度差".
float WeightedRgbDistance(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2);

// |Y1 - Y2| / 255 with Y = (299 R + 587 G + 114 B + 500) / 1000 rounded halves to even:
// the added 500 and the rounding make white 256 and black 0, so black against white
// gives 256 / 255.
float LumaDifference(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2);

// The channel differences weighted by the change of the channel shares, / 255.
// Shares r = R / (R + G + B), 0.33333334 each for black. With t the absolute share
// changes and V their sum: (|dR| tR + |dG| tB + |dB| tG) / V (green weighted by the blue
// share's change, blue by the green one's), or the mean absolute channel difference
// when no share changed (two greys: their difference / 255).
float ChromaShareDifference(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2);

// "C" when ChromaShareDifference exceeds LumaDifference for the two window colours
// (0x00BBGGRR), else "L" (equal colours give "L").
QString ChooseDifferenceMode(qint32 Rgb1, qint32 Rgb2);

// The largest absolute channel difference.
qint32 MaxChannelDifference(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2);

// (0.2973 R^2.2 + 0.6274 G^2.2 + 0.0753 B^2.2)^(1/2.2) on 0..255 values, in double.
double GammaLuminance(qint32 R, qint32 G, qint32 B);

// |dR| R1/S + |dG| B1/S + |dB| G1/S with S = R1 + G1 + B1 (each share 0.33333334 when
// S = 0): the share sum kept beside the measures; no tool uses it.
float ChannelShareSum(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2);

// The measures a formula name selects. Engines resolve the name once and then call
// ColorDifferenceOf per pixel.
enum class ColorDifferenceFormula {
    Unknown,       // any other name: nothing is computed
    WeightedRgb,   // "彩度差": WeightedRgbDistance
    GammaLuma,     // "亮度差": |GammaLuminance(1) - GammaLuminance(2)|
    LabEuclidean,  // "CIE94": LabDistance
    CieDe2000,     // "CIEDE2000": DeltaE2000 with kL = kC = kH = 1 (no list offers it)
};
ColorDifferenceFormula ColorDifferenceFormulaByName(const QString& Name);

// The difference the formula selects; false, Difference untouched, for Unknown.
bool ColorDifferenceOf(ColorDifferenceFormula Formula, qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2,
                       qint32 B2, float& Difference);

// The difference the name selects. An unknown name computes nothing: Difference keeps
// the value the caller last had in it, and the answer is false.
bool ColorDifferenceByName(const QString& Name, qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2,
                           float& Difference);

} // namespace qv
