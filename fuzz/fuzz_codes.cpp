// The QR and bar-code encoders on any text: the first byte chooses the version, level,
// mask, byte encoding and drawing; the rest is the text. Every symbol the encoders make
// is drawn on the host's document; a QR matrix's size follows its version, and every
// bar-code module string is bars and spaces only.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "codes/B_BarCode.h"
#include "codes/QRCodeCreater.h"
#include "codes/clsBarCode.h"
#include "codes/clsQRCode.h"
#include "host/A_CheckAppRun.h"

#include <cstdlib>

using namespace qv;

namespace {

bool modulesOnly(const QString& modules) {
    for (QChar c : modules)
        if (c != u'0' && c != u'1')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    draw::Document& doc = fuzz::activeDocument();
    const quint8 choice = data[0];
    const QString text = fuzz::text(data + 1, size - 1);
    const QString encoding = choice & 1 ? QStringLiteral("UTF-8") : QStringLiteral("ANSI");
    // Versions 0 (smallest that holds the data) to 40, then one past the table.
    const qint32 version = qint32((choice >> 1) % 42);
    const qint32 level = (choice >> 3) % 5;
    const qint32 mask = qint32((data[size - 1] % 10)) - 1; // automatic, 0 … 7, one past

    static clsQRCode qr;
    const QByteArray bytes = clsQRCode::QRBytes(text, encoding);
    if (qr.EncodeQRMatrix(bytes, version, level, mask)) {
        if (qr.QRMatrixSize() != clsQRCode::GetQRSize(qr.QRVersion()) || qr.QRVersion() < 1 || qr.QRVersion() > 40 ||
            (version >= 1 && version <= 40 && qr.QRVersion() != version) || qr.QRMask() < 0 || qr.QRMask() > 7)
            std::abort();
    }
    try {
        if (choice & 0x80)
            qr.GeneralQR(text, encoding, 30, 100, version, level, mask, QStringLiteral("CMYK,0,0,0,100"), 20, 20);
    } catch (const draw::HostError&) {
    }

    for (qint32 set : {Code128SetA, Code128SetB, Code128SetC, Code128SetGS1})
        if (!modulesOnly(EncodeCode128(text, set)))
            std::abort();
    GetCode128Value(text, choice % 4);
    if (!modulesOnly(EncodeCodabar(text, u'A', u'D')))
        std::abort();
    try {
        static const QString types[] = {QStringLiteral("Code128A"), QStringLiteral("Code128B"),
                                        QStringLiteral("Code128C"), QStringLiteral("EAN128")};
        MakeCode128(text, types[choice % 4], QString(), 40, 10);
    } catch (const draw::HostError&) {
    }
    try {
        MakeCode39(text, QStringLiteral("Code39"), text, 40, 10);
        QString codabar = text;
        MakeCodabar(codabar, QString(), 40, 10);
        clsBarCode bc;
        bc.SetMyBarcode(text);
        bc.MakeBC();
    } catch (const draw::HostError&) {
    }

    QString fields[10];
    const QStringList parts = text.split(u'\n');
    for (int i = 0; i < 10 && i < parts.size(); ++i)
        fields[i] = parts[i];
    BusinessCardText(fields);

    fuzz::clearPages(doc);
    return 0;
}
