/*
 * Reads and writes the CUPS lpoptions file. ReadLpOptions keeps only Dest and Default lines and
 * splits each into a destination name and an option string, which ParseOptionText hands to
 * cupsParseOptions. WriteLpOptions writes the entries back in order, turning options into text
 * with OptionText's backslash quoting, through a QSaveFile. FindLpEntry finds an entry by name so
 * that a caller can edit it before writing.
 */
#include "platform/LpOptions.h"
#include "platform/core/ReplacementFile.h"

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv::platform {

QString UserLpOptionsPath() {
    // HOME is preferred, with Qt's home path used when it is unset; cleanPath drops a trailing
    // slash.
    return QDir::cleanPath(qEnvironmentVariable("HOME", QDir::homePath())) + QStringLiteral("/.cups/lpoptions");
}

SpoolerOptions ParseOptionText(const QString& text) {
    SpoolerOptions options;
    cups_option_t* parsed = nullptr;
    const QByteArray utf8 = text.toUtf8();
    // CUPS allocates the parsed array; it is released by cupsFreeOptions after the names and
    // values have been copied out.
    const int count = cupsParseOptions(utf8.constData(), 0, &parsed);
    for (int i = 0; i < count; ++i)
        options.insert(QString::fromUtf8(parsed[i].name), QString::fromUtf8(parsed[i].value));
    cupsFreeOptions(count, parsed);
    return options;
}

namespace {

QString quoted(const QString& value) {
    QString out;
    for (const QChar c : value) {
        if (c == u' ' || c == u'\t' || c == u'\'' || c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

QString OptionText(const SpoolerOptions& options) {
    QStringList parts;
    for (auto it = options.begin(); it != options.end(); ++it)
        parts << it.key() + u'=' + quoted(it.value());
    return parts.join(u' ');
}

std::optional<LpOptionsFile> ReadLpOptions(const QString& path) {
    QFile file(path);
    // A missing file is an empty list, not a failure.
    if (!file.exists())
        return LpOptionsFile{};
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    LpOptionsFile entries;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // For example, "Dest office/duplex copies=2" gives the keyword Dest, the name
        // office/duplex and the options "copies=2". Blank lines and other keywords are skipped, so
        // they are not written back.
        const qsizetype space = line.indexOf(u' ');
        const QString keyword = line.left(space < 0 ? line.size() : space);
        const bool isDefault = keyword.compare(u"Default", Qt::CaseInsensitive) == 0;
        if (!isDefault && keyword.compare(u"Dest", Qt::CaseInsensitive) != 0)
            continue;
        const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
        const qsizetype end = rest.indexOf(u' ');
        LpOptionsEntry entry;
        entry.name = rest.left(end < 0 ? rest.size() : end);
        if (entry.name.isEmpty())
            continue;
        entry.isDefault = isDefault;
        entry.options = ParseOptionText(end < 0 ? QString() : rest.mid(end + 1));
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool WriteLpOptions(const QString& path, const LpOptionsFile& entries) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const auto& entry : entries) {
        QString line = (entry.isDefault ? QStringLiteral("Default ") : QStringLiteral("Dest ")) + entry.name;
        if (!entry.options.isEmpty())
            line += u' ' + OptionText(entry.options);
        file.write((line + u'\n').toUtf8());
    }
    return CommitWhole(file);
}

LpOptionsEntry* FindLpEntry(LpOptionsFile& entries, const QString& name) {
    // The pointer refers into the vector and becomes invalid when the vector grows.
    for (auto& entry : entries)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

} // namespace qv::platform
