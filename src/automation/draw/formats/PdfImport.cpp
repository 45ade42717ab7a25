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
        throw HostError(u"读取PDF文件需要pdftocairo（软件包poppler-utils），但它没有安装"_s);
    QTemporaryDir dir;
    if (!dir.isValid()) throw HostError(u"没有转换%1所需的临时文件夹"_s.arg(path));
    const QString svg = dir.filePath(u"page.svg"_s);
    QProcess conversion;
    // An absolute path never reads as an option, whatever the file is called.
    conversion.start(tool, {u"-svg"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, QFileInfo(path).absoluteFilePath(), svg});
    if (!conversion.waitForStarted(10000)) {
        qWarning("pdftocairo: %s", qUtf8Printable(conversion.errorString()));
        throw HostError(u"无法启动pdftocairo"_s);
    }
    if (!conversion.waitForFinished(ConversionSeconds * 1000)) {
        conversion.kill();
        conversion.waitForFinished(5000);
        throw HostError(
            u"转换%1超过%2秒，已停止"_s.arg(path).arg(ConversionSeconds));
    }
    if (conversion.exitStatus() != QProcess::NormalExit || conversion.exitCode() != 0 || !QFileInfo(svg).isFile()) {
        const QString why = QString::fromLocal8Bit(conversion.readAllStandardError()).trimmed();
        if (!why.isEmpty()) qWarning("pdftocairo: %s", qUtf8Printable(why));
        throw HostError(u"pdftocairo无法转换%1"_s.arg(path));
    }
    return ImportSvgFile(layer, svg);
}

} // namespace qv::draw
