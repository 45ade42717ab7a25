#pragma once
// Reads single entries of a zip archive (the container of .docx and .xlsx files): stored
// and deflated entries, no ZIP64, no encryption. Enough for the small XML parts the
// system looks into.
#include <QByteArray>
#include <QString>
#include <optional>

namespace qv::office {

// The uncompressed bytes of entry `name` ("word/theme/theme1.xml"); nullopt when the file
// cannot be read, is not a zip archive, has no such entry or the entry is damaged.
std::optional<QByteArray> ReadZipEntry(const QString& archivePath, const QString& name);

} // namespace qv::office
