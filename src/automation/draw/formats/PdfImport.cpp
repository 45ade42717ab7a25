// PDF pages through poppler's pdftocairo, which writes a page as SVG that the SVG import
// then brings in. Only the first page: an import lands on one layer of one page.
#include "automation/draw/formats/Readers.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/SvgImport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {
constexpr int ConversionSeconds = 120;
}

ShapeRange ImportPdfFile(const Layer& layer, const QString& path) {
    const QString tool = QStandardPaths::findExecutable(u"pdftocairo"_s);
    if (tool.isEmpty())
        throw HostError(u"PDF files are read through pdftocairo (package poppler-utils), which is not installed"_s);
    QTemporaryDir dir;
    if (!dir.isValid()) throw HostError(u"No temporary folder for converting %1"_s.arg(path));
    const QString svg = dir.filePath(u"page.svg"_s);
    QProcess conversion;
    // An absolute path never reads as an option, whatever the file is called.
    conversion.start(tool, {u"-svg"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, QFileInfo(path).absoluteFilePath(), svg});
    if (!conversion.waitForStarted(10000))
        throw HostError(u"pdftocairo could not be started: %1"_s.arg(conversion.errorString()));
    if (!conversion.waitForFinished(ConversionSeconds * 1000)) {
        conversion.kill();
        conversion.waitForFinished(5000);
        throw HostError(
            u"Converting %1 took longer than %2 seconds and was stopped"_s.arg(path).arg(ConversionSeconds));
    }
    if (conversion.exitStatus() != QProcess::NormalExit || conversion.exitCode() != 0 || !QFileInfo(svg).isFile()) {
        const QString why = QString::fromLocal8Bit(conversion.readAllStandardError()).trimmed();
        throw HostError(u"pdftocairo could not convert %1%2"_s.arg(path, why.isEmpty() ? QString() : u": "_s + why));
    }
    return ImportSvgFile(layer, svg);
}

} // namespace qv::draw
