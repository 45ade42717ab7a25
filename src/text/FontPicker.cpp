#include "text/FontPicker.h"

#include "host/WindowRegistry.h"

#include <QVariant>
#include <QWidget>

namespace qv {

QWidget* OpenFontPicker(const QString& CallerName) {
    QWidget* fonts = OpenForm(QString::fromUtf16(FontWindowName));
    if (fonts)
        fonts->setProperty("ParentForm", CallerName);
    return fonts;
}

} // namespace qv
