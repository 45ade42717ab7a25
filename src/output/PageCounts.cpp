/*
 * Counts the pages of a file for the print list, one reader per type: a .docx through the <Pages>
 * entry of its metadata inside the zip package, a drawing through the native-file reader, a PDF
 * through poppler, and an XPS package by scanning the names of its page entries. Every count
 * passes through clamp16, so a failure or an unreadable file answers 0 and a huge count stops at
 * 32767. The file also sorts a path into Office types by its extension and cleans the page-range
 * text the user types before it goes to the printer.
 */
#include "output/PageCounts.h"

#include "automation/draw/NativeFile.h"
#include "automation/office/ZipReader.h"
#include "platform/core/AutomationError.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>

namespace qv {

namespace {
// Negative counts become 0 and anything above 32767 stays at 32767; for example, 40000 pages
// answer 32767.
qint16 clamp16(qint64 n) { return qint16(std::clamp<qint64>(n, 0, std::numeric_limits<qint16>::max())); }
} // namespace

qint16 GetDocPageCount(const QString& path) {
    // Any extension other than docx, in any letter case, answers 0 before the archive is opened.
    if (QFileInfo(path).suffix().compare(u"docx", Qt::CaseInsensitive) != 0)
        return 0;
    const auto app = office::ReadZipEntry(path, QStringLiteral("docProps/app.xml"));
    if (!app)
        return 0;
    // The reader takes the encoding from the mark or the declaration (UTF-16 as well as
    // UTF-8) and passes over comments and processing instructions.
    QXmlStreamReader xml(*app);
    // The first start element is the root; the loop below then walks only the root's direct
    // children, because skipCurrentElement jumps over each other child together with everything
    // inside it.
    if (!xml.readNextStartElement())
        return 0;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"Pages") {
            xml.skipCurrentElement();
            continue;
        }
        bool ok = false;
        const qint64 n = xml.readElementText().trimmed().toLongLong(&ok);
        // Text that is not a number (ok false), or a reader error met while reading it, answers 0
        // rather than a partial count.
        return ok && !xml.hasError() ? clamp16(n) : 0;
    }
    return 0;
}

qint16 GetDrawingPageCount(const QString& path) {
    try {
        // Only AutomationError is turned into 0 here; any other exception goes on to the caller.
        return clamp16(draw::ReadNativePageCount(path));
    } catch (const AutomationError&) {
        return 0;
    }
}

qint16 GetPdfPageCount(const QString& path) {
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    // A password-locked PDF loads but cannot be counted, so it answers 0 like a file that fails to
    // load.
    if (!doc || doc->isLocked())
        return 0;
    return clamp16(doc->numPages());
}

qint16 GetXpsPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The names of a package's entries are plain bytes in the archive.
    const QString text = QString::fromLatin1(file.readAll());
    static const QRegularExpression page(QStringLiteral("Documents/1/Pages/(\\d+)"));
    qint64 kept = 0;
    for (auto it = page.globalMatch(text); it.hasNext();) {
        const qint64 n = it.next().captured(1).toLongLong();
        // Counting stops at the first number that does not rise: matches 1, 2, 3, 2 keep 3.
        if (n <= kept)
            break;
        kept = n;
    }
    return clamp16(kept);
}

bool GetPrintFileType(const QString& path, QString& extension) {
    if (path.isEmpty())
        return false;
    const qsizetype dot = path.lastIndexOf(u'.');
    // "report.PDF" gives "PDF", which the case-sensitive list below rejects.
    extension = dot < 0 ? path : path.mid(dot + 1);
    static const QStringList office{QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("doc"),
                                    QStringLiteral("docx"), QStringLiteral("rtf"), QStringLiteral("xls"),
                                    QStringLiteral("xlsx"), QStringLiteral("csv")};
    return office.contains(extension);
}

QString FilterPageRanges(const QString& input, bool& accepted) {
    QString text = input;
    text.replace(u'，', u',').replace(u'_', u'-');
    // The whole text is filtered: a bad character anywhere would reach the printer.
    text.removeIf([](QChar c) { return !(c.isDigit() && c.unicode() < 128) && c != u'-' && c != u','; });
    while (text.startsWith(u',') || text.startsWith(u'-'))
        text.remove(0, 1);
    // One replace pass turns ",,," into ",,", so the loop repeats until no pair is left.
    while (text.contains(QStringLiteral(",,")))
        text.replace(QStringLiteral(",,"), QStringLiteral(","));
    while (text.contains(QStringLiteral("--")))
        text.replace(QStringLiteral("--"), QStringLiteral("-"));
    accepted = true;
    if (text.isEmpty())
        return text;
    // The cleaned text is still returned, so the caller can show it while refusing to print it.
    if (text.endsWith(u',')) {
        accepted = false;
        return text;
    }
    for (const QString& part : text.split(u',')) {
        // Both "1-2-3" and the "-5" part of "1,-5" are refused.
        if (part.count(u'-') > 1 || part.startsWith(u'-')) {
            accepted = false;
            break;
        }
        if (part.contains(u'-')) {
            const qint64 a = part.section(u'-', 0, 0).toLongLong();
            const qint64 b = part.section(u'-', 1, 1).toLongLong();
            // "5-3" is refused; "4-" reads b as 0, so it is refused unless a is also 0.
            if (b < a) {
                accepted = false;
                break;
            }
        }
    }
    return text;
}

} // namespace qv
