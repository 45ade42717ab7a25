#pragma once
// Writes small zip archives for tests: stored entries, or deflated ones (what office
// programs write).
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace qv::test {

using ZipEntries = std::vector<std::pair<QString, QByteArray>>;

bool WriteZip(const QString& path, const ZipEntries& entries, bool deflate);

// A minimal .docx whose theme has the given scheme colours ("RRGGBB", scheme order); the
// theme part sits at `themePart` and the document's relationships point to it.
bool WriteDocxWithTheme(const QString& path, const std::vector<const char*>& rgb,
                        const QString& themePart = QStringLiteral("word/theme/theme1.xml"));

// A minimal OpenDocument presentation with `slides` empty slides.
bool WriteOdpWithSlides(const QString& path, int slides);

// A minimal .docx of `pages` pages (page breaks between them), each reading "Page N".
bool WriteDocxWithPages(const QString& path, int pages);

// One sheet of WriteXlsx: `columns` wide columns (40 characters each, about 7.5 cm) of
// numbers in `rows` rows, and a print area of its own ("" none, else "$A$1:$B$2").
struct XlsxSheet {
    int columns = 1;
    int rows = 1;
    QString printArea;
};
bool WriteXlsx(const QString& path, const std::vector<XlsxSheet>& sheets);

} // namespace qv::test
