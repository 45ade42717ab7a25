#include "support/TestZip.h"

#include "automation/office/ZipWriter.h"

#include <QFile>

namespace qv::test {

bool WriteZip(const QString& path, const ZipEntries& entries, bool deflate) {
    office::ZipEntryList named;
    named.reserve(entries.size());
    for (const auto& [name, data] : entries) named.emplace_back(name.toUtf8(), data);
    const QByteArray zip = office::ZipArchiveBytes(named, deflate);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(zip) == zip.size();
}

bool WriteDocxWithTheme(const QString& path, const std::vector<const char*>& rgb, const QString& themePart) {
    static const char* const slotNames[] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                                        "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
    QByteArray scheme;
    for (size_t i = 0; i < rgb.size() && i < 12; ++i) {
        // The first two as system colours, as Word writes them.
        const QByteArray colour = i < 2 ? QByteArray("<a:sysClr val=\"windowText\" lastClr=\"") + rgb[i] + "\"/>"
                                        : QByteArray("<a:srgbClr val=\"") + rgb[i] + "\"/>";
        scheme += QByteArray("<a:") + slotNames[i] + ">" + colour + "</a:" + slotNames[i] + ">";
    }
    const QByteArray theme =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Test\">"
        "<a:themeElements><a:clrScheme name=\"Test\">" +
        scheme + "</a:clrScheme></a:themeElements></a:theme>";
    const QString target = themePart.startsWith(QStringLiteral("word/")) ? themePart.mid(5) : u'/' + themePart;
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" "
        "Target=\"" + target.toUtf8() + "\"/></Relationships>";
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/" + themePart.toUtf8() + "\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/></Types>";
    const QByteArray rootRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:p><w:r><w:t>theme</w:t></w:r></w:p></w:body></w:document>";
    return WriteZip(path,
                    {{QStringLiteral("[Content_Types].xml"), types},
                     {QStringLiteral("_rels/.rels"), rootRels},
                     {QStringLiteral("word/document.xml"), document},
                     {QStringLiteral("word/_rels/document.xml.rels"), rels},
                     {themePart, theme}},
                    true);
}

bool WriteOdpWithSlides(const QString& path, int slides) {
    QByteArray pages;
    for (int i = 1; i <= slides; ++i)
        pages += "<draw:page draw:name=\"page" + QByteArray::number(i) + "\" draw:master-page-name=\"Default\"/>";
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" office:version=\"1.2\">"
        "<office:body><office:presentation>" +
        pages + "</office:presentation></office:body></office:document-content>";
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.presentation\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    // The media type comes first and uncompressed, as OpenDocument packages require.
    return WriteZip(path,
                    {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.presentation"},
                     {QStringLiteral("META-INF/manifest.xml"), manifest},
                     {QStringLiteral("content.xml"), content}},
                    false);
}

namespace {

QByteArray ColumnName(int zeroBased) {
    QByteArray name;
    for (int n = zeroBased + 1; n > 0; n = (n - 1) / 26)
        name.prepend(char('A' + (n - 1) % 26));
    return name;
}

const QByteArray XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

QByteArray relationships(const QList<std::pair<QByteArray, QByteArray>>& typeAndTarget) {
    QByteArray rels = XmlHead + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int id = 0;
    for (const auto& [type, target] : typeAndTarget)
        rels += "<Relationship Id=\"rId" + QByteArray::number(++id) +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type + "\" Target=\"" +
                target + "\"/>";
    return rels + "</Relationships>";
}

QByteArray contentTypes(const QList<std::pair<QByteArray, QByteArray>>& partAndType) {
    QByteArray types = XmlHead + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                 "<Default Extension=\"rels\" "
                                 "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    for (const auto& [part, type] : partAndType)
        types += "<Override PartName=\"" + part + "\" ContentType=\"application/vnd.openxmlformats-officedocument." +
                 type + "\"/>";
    return types + "</Types>";
}

} // namespace

bool WriteDocxWithPages(const QString& path, int pages) {
    QByteArray body;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
        body += "<w:p><w:r><w:t>Page " + QByteArray::number(page) + "</w:t></w:r></w:p>";
    }
    const QByteArray document = XmlHead +
                                "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                "<w:body>" +
                                body + "</w:body></w:document>";
    return WriteZip(path,
                    {{QStringLiteral("[Content_Types].xml"),
                      contentTypes({{"/word/document.xml", "wordprocessingml.document.main+xml"}})},
                     {QStringLiteral("_rels/.rels"), relationships({{"officeDocument", "word/document.xml"}})},
                     {QStringLiteral("word/document.xml"), document}},
                    true);
}

bool WriteXlsx(const QString& path, const std::vector<XlsxSheet>& sheets) {
    ZipEntries entries;
    QList<std::pair<QByteArray, QByteArray>> types{{"/xl/workbook.xml", "spreadsheetml.sheet.main+xml"}};
    QList<std::pair<QByteArray, QByteArray>> bookRels;
    QByteArray sheetList, names;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        const XlsxSheet& sheet = sheets[i];
        QByteArray rows;
        for (int r = 1; r <= sheet.rows; ++r) {
            rows += "<row r=\"" + QByteArray::number(r) + "\">";
            for (int c = 0; c < sheet.columns; ++c)
                rows += "<c r=\"" + ColumnName(c) + QByteArray::number(r) + "\"><v>" + QByteArray::number(r * 100 + c) +
                        "</v></c>";
            rows += "</row>";
        }
        const QByteArray xml = XmlHead +
                               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<cols><col min=\"1\" max=\"" +
                               QByteArray::number(std::max(1, sheet.columns)) +
                               "\" width=\"40\" customWidth=\"1\"/></cols><sheetData>" + rows +
                               "</sheetData></worksheet>";
        entries.push_back({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), xml});
        types.push_back({"/xl/worksheets/sheet" + n + ".xml", "spreadsheetml.worksheet+xml"});
        bookRels.push_back({"worksheet", "worksheets/sheet" + n + ".xml"});
        sheetList += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        if (!sheet.printArea.isEmpty())
            names += "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"" + QByteArray::number(qulonglong(i)) +
                     "\">Sheet" + n + "!" + sheet.printArea.toUtf8() + "</definedName>";
    }
    const QByteArray workbook =
        XmlHead +
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
        sheetList + "</sheets>" + (names.isEmpty() ? QByteArray() : "<definedNames>" + names + "</definedNames>") +
        "</workbook>";
    entries.insert(entries.begin(), {{QStringLiteral("[Content_Types].xml"), contentTypes(types)},
                                     {QStringLiteral("_rels/.rels"), relationships({{"officeDocument", "xl/workbook.xml"}})},
                                     {QStringLiteral("xl/workbook.xml"), workbook},
                                     {QStringLiteral("xl/_rels/workbook.xml.rels"), relationships(bookRels)}});
    return WriteZip(path, entries, true);
}

} // namespace qv::test
