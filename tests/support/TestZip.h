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

} // namespace qv::test
