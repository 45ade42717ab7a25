#include "codes/clsQRCode.h"

#include "automation/draw/HostError.h"
#include "codes/CodeCurve.h"
#include "common/Cp936.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

qint32 QRMaskFromChoice(qint32 position) {
    if (position == 0) return QRMaskAutomatic;
    if (position >= 1 && position <= 8) return position - 1;
    return 0;
}

clsQRCode::clsQRCode() : m_field(std::make_shared<clsFiniteField>()) {
    m_field->InitField(256, 285, 2);
    m_bits.reserve(32768);
}

clsQRCode::~clsQRCode() = default;

QByteArray clsQRCode::QRBytes(const QString& text, const QString& ANUC) {
    return ANUC == u"UTF-8"_s ? text.toUtf8() : ToCp936(text);
}

draw::Shape clsQRCode::GeneralQR(const QString& text, const QString& ANUC, float WArea, float BKArea,
                                 qint32 nVersion, qint32 nECLevel, qint32 nMaskType, const QString& QRCor,
                                 const double& QRWidth, const double& QRHeight) {
    if (nVersion < 0) throw draw::HostError(u"二维码版本无效"_s);
    if (!EncodeQRMatrix(QRBytes(text, ANUC), nVersion, nECLevel, nMaskType))
        throw draw::HostError(u"数据超出二维码容量"_s);

    auto squares = [&](double percent) {
        const double d = (1.0 - percent / 100.0) / 2.0;
        std::vector<CodeQuad> quads;
        quads.reserve(size_t(m_size) * size_t(m_size) / 2);
        for (qint32 r = 0; r < m_size; ++r)
            for (qint32 c = 0; c < m_size; ++c)
                if (QRModule(r, c)) quads.push_back({c + d, -r - d, c + 1 - d, -r - 1 + d});
        return quads;
    };
    draw::Shape dark;
    if (BKArea > 0) dark = PlaceCodeCurve(squares(BKArea), CodeColour(QRCor), QRWidth, QRHeight);
    if (WArea > 0) {
        draw::Color white;
        white.CMYKAssign(0, 0, 0, 0);
        try {
            PlaceCodeCurve(squares(WArea), white, QRWidth, QRHeight);
        } catch (...) {
            // Half a symbol is a stray shape: the dark curve goes too.
            if (!dark.IsNull()) {
                try {
                    dark.Delete();
                } catch (const draw::HostError&) {
                }
            }
            throw;
        }
    }
    return dark;
}

} // namespace qv
