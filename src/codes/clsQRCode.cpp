/*
 * Connects the encoder to the drawing host: the text becomes bytes, EncodeQRMatrix builds the
 * matrix, and each requested fill turns the dark modules into one curve through CodeCurveBuilder.
 * Both checks that can refuse the data run before any shape is drawn.
 */
#include "codes/clsQRCode.h"

#include "automation/draw/HostError.h"
#include "codes/CodeCurve.h"
#include "common/Cp936.h"

using namespace Qt::Literals::StringLiterals;

namespace qv {

qint32 QRMaskFromChoice(qint32 position) {
    if (position == 0) return QRMaskAutomatic;
    // Position 3, the choice "2", gives mask 2.
    if (position >= 1 && position <= 8) return position - 1;
    return 0;
}

clsQRCode::clsQRCode() : m_field(std::make_shared<clsFiniteField>()) {
    // GF(256) by polynomial 285 with generator 2, shared with the Reed-Solomon encoder that
    // buildCodewords sets up.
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

    // Row by row, the dark modules' columns gathered without a branch per module (the data
    // half of a symbol is dark at random), then one closed square each, straight into the
    // curve.
    size_t dark = 0;
    // Entries are 0 or 1, so summing the low bits counts the dark modules, one square each for
    // Reserve.
    for (size_t i = 0; i < size_t(m_size) * size_t(m_size); ++i) dark += m_matrix[i] & 1;
    auto place = [&](double percent, const draw::Color& fill) {
        // BKArea 80 gives d = 0.1: each square spans c + 0.1 to c + 0.9.
        const double d = (1.0 - percent / 100.0) / 2.0;
        CodeCurveBuilder curve;
        curve.Reserve(dark);
        std::vector<qint32>& columns = m_darkColumns;
        columns.resize(size_t(m_size));
        for (qint32 r = 0; r < m_size; ++r) {
            const quint8* row = &m_matrix[size_t(r) * size_t(m_size)];
            size_t n = 0;
            for (qint32 c = 0; c < m_size; ++c) {
                columns[n] = c;
                // Column c is always written but kept only when dark, since n advances by the
                // module's bit; n never passes m_size.
                n += row[c] & 1;
            }
            for (size_t k = 0; k < n; ++k) curve.Add(columns[k] + d, -r - d, columns[k] + 1 - d, -r - 1 + d);
        }
        return curve.Place(fill, QRWidth, QRHeight);
    };
    draw::Shape shape;
    // The dark curve is placed first so that the white one lies above it.
    if (BKArea > 0) shape = place(BKArea, CodeColour(QRCor));
    if (WArea > 0) {
        draw::Color white;
        white.CMYKAssign(0, 0, 0, 0);
        try {
            place(WArea, white);
        } catch (...) {
            // Half a symbol is a stray shape: the dark curve goes too.
            if (!shape.IsNull()) {
                try {
                    shape.Delete();
                } catch (const draw::HostError&) {
                }
            }
            throw;
        }
    }
    return shape;
}

} // namespace qv
