// The chart's EMF file from any chart string (the first byte the picture's width),
// written by the chart window's own export into a scratch program folder and read back
// record by record: sizes that tile the file and agree with the header, the end record
// last, and no coordinate that a non-finite number became.
#include "FuzzSupport.h"
#include "colour/C_ChartAPI.h"
#include "platform/core/ProgramFolder.h"

#include <QTemporaryDir>

#include <QtEndian>
#include <climits>
#include <cstdlib>
#include <stdexcept>

using namespace qv;

namespace {

enum : quint32 { EMR_HEADER = 1, EMR_EOF = 14, EMR_ELLIPSE = 42, EMR_PIE = 47, EMR_EXTTEXTOUTW = 84 };

quint32 at(const QByteArray& file, qsizetype offset) {
    return qFromLittleEndian<quint32>(file.constData() + offset);
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

// The file's records, checked; the coordinates of the shapes' records are whole numbers
// that a NaN or an infinity would have made the most negative one.
void readBack(const QByteArray& file) {
    check(file.size() >= 56 && file.size() % 4 == 0);
    check(at(file, 0) == EMR_HEADER);
    check(at(file, 48) == quint32(file.size())); // nBytes
    const qint32 expectedRecords = qint32(at(file, 52)); // nRecords
    qsizetype offset = 0;
    qint32 records = 0;
    quint32 type = 0;
    while (offset < file.size()) {
        check(offset + 8 <= file.size());
        type = at(file, offset);
        const quint32 size = at(file, offset + 4);
        check(size >= 8 && size % 4 == 0 && offset + qsizetype(size) <= file.size());
        qsizetype coordinates = 0;
        if (type == EMR_ELLIPSE)
            coordinates = 4;
        else if (type == EMR_PIE)
            coordinates = 8;
        else if (type == EMR_EXTTEXTOUTW)
            coordinates = 4;
        check(8 + 4 * coordinates <= qsizetype(size));
        for (qsizetype i = 0; i < coordinates; ++i)
            check(qint32(at(file, offset + 8 + 4 * i)) != INT_MIN);
        offset += size;
        ++records;
    }
    check(type == EMR_EOF && records == expectedRecords);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    fuzz::silenceUi();
    fuzz::application();
    static QTemporaryDir folder;
    static const bool set = (platform::SetProgramFolder(folder.path()), true);
    (void)set;
    const qint32 W = 1 + data[0];
    ParsedChart chart;
    try {
        chart = SplitChartString(fuzz::text(data + 1, size - 1));
    } catch (const std::invalid_argument&) {
        return 0;
    }
    qint32 H = 0;
    QString path;
    if (!ExportChartEmf(W, H, chart.Sectors, path) || H != W)
        std::abort();
    QFile file(path);
    check(file.open(QIODevice::ReadOnly));
    readBack(file.readAll());
    file.close();
    QFile::remove(path);
    return 0;
}
