#include "host/BuiltInDrawHost.h"

#include "automation/draw/window/HostMainWindow.h"
#include "common/B_ADODB.h"

namespace qv {

draw::Application StartBuiltInDrawHost(const QString& versionName, const QString& documentPath) {
    const QString version = draw::Application::VersionNumberOf(versionName) != 0
                                ? versionName
                                : QString::fromUtf16(FallbackHostVersion);
    draw::Application app = draw::Application::Start(version);
    auto* window = new draw::HostMainWindow(app);
    draw::Document doc;
    if (!documentPath.isEmpty())
        doc = window->openDocument(documentPath);
    if (doc.IsNull())
        window->newDocument();
    window->show();
    return app;
}

draw::Application StartBuiltInDrawHost() {
    return StartBuiltInDrawHost(GetPresetVersion());
}

} // namespace qv
