#include "tables/XlsxWriter.h"

#include "automation/office/ZipWriter.h"
#include "common/B_Excel.h"
#include "common/HexDigits.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <functional>


namespace qv {

namespace {

const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPkgRel = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

// Whether an escape "_xHHHH_" starts at `at`.
bool escapeAt(const QString& s, qsizetype at) {
    if (at + 7 > s.size() || s[at] != u'_' || (s[at + 1] != u'x' && s[at + 1] != u'X') || s[at + 6] != u'_')
        return false;
    for (qsizetype k = at + 2; k < at + 6; ++k)
        if (HexDigitValue(s[k]) < 0)
            return false;
    return true;
}

void appendEscape(QString& out, char16_t u) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out += u"_x";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QChar(kHex[(u >> shift) & 0xF]);
    out += u'_';
}

// A cell's text as the sheet holds it: line breaks (CR LF, CR, LF) become LF; what XML
// cannot carry (other control characters, U+FFFE, U+FFFF, a surrogate without its pair)
// is written as the format's escape "_xHHHH_", and an underscore that would begin such an
// escape as "_x005F_", so that every other character reads back as it was.
QString cellText(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        const char16_t u = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out.append(ch);
            out.append(s[++i]);
        } else if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF || ch.isSurrogate()) {
            appendEscape(out, u);
        } else if (u == u'_' && escapeAt(s, i)) {
            appendEscape(out, u);
        } else {
            out.append(ch);
        }
    }
    return out;
}

QString cellRef(int row, int column) {
    return ColumnNumToLetter(column) + QString::number(row);
}

QByteArray xml(const std::function<void(QXmlStreamWriter&)>& body) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    body(w);
    w.writeEndDocument();
    return bytes;
}

QByteArray contentTypes() {
    return xml([](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Types"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        w.writeEmptyElement(QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        w.writeAttribute(QStringLiteral("ContentType"),
                         QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        w.writeEmptyElement(QStringLiteral("Default"));
        w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        w.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        const std::pair<const char*, const char*> parts[] = {
            {"/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
            {"/xl/worksheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"},
            {"/xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"},
        };
        for (const auto& [part, type] : parts) {
            w.writeEmptyElement(QStringLiteral("Override"));
            w.writeAttribute(QStringLiteral("PartName"), QString::fromLatin1(part));
            w.writeAttribute(QStringLiteral("ContentType"), QString::fromLatin1(type));
        }
        w.writeEndElement();
    });
}

QByteArray relationships(const QVector<std::pair<QString, QString>>& targets) {
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("Relationships"));
        w.writeDefaultNamespace(kPkgRel);
        int id = 1;
        for (const auto& [type, target] : targets) {
            w.writeEmptyElement(QStringLiteral("Relationship"));
            w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(id++));
            w.writeAttribute(QStringLiteral("Type"), type);
            w.writeAttribute(QStringLiteral("Target"), target);
        }
        w.writeEndElement();
    });
}

QByteArray workbook(const XlsxSheet& sheet) {
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("workbook"));
        w.writeDefaultNamespace(kMain);
        w.writeNamespace(kRelNs, QStringLiteral("r"));
        w.writeStartElement(QStringLiteral("sheets"));
        w.writeEmptyElement(QStringLiteral("sheet"));
        w.writeAttribute(QStringLiteral("name"), sheet.Name.isEmpty() ? QStringLiteral("Sheet1") : sheet.Name);
        w.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
        w.writeAttribute(kRelNs, QStringLiteral("id"), QStringLiteral("rId1"));
        w.writeEndElement();
        w.writeEndElement();
    });
}

