#include "automation/draw/formats/SvgImport.h"

#include "automation/draw/HostError.h"

namespace qv::draw {

using namespace Qt::StringLiterals;

ShapeRange ImportSvgFile(const Layer&, const QString& path) {
    throw HostError(u"SVG import is not available yet: %1"_s.arg(path));
}

} // namespace qv::draw
