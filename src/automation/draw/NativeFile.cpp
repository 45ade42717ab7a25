#include "automation/draw/NativeFile.h"

#include "automation/draw/Application.h"
#include "automation/draw/HostError.h"

namespace qv::draw {

void WriteNativeFile(const Document&, const QString&, const ShapeRange*) {
    throw HostError(QStringLiteral("Saving is not available yet"));
}
Document ReadNativeFile(const Application&, const QString&) {
    throw HostError(QStringLiteral("Opening is not available yet"));
}
ShapeRange ImportNativeFile(const Layer&, const QString&) {
    throw HostError(QStringLiteral("Importing is not available yet"));
}

} // namespace qv::draw