// Style 0 the default, 1 wrapped text (cells with line breaks).
QByteArray styles() {
    return xml([](QXmlStreamWriter& w) {
        w.writeStartElement(QStringLiteral("styleSheet"));
        w.writeDefaultNamespace(kMain);
        w.writeStartElement(QStringLiteral("fonts"));
        w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        w.writeStartElement(QStringLiteral("font"));
        w.writeEmptyElement(QStringLiteral("sz"));
        w.writeAttribute(QStringLiteral("val"), QStringLiteral("11"));
        w.writeEmptyElement(QStringLiteral("name"));
        w.writeAttribute(QStringLiteral("val"), QStringLiteral("Calibri"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("fills"));
        w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        w.writeStartElement(QStringLiteral("fill"));
        w.writeEmptyElement(QStringLiteral("patternFill"));
        w.writeAttribute(QStringLiteral("patternType"), QStringLiteral("none"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("borders"));
        w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        w.writeEmptyElement(QStringLiteral("border"));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("cellStyleXfs"));
        w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        w.writeEmptyElement(QStringLiteral("xf"));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("cellXfs"));
        w.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        w.writeEmptyElement(QStringLiteral("xf"));
        w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        w.writeStartElement(QStringLiteral("xf"));
        w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
        w.writeEmptyElement(QStringLiteral("alignment"));
        w.writeAttribute(QStringLiteral("wrapText"), QStringLiteral("1"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    });
}

// Character data with the three characters XML reserves there escaped; UTF-8 keeps ASCII
// bytes to themselves, so the escape works on the bytes.
void appendEscaped(QByteArray& out, const QByteArray& utf8) {
    for (const char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += ch;
        }
    }
}

// The sheet is most of the workbook, a few elements a cell: it is written as text, without
// a stream writer's work per element.
QByteArray worksheet(const XlsxSheet& sheet) {
    QByteArray x;
    x.reserve(qsizetype(sheet.Texts.size()) * 80 + qsizetype(sheet.Rows) * 40 + 1024);
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    x += "<worksheet xmlns=\"" + kMain.toUtf8() + "\" xmlns:r=\"" + kRelNs.toUtf8() + "\">";
    // Widths in characters of the default font (7 pixels each, 5 pixels of padding).
    bool anyWidth = false;
    for (int c = 0; c < sheet.Columns && c < sheet.ColumnWidths.size(); ++c)
        anyWidth = anyWidth || sheet.ColumnWidths[c] >= 0;
    if (anyWidth) {
        x += "<cols>";
        for (int c = 0; c < sheet.Columns && c < sheet.ColumnWidths.size(); ++c) {
            const int px = sheet.ColumnWidths[c];
            if (px < 0)
                continue;
            const QByteArray n = QByteArray::number(c + 1);
            x += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" +
                 QByteArray::number(std::max(px - 5, 0) / 7.0, 'f', 2) + "\" customWidth=\"1\"";
            if (px == 0)
                x += " hidden=\"1\"";
            x += "/>";
        }
        x += "</cols>";
    }
    QVector<QByteArray> letters(sheet.Columns + 1);
    for (int c = 1; c <= sheet.Columns; ++c)
        letters[c] = ColumnNumToLetter(c).toLatin1();
    x += "<sheetData>";
    for (int r = 1; r <= sheet.Rows; ++r) {
        const QByteArray row = QByteArray::number(r);
        x += "<row r=\"" + row + "\"";
        const int px = r - 1 < sheet.RowHeights.size() ? sheet.RowHeights[r - 1] : -1;
        if (px >= 0) {
            // Points at 96 dpi.
            x += " ht=\"" + QByteArray::number(px * 0.75, 'f', 2) + "\" customHeight=\"1\"";
            if (px == 0)
                x += " hidden=\"1\"";
        }
        x += ">";
        for (int c = 1; c <= sheet.Columns; ++c) {
            const auto it = sheet.Texts.constFind({r, c});
            if (it == sheet.Texts.constEnd() || it->isEmpty())
                continue;
            const QString text = cellText(*it);
            x += "<c r=\"" + letters[c] + row + "\" t=\"inlineStr\"";
            if (text.contains(u'\n'))
                x += " s=\"1\"";
            x += "><is><t xml:space=\"preserve\">";
            appendEscaped(x, text.toUtf8());
            x += "</t></is></c>";
        }
        x += "</row>";
    }
    x += "</sheetData>";
    if (!sheet.Merges.isEmpty()) {
        x += "<mergeCells count=\"" + QByteArray::number(sheet.Merges.size()) + "\">";
        for (const XlsxMerge& m : sheet.Merges)
            x += "<mergeCell ref=\"" + (cellRef(m.FirstRow, m.FirstColumn) + u':' + cellRef(m.LastRow, m.LastColumn)).toLatin1() +
                 "\"/>";
        x += "</mergeCells>";
    }
    x += "</worksheet>";
    return x;
}

} // namespace

QByteArray XlsxWorkbookBytes(const XlsxSheet& Sheet) {
    const QString officeRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    return office::ZipArchiveBytes({
        {"[Content_Types].xml", contentTypes()},
        {"_rels/.rels", relationships({{officeRel + QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml")}})},
        {"xl/workbook.xml", workbook(Sheet)},
        {"xl/_rels/workbook.xml.rels",
         relationships({{officeRel + QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet1.xml")},
                        {officeRel + QStringLiteral("styles"), QStringLiteral("styles.xml")}})},
        {"xl/worksheets/sheet1.xml", worksheet(Sheet)},
        {"xl/styles.xml", styles()},
    }, true);
}

bool WriteXlsxWorkbook(const QString& Path, const XlsxSheet& Sheet) {
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = XlsxWorkbookBytes(Sheet);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace qv
