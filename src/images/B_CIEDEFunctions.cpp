#include "images/B_CIEDEFunctions.h"

#include "common/B_ColorFunctions.h"
#include "images/RoundHalfEven.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace qv {

namespace {

constexpr double kFullTurn = 6.28318530717958;
// The share of a channel when the colour is black, as the single-precision 1/3.
constexpr float kThird = 0.33333334f;

// c^2.2 for the 256 channel values: the same double as std::pow gives, looked up
// because the gamma luminance runs once per pixel over whole pictures.
const std::array<double, 256>& GammaPowers() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[c] = std::pow(static_cast<double>(c), 2.2);
        return t;
    }();
    return table;
}

double GammaPower(qint32 c) {
    if (c >= 0 && c <= 255)
        return GammaPowers()[static_cast<size_t>(c)];
    return std::pow(static_cast<double>(c), 2.2);
}

float ShareOf(qint32 channel, qint32 sum) {
    return sum == 0 ? kThird : static_cast<float>(static_cast<double>(channel) / sum);
}

float Luma(qint32 R, qint32 G, qint32 B) {
    return static_cast<float>(RoundHalfEven((299.0 * R + 587.0 * G + 114.0 * B + 500.0) / 1000.0));
}

// Hue angle in degrees, 0 to 360, from the full quadrant; 0 for the origin.
double HueDegrees(double b, double aPrime) {
    if (aPrime == 0.0 && b == 0.0)
        return 0.0;
    double h = std::atan2(b, aPrime);
    if (h < 0)
        h += kFullTurn;
    return 360.0 * h / kFullTurn;
}

double Rad(double degrees) {
    return kFullTurn * degrees / 360.0;
}

} // namespace

float LabF(float t) {
    if (t > 0.008856f)
        return static_cast<float>(std::cbrt(static_cast<double>(t)));
    return 7.787f * t + 0.137931f;
}

void RgbToLab(qint32 R, qint32 G, qint32 B, float& L, float& a, float& b, float& C) {
    const float r = static_cast<float>(R);
    const float g = static_cast<float>(G);
    const float bl = static_cast<float>(B);
    float X = 0.412453f * r + 0.35758f * g + 0.180423f * bl;
    float Y = 0.212671f * r + 0.71516f * g + 0.072169f * bl;
    float Z = 0.019334f * r + 0.119193f * g + 0.950227f * bl;
    X = X / 95.047f;
    Y = Y / 100.0f;
    Z = Z / 108.883f;
    const float fx = LabF(X);
    const float fy = LabF(Y);
    const float fz = LabF(Z);
    L = 116.0f * fy - 16.0f;
    a = 500.0f * (fx - fy);
    b = 200.0f * (fy - fz);
    C = std::sqrt(a * a + b * b);
}

float LabDistance(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2) {
    float L1, a1, b1, C1, L2, a2, b2, C2;
    RgbToLab(R1, G1, B1, L1, a1, b1, C1);
    RgbToLab(R2, G2, B2, L2, a2, b2, C2);
    const float dL = L1 - L2;
    const float da = a1 - a2;
    const float db = b1 - b2;
    return std::sqrt(dL * dL + da * da + db * db);
}

