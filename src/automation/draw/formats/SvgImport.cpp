#include "automation/draw/formats/SvgImport.h"

#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/formats/svg/SvgBuilder.h"
#include "automation/draw/formats/svg/SvgCss.h"
#include "automation/draw/formats/svg/SvgDom.h"
#include "automation/draw/formats/svg/SvgStyle.h"

#include <QFile>
#include <QScopeGuard>
#include <QFileInfo>

namespace qv::draw {

using namespace Qt::StringLiterals;

ShapeRange ImportSvgData(const Layer& layer, const QByteArray& data, const QString& baseFolder) {
    svg::Dom dom = svg::ParseDom(data);
    svg::CascadeAll(dom);
    // One step to undo, however many shapes: each shape is then kept for undo once, not
    // once for every property the import sets on it.
    const Document doc = layer.Page().Document();
    doc.BeginCommandGroup(u"导入"_s);
    const auto end = qScopeGuard([&] { doc.EndCommandGroup(); });
    const ShapeRange shapes = svg::Builder(layer, dom, baseFolder).build();
    if (shapes.Count() == 0) throw HostError(u"SVG文件中没有可绘制的内容"_s);
    return shapes;
}

ShapeRange ImportSvgFile(const Layer& layer, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw HostError(u"无法读取%1"_s.arg(path));
    const QByteArray data = f.readAll();
    try {
        return ImportSvgData(layer, data, QFileInfo(path).absolutePath());
    } catch (const HostError& e) {
        throw HostError(u"%1：%2"_s.arg(path, e.message()));
    }
}

} // namespace qv::draw
