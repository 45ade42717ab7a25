// Colour-scheme texts shown in the colour-management window's target list: a text put
// into the list and read back gives a text that, put in and read back again, is the same
// (the rows a text makes are what a second showing of it makes).
#include "colour/ColorManagement.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

using namespace qv;

namespace {

ColorManagement& window() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static QTemporaryDir folder;
    static ColorManagement* w = [] {
        platform::SetProgramFolder(folder.path());
        return new ColorManagement;
    }();
    return *w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ColorManagement& w = window();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    w.CurrentPara = text;
    w.ShowColorGroupText();
    w.GetColorGroupText(w.Grid2);
    const QString once = w.CurrentPara;
    w.ShowColorGroupText();
    w.GetColorGroupText(w.Grid2);
    if (w.CurrentPara != once)
        std::abort();
    return 0;
}