float DeltaE2000Lab(float L1f, float a1f, float b1f, float L2f, float a2f, float b2f, float kL, float kC,
                    float kH) {
    const double L1 = L1f, a1 = a1f, b1 = b1f, L2 = L2f, a2 = a2f, b2 = b2f;
    const double pow25to7 = 6103515625.0; // 25^7

    const double C1 = std::sqrt(a1 * a1 + b1 * b1);
    const double C2 = std::sqrt(a2 * a2 + b2 * b2);
    const double Cbar7 = std::pow((C1 + C2) / 2.0, 7.0);
    const double G = 0.5 * (1.0 - std::sqrt(Cbar7 / (Cbar7 + pow25to7)));
    const double a1p = (1.0 + G) * a1;
    const double a2p = (1.0 + G) * a2;
    const double C1p = std::sqrt(a1p * a1p + b1 * b1);
    const double C2p = std::sqrt(a2p * a2p + b2 * b2);
    const double h1p = HueDegrees(b1, a1p);
    const double h2p = HueDegrees(b2, a2p);
    const bool noChroma = C1p * C2p == 0.0;

    const double dLp = L2 - L1;
    const double dCp = C2p - C1p;
    double dhp = 0.0;
    if (!noChroma) {
        dhp = h2p - h1p;
        if (dhp > 180.0)
            dhp -= 360.0;
        else if (dhp < -180.0)
            dhp += 360.0;
    }
    const double dHp = 2.0 * std::sqrt(C1p * C2p) * std::sin(Rad(dhp) / 2.0);

    const double Lbarp = (L1 + L2) / 2.0;
    const double Cbarp = (C1p + C2p) / 2.0;
    double Hbarp = h1p + h2p;
    if (!noChroma) {
        if (std::fabs(h1p - h2p) <= 180.0)
            Hbarp = (h1p + h2p) / 2.0;
        else if (h1p + h2p < 360.0)
            Hbarp = (h1p + h2p + 360.0) / 2.0;
        else
            Hbarp = (h1p + h2p - 360.0) / 2.0;
    }

    const double T = 1.0 - 0.17 * std::cos(Rad(Hbarp - 30.0)) + 0.24 * std::cos(Rad(2.0 * Hbarp)) +
                     0.32 * std::cos(Rad(3.0 * Hbarp + 6.0)) - 0.20 * std::cos(Rad(4.0 * Hbarp - 63.0));
    const double Lm50sq = (Lbarp - 50.0) * (Lbarp - 50.0);
    const double SL = 1.0 + 0.015 * Lm50sq / std::sqrt(20.0 + Lm50sq);
    const double SC = 1.0 + 0.045 * Cbarp;
    const double SH = 1.0 + 0.015 * Cbarp * T;
    const double dTheta = 30.0 * std::exp(-((Hbarp - 275.0) / 25.0) * ((Hbarp - 275.0) / 25.0));
    const double Cbarp7 = std::pow(Cbarp, 7.0);
    const double RC = 2.0 * std::sqrt(Cbarp7 / (Cbarp7 + pow25to7));
    const double RT = -std::sin(Rad(2.0 * dTheta)) * RC;

    const double tL = dLp / (kL * SL);
    const double tC = dCp / (kC * SC);
    const double tH = dHp / (kH * SH);
    return static_cast<float>(std::sqrt(tL * tL + tC * tC + tH * tH + RT * tC * tH));
}

float DeltaE2000(float R1, float G1, float B1, float R2, float G2, float B2, float kL, float kC, float kH) {
    float L1, a1, b1, C1, L2, a2, b2, C2;
    RgbToLab(RoundHalfEven(R1), RoundHalfEven(G1), RoundHalfEven(B1), L1, a1, b1, C1);
    RgbToLab(RoundHalfEven(R2), RoundHalfEven(G2), RoundHalfEven(B2), L2, a2, b2, C2);
    return DeltaE2000Lab(L1, a1, b1, L2, a2, b2, kL, kC, kH);
}

float RadToDeg(float x) {
    return static_cast<float>(360.0 * x / kFullTurn);
}

float DegToRad(float x) {
    return static_cast<float>(kFullTurn * x / 360.0);
}

float WeightedRgbDistance(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2) {
    const qint32 dR = R1 - R2;
    const qint32 dG = G1 - G2;
    const qint32 dB = B1 - B2;
    const qint32 S = std::abs(dR) + std::abs(dG) + std::abs(dB);
    float wR = 1.0f, wG = 1.0f, wB = 1.0f;
    if (S != 0) {
        wR = static_cast<float>(static_cast<double>(std::abs(dR)) / S);
        wG = static_cast<float>(static_cast<double>(std::abs(dB)) / S);
        wB = static_cast<float>(static_cast<double>(std::abs(dG)) / S);
    }
    const float r = static_cast<float>(dR) * wR;
    const float g = static_cast<float>(dG) * wG;
    const float b = static_cast<float>(dB) * wB;
    return std::sqrt(r * r + g * g + b * b);
}

float LumaDifference(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2) {
    return std::fabs(Luma(R1, G1, B1) - Luma(R2, G2, B2)) / 255.0f;
}

