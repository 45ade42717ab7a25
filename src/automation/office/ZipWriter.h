#pragma once
// Writes a zip archive in memory (the container of .docx, .xlsx and OpenDocument files):
// stored or deflated entries in the given order, dated 1980-01-01, no ZIP64.
#include <QByteArray>
#include <utility>
#include <vector>

namespace qv::office {

using ZipEntryList = std::vector<std::pair<QByteArray, QByteArray>>; // name (UTF-8), bytes

QByteArray ZipArchiveBytes(const ZipEntryList& entries, bool deflate);

} // namespace qv::office
