// The grid's workbook file: deflated like the office programs' own, and every character
// of a cell read back by the office as it was written.
#include "tables/XlsxWriter.h"

#include "automation/office/Spreadsheet.h"
#include "automation/office/ZipReader.h"
#include "support/OfficeBackends.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// 2,000 rows of 50 cells, the size of a large price list.
XlsxSheet priceList() {
    XlsxSheet sheet;
    sheet.Rows = 2000;
    sheet.Columns = 50;
    for (int r = 1; r <= sheet.Rows; ++r)
        for (int c = 1; c <= sheet.Columns; ++c)
            sheet.Texts.insert({r, c}, u"品名%1-%2"_s.arg(r).arg(c));
    return sheet;
}

// The compression method of each local entry of the archive.
QList<quint16> entryMethods(const QByteArray& zip) {
    QList<quint16> methods;
    qsizetype at = 0;
    while (at + 30 <= zip.size() && qFromLittleEndian<quint32>(zip.constData() + at) == 0x04034b50) {
        methods << qFromLittleEndian<quint16>(zip.constData() + at + 8);
        const quint32 packed = qFromLittleEndian<quint32>(zip.constData() + at + 18);
        const quint16 nameLength = qFromLittleEndian<quint16>(zip.constData() + at + 26);
        const quint16 extraLength = qFromLittleEndian<quint16>(zip.constData() + at + 28);
        at += 30 + nameLength + extraLength + packed;
    }
    return methods;
}

TEST(XlsxWriter, EntriesAreDeflated) {
    const QByteArray zip = XlsxWorkbookBytes(priceList());
    const QList<quint16> methods = entryMethods(zip);
    ASSERT_EQ(methods.size(), 6);
    for (quint16 m : methods)
        EXPECT_EQ(m, 8);
    // The sheet's XML is several megabytes; deflated, the file is a fraction of it.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.xlsx"_s);
    ASSERT_TRUE(WriteXlsxWorkbook(path, priceList()));
    const auto sheetXml = office::ReadZipEntry(path, u"xl/worksheets/sheet1.xml"_s);
    ASSERT_TRUE(sheetXml.has_value());
    EXPECT_GT(sheetXml->size(), 3'000'000);
    EXPECT_LT(zip.size(), sheetXml->size() / 8);
    EXPECT_TRUE(sheetXml->contains("品名2000-50"));
}

#ifdef QV_HAVE_LIBREOFFICE
TEST(XlsxWriter, TheOfficeReadsEveryCharacterBack) {
    const QString texts[] = {
        u"ctl\x01\x02x"_s,                  // control characters
        u"_x0041_"_s,                      // looks like the format's escape
        u"_x005F_x0041_ and _X0042_"_s,    // looks like an escaped escape
        u"\x1f\x0b\x0c end"_s,
        u"tab\there"_s,
        u"tail_x00"_s,                     // too short to be an escape
        QString(QChar(0xFFFE)) + QChar(0xFFFF),
        u"中文_x4E2D_字"_s,
        u"行一\n行二"_s,
    };
    XlsxSheet sheet;
    sheet.Rows = int(std::size(texts));
    sheet.Columns = 1;
    for (int r = 1; r <= sheet.Rows; ++r)
        sheet.Texts.insert({r, 1}, texts[r - 1]);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"escapes.xlsx"_s);
    ASSERT_TRUE(WriteXlsxWorkbook(path, sheet));

    office::OfficeSuite& office = TestLibreOffice();
    const office::WorkbookPtr book = office.AttachExcel()->OpenWorkbook(path);
    ASSERT_NE(book, nullptr);
    const office::WorksheetPtr ws = book->ActiveSheet();
    for (int r = 1; r <= sheet.Rows; ++r)
        EXPECT_EQ(ws->Cells(r, 1)->Value().toString(), texts[r - 1]) << "row " << r;
    book->Close();
    CloseAllDocuments(office);
}
#endif

} // namespace