float ChromaShareDifference(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2) {
    const qint32 S1 = R1 + G1 + B1;
    const qint32 S2 = R2 + G2 + B2;
    const float tR = std::fabs(ShareOf(R1, S1) - ShareOf(R2, S2));
    const float tG = std::fabs(ShareOf(G1, S1) - ShareOf(G2, S2));
    const float tB = std::fabs(ShareOf(B1, S1) - ShareOf(B2, S2));
    const float V = tR + tG + tB;
    const float dR = static_cast<float>(std::abs(R1 - R2));
    const float dG = static_cast<float>(std::abs(G1 - G2));
    const float dB = static_cast<float>(std::abs(B1 - B2));
    float D;
    if (V != 0.0f)
        D = (dR * tR + dG * tB + dB * tG) / V;
    else
        D = (dR + dG + dB) / 3.0f;
    return D / 255.0f;
}

QString ChooseDifferenceMode(qint32 Rgb1, qint32 Rgb2) {
    qint32 R1, G1, B1, R2, G2, B2;
    SplitRgb(Rgb1, R1, G1, B1);
    SplitRgb(Rgb2, R2, G2, B2);
    if (ChromaShareDifference(R1, G1, B1, R2, G2, B2) > LumaDifference(R1, G1, B1, R2, G2, B2))
        return QStringLiteral("C");
    return QStringLiteral("L");
}

qint32 MaxChannelDifference(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2) {
    return std::max({std::abs(R1 - R2), std::abs(G1 - G2), std::abs(B1 - B2)});
}

double GammaLuminance(qint32 R, qint32 G, qint32 B) {
    const double sum = 0.2973 * GammaPower(R) + 0.6274 * GammaPower(G) + 0.0753 * GammaPower(B);
    return std::pow(sum, 1.0 / 2.2);
}

float ChannelShareSum(qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2) {
    const qint32 S = R1 + G1 + B1;
    return static_cast<float>(std::abs(R1 - R2)) * ShareOf(R1, S) +
           static_cast<float>(std::abs(G1 - G2)) * ShareOf(B1, S) +
           static_cast<float>(std::abs(B1 - B2)) * ShareOf(G1, S);
}

ColorDifferenceFormula ColorDifferenceFormulaByName(const QString& Name) {
    if (Name == u"彩度差")
        return ColorDifferenceFormula::WeightedRgb;
    if (Name == u"亮度差")
        return ColorDifferenceFormula::GammaLuma;
    if (Name == u"CIE94")
        return ColorDifferenceFormula::LabEuclidean;
    if (Name == u"CIEDE2000")
        return ColorDifferenceFormula::CieDe2000;
    return ColorDifferenceFormula::Unknown;
}

bool ColorDifferenceOf(ColorDifferenceFormula Formula, qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2,
                       qint32 B2, float& Difference) {
    switch (Formula) {
    case ColorDifferenceFormula::WeightedRgb:
        Difference = WeightedRgbDistance(R1, G1, B1, R2, G2, B2);
        return true;
    case ColorDifferenceFormula::GammaLuma:
        Difference = static_cast<float>(std::fabs(GammaLuminance(R1, G1, B1) - GammaLuminance(R2, G2, B2)));
        return true;
    case ColorDifferenceFormula::LabEuclidean:
        Difference = LabDistance(R1, G1, B1, R2, G2, B2);
        return true;
    case ColorDifferenceFormula::CieDe2000:
        Difference = DeltaE2000(static_cast<float>(R1), static_cast<float>(G1), static_cast<float>(B1),
                                static_cast<float>(R2), static_cast<float>(G2), static_cast<float>(B2), 1.0f, 1.0f,
                                1.0f);
        return true;
    case ColorDifferenceFormula::Unknown:
        break;
    }
    return false;
}

bool ColorDifferenceByName(const QString& Name, qint32 R1, qint32 G1, qint32 B1, qint32 R2, qint32 G2, qint32 B2,
                           float& Difference) {
    return ColorDifferenceOf(ColorDifferenceFormulaByName(Name), R1, G1, B1, R2, G2, B2, Difference);
}

} // namespace qv
