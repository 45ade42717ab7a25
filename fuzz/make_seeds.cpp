// Writes the first inputs of every fuzz target with the project's own writers:
//   qv_fuzz_seeds OUTDIR   ->  OUTDIR/<target>/<name>
#include "FuzzSupport.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Options.h"
#include "automation/draw/formats/Export.h"
#include "automation/draw/formats/Writers.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Color.h"
#include "automation/draw/ColorValue.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Query.h"
#include "automation/draw/formats/SvgImport.h"
#include "common/B_INI.h"
#include "common/B_StrFunctions_URL.h"
#include "common/clsBASE64.h"
#include "common/clsJson.h"
#include "draw/SvgRenderFixtures.h"
#include "support/TestZip.h"
#include "vardata/ModlInfoStr.h"
#include "colour/B_ColorFunctions_Fountain.h"
#include "colour/C_ChartAPI.h"

#include <QPainter>
#include <QPdfWriter>

#include <QCryptographicHash>
#include <QImage>
#include <cstdio>
#include <set>

namespace {
QString g_out;

QString seed(const char* target, const char* name) {
    QDir().mkpath(g_out + u'/' + QLatin1String(target));
    return g_out + u'/' + QLatin1String(target) + u'/' + QLatin1String(name);
}
void put(const char* target, const char* name, const QByteArray& bytes) {
    QFile f(seed(target, name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The string literals of a C++ source, adjacent ones joined as the compiler joins them.
// Simple escapes only: enough for the query texts the tests write.
std::vector<QByteArray> literals(const QByteArray& source) {
    std::vector<QByteArray> out;
    QByteArray current;
    bool open = false; // a literal was read and only blanks have followed
    auto close = [&] {
        if (open) out.push_back(current);
        current.clear();
        open = false;
    };
    for (qsizetype i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            close();
            while (i < source.size() && source[i] != '\n') ++i;
            continue;
        }
        if (c == '\'') { // a character literal, which may be '"'
            close();
            for (++i; i < source.size() && source[i] != '\''; ++i)
                if (source[i] == '\\') ++i;
            continue;
        }
        if (c != '"') {
            if (c != ' ' && c != '\n' && c != '\t' && c != 'u' && c != '8' && c != 'L') close();
            continue;
        }
        if (i > 0 && source[i - 1] == 'R') { // raw strings are not query texts here
            close();
            const qsizetype end = source.indexOf(")\"", i);
            i = end < 0 ? source.size() : end + 1;
            continue;
        }
        for (++i; i < source.size() && source[i] != '"'; ++i) {
            if (source[i] != '\\' || i + 1 >= source.size()) {
                current += source[i];
                continue;
            }
            const char e = source[++i];
            current += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        }
        open = true;
    }
    close();
    return out;
}

// The query texts the draw tests send (searches by look, box, kind and name, with the
// errors they expect), kept where they read a property or compile: as the searches meet
// them, they reach far more of the engine than a few hand-written seeds.
std::set<QByteArray> testQueries() {
    std::set<QByteArray> texts;
    for (const char* file : {"LookSearches", "QueryForms", "RangeIndexes", "QueryLanguage", "EffectQueries",
                             "TextRangeQuery"}) {
        const QByteArray source =
            readFile(QString::fromUtf8(QV_SOURCE_DIR_PATH "/tests/draw/%1_test.cpp").arg(QLatin1String(file)));
        for (const QByteArray& text : literals(source)) {
            // Texts with placeholders are filled in by the tests; as they stand they are not theirs.
            bool placeholder = false;
            for (qsizetype i = 0; i + 1 < text.size(); ++i)
                placeholder = placeholder || (text[i] == '%' && text[i + 1] >= '0' && text[i + 1] <= '9');
            if (text.isEmpty() || placeholder) continue;
            bool keep = text.contains('@') || text.contains('$');
            if (!keep) {
                try {
                    qv::draw::Query::Compile(QString::fromUtf8(text));
                    keep = true;
                } catch (const qv::draw::HostError&) {
                }
            }
            if (keep) texts.insert(text);
        }
    }
    return texts;
}

// Action lines of every kind, as the action editor writes them.
const char* const kActionLines[] = {
    "可变文本,XXX,A | NNN,B | 0,0,0",
    "可变文本,XXX,A | 30,0,1",
    "可变位图,D,嵌入图,内嵌",
    "可变位图,D,外部链接图,外包",
    "二维码,E,CMYK|0|0|0|100,0,2,0,UTF-8",
    "二维码,A,RGB|255|0|0,5,4,3,ANSI",
    "条形码,E,Code128B,CMYK|0|0|0|100",
    "条形码,B,Code39,",
    "条形码,E,Codabar,",
    "条形码,F,EAN128,",
    "CDR对象,F,/9j/4AAQ,1,2,3",
    "改变尺寸,0,9,30,20,,,,,0.5",
    "改变尺寸,3,9,0,0,R,4,E,6,0.5",
    "改变位置,R,9,1,0,5,-5",
    "改变位置,E,3,7,1,0.5,0.5",
    "改变角度,30",
};

QByteArray utf16Bytes(const QString& text) { return text.toUtf8(); }

// Template strings: one as the window writes it (cells with TAB, NUL and the escape
// character), one of the unescaped form written before, and cells for the round trip.
void writeTemplateSeeds() {
    using namespace qv::vardata;
    QStringList actionRows;
    QString all;
    for (const char* line : kActionLines)
        all += (all.isEmpty() ? QString() : QStringLiteral("\r\n")) + QString::fromUtf8(line);
    actionRows << JoinActionRow({QStringLiteral("T,P"), QString::fromUtf8(kActionLines[0])})
               << JoinActionRow({QStringLiteral("R"), all});
    const QStringList elementRows = {
        JoinElementRow({QStringLiteral("姓名:\t张三"), QStringLiteral("12"), QStringLiteral("T"), QStringLiteral("1"),
                        QStringLiteral("0"), kBlank, ElementSizeCell(30, 5.5)}),
        JoinElementRow({QString(), QStringLiteral("13"), QStringLiteral("R"), QStringLiteral("0"), QStringLiteral("1"),
                        QStringLiteral("/9j/4AAQSkZJRg=="), ElementSizeCell(40, 40)}),
        JoinElementRow({QStringLiteral("a\x1b\0b"), QStringLiteral("14"), QStringLiteral("P\tQ"), QStringLiteral("1"),
                        QStringLiteral("0"), kBlank, ElementSizeCell(1e-3, 12345.678)}),
    };
    put("modl", "written.txt",
        utf16Bytes(JoinModlInfoStr(QStringLiteral("202401021530450.1234567"), QStringLiteral("/9j/4AAQ"), elementRows,
                                   actionRows)));
    const QString older = QStringLiteral("202001011200000.5") + kNulNul + kBlank + kNulNul + QStringLiteral("张三\t12\tT\t1\t0\t \t30\r\n5") +
                          kNul + QStringLiteral(" \t13\tR\t1\t0\t/9j/\t40\r\n40") + kNulNul + QStringLiteral("T\t") +
                          QString::fromUtf8(kActionLines[0]) + kNul + QStringLiteral("R\t") + all;
    put("modl", "older.txt", utf16Bytes(older));
    put("modl", "cells.txt", "姓名:\t张三|12|T|1|0| |30\r\n5|a\x1b" "e|13|R|0|1|/9j/|40\r\n40|T,R|可变文本,XXX,A | 0,0,0|R|改变角度,30");

    // The batch's action rows: one row per kind, then all lines on one row.
    int n = 0;
    const char* const names[] = {"T", "T,P", "R", "E", "G", "R,E"};
    for (const char* line : kActionLines) {
        const QString row = QString::fromUtf8(names[n % 6]) + u'\t' + QString::fromUtf8(line);
        put("actions", QByteArray("line-" + QByteArray::number(++n) + ".txt").constData(), row.toUtf8());
    }
    const QString rows = QStringLiteral("T\t") + QString::fromUtf8(kActionLines[0]) + kNul + QStringLiteral("R,E\t") + all +
                         kNul + QStringLiteral("G\t改变尺寸,1,5,2,0.5");
    put("actions", "rows.txt", rows.toUtf8());
}

// Formulas, expression lines and patterns with their replacements and texts.
void writeTextSeeds() {
    const char* const formulas[] = {
        "1+2*3-4/5", "(1+2)^3\\2", "-(-3)*--2", "SQR(16)+SIN(30)*COS(60)", "5!+3!", "1.5E+30*2E-10",
        "LOG(100)+LN(EXP(1))", "SR(27,3)", "ABS(-2)*SGN(-3)+OPP(4)", "ISIN(0.5)+IHTAN(0.2)+HCOT(1)", "((((1))))",
        "1/0", "SQR(-1)", "2^0.5^2", "RND*0", "12%", "三加四乘二", "一百二十 减 5 乘 左括号 3 加 4 右括号",
        "1 2 3", "1万2千 + 3.5亿", "jia jian cheng chu 10 20",
    };
    int n = 0;
    for (const char* f : formulas)
        put("calc", QByteArray("f-" + QByteArray::number(++n) + ".txt").constData(), f);

    const char* const patterns[] = {
        "(\\d+)-(\\w+)\n$2:$1\nabc 12-ab 34-cd",
        "^[a-z]+$\n[$&]\nabc",
        "(a+)+c|x\n$$\naaaaaaaaaaaaaaaaaaaa x",
        "(?:\\u4e2d|文)\\b(?=x)\n$`|$'\n中文x text",
        "[^\\s,]{2,5}?(\\.|;)\n\n一二,三四.五六;",
        "((a)|(b))*\\1\n$3$2$1\nabbaab",
        "\\x41[\\-\\]]+(?!z)\\B\n-\nA-]]A-z",
        "a{2,}|b{,3}|c{1}|d*?|e+?|(f)?\n$10\naabbbcccdddeef",
        // No-break spaces, a pair and the characters the target makes lone surrogates of.
        "(名片|菜单)[^\\d]*\\d{3,}\n#\n名片\xc2\xa0x 1234 \xf0\xa0\x80\x80菜单 \xee\x80\x80 56789\xee\x80\x81",
        "\\s.|[^a]{2}\n\n a\xc2\xa0"
        "b\xee\x80\x80"
        "c",
    };
    n = 0;
    for (const char* p : patterns)
        put("regexp", QByteArray("p-" + QByteArray::number(++n) + ".txt").constData(), p);
}

// Page counts: a Word package with its properties, one whose properties are UTF-16, an
// XPS package, a PDF of three pages and a drawing.
void writePageCountSeeds(qv::draw::Document& doc) {
    const QByteArray app = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                           "<!-- <Pages>9</Pages> --><Template>Normal.dotm</Template><Pages>3</Pages><Words>12</Words>"
                           "</Properties>";
    qv::test::WriteZip(seed("pagecount", "stored.docx"),
                   {{QStringLiteral("[Content_Types].xml"), "<Types/>"}, {QStringLiteral("docProps/app.xml"), app}}, false);
    qv::test::WriteZip(seed("pagecount", "deflated.docx"), {{QStringLiteral("docProps/app.xml"), app}}, true);
    QString wide = QString::fromUtf8(app);
    wide.replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
    qv::test::WriteZip(seed("pagecount", "utf16.docx"), {{QStringLiteral("docProps/app.xml"), utf16}}, false);
    qv::test::WriteZip(seed("pagecount", "pages.xps"),
                   {{QStringLiteral("FixedDocSeq.fdseq"), "<FixedDocumentSequence/>"},
                    {QStringLiteral("Documents/1/Pages/1.fpage"), "<FixedPage/>"},
                    {QStringLiteral("Documents/1/Pages/2.fpage"), "<FixedPage/>"},
                    {QStringLiteral("Documents/1/Pages/10.fpage"), "<FixedPage/>"}},
                   false);
    {
        QPdfWriter pdf(seed("pagecount", "three.pdf"));
        pdf.setResolution(72);
        QPainter painter(&pdf);
        for (int page = 1; page <= 3; ++page) {
            painter.drawText(100, 100, QStringLiteral("Page %1").arg(page));
            if (page < 3)
                pdf.newPage();
        }
    }
    WriteNativeFile(doc, seed("pagecount", "drawing.qvd"));
}

// Codes: the choice byte, then the text.
void writeCodeSeeds() {
    const std::pair<char, const char*> codes[] = {
        {'\x01', "HELLO 123"},
        {'\x83', "https://example.com/名片?id=42"},
        {'\x25', "0123456789012345678901234567890123456789"},
        {'\xC1', "ABC-123"},
        {'\x8A', "漢字カナ kanji"},
        {'\x50', "A1234B:5/6.7+8$"},
        {'\x02', "张三\n公司\n部门\n经理\n13800000000\n010-1234\n\na@b.c\nexample.com\n北京;1,2"},
    };
    int n = 0;
    for (const auto& [choice, text] : codes)
        put("codes", QByteArray("c-" + QByteArray::number(++n) + ".txt").constData(), QByteArray(1, choice) + text);
}

// Loose shapes: a grid of rectangles with texts inside, a spanning cell, lines and a
// group, and texts alone in rows.
void writeLooseTableSeeds() {
    const auto record = [](std::initializer_list<int> values) {
        QByteArray b;
        for (int v : values)
            b += char(v);
        return b;
    };
    QByteArray grid("\0\0\0\0\0\0", 6);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const char x = char(c * 20), y = char(r * 10);
            grid += record({0, x, y, 20, 10, 0});
            grid += record({2, char(x + 1), char(y + 1), 18, 8, char(r + c)});
        }
    grid += record({0, 0, 30, 40, 10, 0});
    grid += record({4, 0, 0, 0, 30, 0});
    grid += record({5, 0, 0, 0, 0, 0});
    put("loosetable", "grid.bin", grid);
    QByteArray texts("\x03\x03\x03\x03\x00\xFF", 6);
    for (int i = 0; i < 8; ++i)
        texts += record({3, char((i % 3) * 12), char((i / 3) * 6), 10, 4, char(i)});
    put("loosetable", "texts.bin", texts);
}

// The readers of the colour, table, text, output and picture tools: charts and fountains
// as their writers make them, the services' answers and forms as they come, dates,
// conditions and addresses as the windows hand them over.
void writeReaderSeeds(qv::draw::Document& doc) {
    using namespace qv;
    SectorList sectors;
    const char* const texts[] = {"一月", "", "March 三"};
    for (int i = 0; i < 3; ++i) {
        SectorInfo s;
        s.Id = QString::number(100000 + i);
        s.LabelId = i == 1 ? QString() : QString::number(200000 + i);
        s.Text = QString::fromUtf8(texts[i]);
        s.SweepAngle = PieSweep(float(i + 1), 6);
        s.RadiusRatio = RoseRatio(float(i + 1), 3);
        sectors.append(s);
    }
    RunningStartAngles(sectors);
    for (bool rose : {false, true})
        for (bool radial : {false, true}) {
            const QByteArray chart = ChartString(sectors, rose, radial).toUtf8();
            const QByteArray name = QByteArray(rose ? "rose" : "pie") + (radial ? "-radial" : "-horizontal");
            put("chart", name.constData(), chart);
            put("emf", name.constData(), QByteArray(1, char(rose ? 199 : 63)) + chart);
        }

    // Inputs fuzzing found: a number beyond a single's range (read as an infinity, written
    // as a text the reader refuses), and a radius ratio whose pie box leaves the EMF's
    // 32-bit coordinates.
    put("chart", "found-beyond-single", QByteArray("PieChart\0\0Radios\0\0" "1\0" "0\0" "60\0" "a\0" "2\0" "1e39", 33));
    put("emf", "found-huge-ratio", QByteArray("?PieChart\0\0Radios\0\0" "1\0" "0\0" "60\0" "a\0" "2\0" "6333366667", 40));

    // Colour schemes as the scheme lists write them: name, red,green,blue and share per
    // row, rows joined by "*"; and one with a share that is no number and a short colour.
    put("scheme", "rows.txt", "CMYK 0,100,100,0|237,28,36|0.42*RGB 0,0,255|0,0,255|0.1*白|255,255,255|");
    put("scheme", "odd.txt", "a|1,2|x*|||*b|300,-4,7|1e400");

    put("fountain", "documented.txt",
        "RGB255,USER,255,0,0,0*RGB255,USER,0,0,255,0*RGB255,USER,255,255,255,0|50*1*45*0*0*50*3*0*0");
    const draw::Color colours[] = {draw::Color(draw::ColorValue::rgb(200, 40, 10)),
                                   draw::Color(draw::ColorValue::cmyk(0, 60, 100, 10))};
    for (int c = 0; c < 2; ++c)
        for (int mode = 0; mode <= 5; ++mode)
            put("fountain", QByteArray("made-" + QByteArray::number(c) + "-" + QByteArray::number(mode)).constData(),
                ColorToFountainText(colours[c], mode, 30, 15.5 * mode, 1 + mode % 4).toUtf8());
    {
        const draw::Shape s = doc.ActiveLayer().CreateRectangle(0, 10, 10, 0);
        ApplyFountainText(QStringLiteral("CMYK,USER,0,0,0,100*CMYK,USER,0,100,0,0**2*0*64*5*50*0*-12.5*30"), s);
        put("fountain", "radial-read.txt", GetFountainText(s).toUtf8());
        s.Delete();
    }

    for (const QSize size : {QSize(3, 2), QSize(5, 3), QSize(1, 1)}) {
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgb(40 * x, 60 * y, 200));
        picture.save(seed("bmp", QByteArray("picture-" + QByteArray::number(size.width())).constData()), "BMP");
    }

    const QByteArray form =
        R"({"header":[{"word":"表头"}],"footer":[{"word":"表尾"}],"body":[)"
        R"({"row":[0],"column":[0],"word":"甲","location":{"top":0,"left":0,"width":96,"height":96}},)"
        R"({"row":[0],"column":[1],"word":"B","location":{"top":0,"left":96,"width":96,"height":96}},)"
        R"({"row":[1],"column":[0,1],"word":"C","location":{"top":96,"left":0,"width":192,"height":96}}]})";
    put("ocr", "forms", "\x01{\"form_num\":2,\"forms\":[" + form + "," + form + "]}");
    put("ocr", "positions",
        "\x22{\"log_id\":1,\"words_result_num\":2,\"words_result\":["
        "{\"words\":\"AB 中\",\"location\":{\"top\":10,\"left\":20,\"width\":60,\"height\":12}},"
        "{\"words\":\"  \",\"location\":{\"top\":30,\"left\":0,\"width\":0,\"height\":5}}]}");
    put("ocr", "error", "\x03{\"error_code\":17,\"error_msg\":\"Open api daily request limit reached\"}");

    put("answers", "translation",
        R"({"from":"en","to":"zh","trans_result":[{"src":"hello","dst":"\u4f60\u597d"},{"src":"a \"b\"","dst":"\"\u4e59\""}]})");
    put("answers", "translation-error", R"({"error_code":"54001","error_msg":"Invalid Sign"})");
    put("answers", "pinyin", R"({"code":0,"data":{"pinyin":"n\u01d0 h\u01ceo"}})");
    put("answers", "page",
        "<html><head><title>t</title></head><body><div class=\"r\">n&#464; <b>h&atilde;o</b>&amp;&lt;</div>"
        "<div>two</div></body></html>");

    // Year (1890 + the first two bytes), month, day, leap flag, then the bytes of a year
    // far outside the table.
    struct Day {
        int year, month, day;
        bool leap;
    };
    for (const Day& d : {Day{2024, 2, 10, false}, Day{1900, 1, 31, false}, Day{2050, 1, 22, false},
                         Day{2023, 2, 15, true}, Day{2020, 4, 30, true}, Day{1949, 10, 1, false}}) {
        const quint16 raw = quint16(d.year - 1890);
        QByteArray bytes;
        bytes.append(char(raw & 0xFF)).append(char(raw >> 8)).append(char(d.month)).append(char(d.day));
        bytes.append(char(d.leap)).append('\0').append('\0');
        put("calendar", QByteArray("date-" + QByteArray::number(d.year) + "-" + QByteArray::number(d.month)).constData(),
            bytes);
    }

    // Mode, the list choices (table in bits 1-3, operator in bits 5-7), then the fields at
    // NULs: table, field, operator, value, second value, changed field, new value, part.
    auto condition = [](int mode, int table, int op, std::initializer_list<const char*> fields) {
        QByteArray bytes;
        bytes.append(char(mode)).append(char((table << 1) | (op << 5)));
        bool first = true;
        for (const char* f : fields) {
            if (!first)
                bytes.append('\0');
            bytes.append(f);
            first = false;
        }
        return bytes;
    };
    put("condition", "find-equal", condition(0, 0, 0, {"", "OrderNo", "", "A'01; DROP TABLE x", "", "", "", ""}));
    put("condition", "find-in", condition(4, 1, 5, {"", "Qty", "", "1, 2,3", "", "", "", ""}));
    put("condition", "update-part", condition(17, 2, 4, {"", "Name", "", "名片", "", "Memo", "新", "旧"}));
    put("condition", "delete-between", condition(2, 3, 6, {"", "Price", "", "1", "9", "", "", ""}));

    for (const char* address : {"www.example.com/a?b=1", "https://example.com:8443/x#y", "HTTP://Example.COM",
                                "javascript:alert(1)", "file:///etc/passwd", "http://", "mailto:a@b.c", "//host/p"})
        put("favorites", QByteArray("address-" + QCryptographicHash::hash(address, QCryptographicHash::Md5).toHex().left(8)).constData(), address);

    // The first byte: resolution, layers kept (0x10) and image type; then six bytes a shape.
    put("psdwrite", "two-layers", QByteArray::fromHex("1a" "00101020203c" "03303010104a" "02050a0a3c7f"));
    put("psdwrite", "grey-one-layer", QByteArray::fromHex("45" "01000064640a" "0132321e1eb0"));
    put("psdwrite", "cmyk", QByteArray::fromHex("b5" "000000323200" "0519190a0aff"));
}

QByteArray hashName(const QByteArray& text) {
    return "t-" + QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16) + ".txt";
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qv_fuzz_seeds OUTDIR\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    using namespace qv;
    draw::Document& doc = fuzz::document();
    draw::Layer layer = doc.ActiveLayer();
    const draw::Shape rectangle = layer.CreateRectangle(10, 60, 50, 20, 3);
    layer.CreateEllipse(60, 80, 90, 40);
    const draw::Shape text = layer.CreateArtisticText(15, 100, QStringLiteral("名片 Card 123"));

    // JSON: a value the writer makes, and an OCR-like answer.
    auto top = std::make_shared<JsonMap>();
    auto list = std::make_shared<JsonList>();
    list->Add(JsonValue(QStringLiteral("第一行")));
    list->Add(JsonValue(true));
    list->Add(JsonValue::Null());
    top->Add(QStringLiteral("words_result"), JsonValue(list));
    top->Add(QStringLiteral("log_id"), JsonValue(QStringLiteral("1")));
    put("json", "written.json", clsJson().toString(JsonValue(top)).toUtf8());
    put("json", "lenient.json", "{a:'b', /* c */ \"n\": -1.5e3, \"l\": [1,,2]}");

    // Queries the program itself runs.
    put("query", "text.txt", "@type='text:artistic' or @type='text:paragraph'");
    put("query", "powerclip.txt", "!@com.powerclip.IsNull");
    put("query", "box.txt", "@width > {10 mm} and @fill.color = 'RGB255,255,0,0' or $item.name.contains('a')");
    // Searches by kind, colour and box, as the colour tools and select-same send them.
    put("find", "kinds.txt", "@type='curve' or @type='rectangle' or @type='ellipse' or @type='text:artistic'");
    put("find", "fill.txt", "@fill.color[.type ='cmyk' and .cmyk.c=0 and .cmyk.m =100 and .cmyk.y =100 and .cmyk.k= 0]");
    put("find", "outline.txt", "@fill.color.cmyk.m > 50 or @outline.color[.type='cmyk' and .cmyk.m=100] or @type='plugin:Table'");
    put("find", "mixed.txt", "@bottom.value-010>=0 and @top.value-0100<=0 and @fill.color[.type ='cmyk' and .cmyk.m =100]");
    put("find", "negated.txt", "@left.value <= 100 and !@fill.color[.cmyk.m = 100] and @type='rectangle'");
    put("find", "powerclip.txt", "!@com.powerclip.IsNull or @fill.type = 'none'");
    for (const QByteArray& text : testQueries()) {
        put("query", hashName(text).constData(), text);
        put("find", hashName(text).constData(), text);
    }

    WriteNativeFile(doc, seed("native", "drawing.qvd"));

    // SVG: the host's own SVG export, first of the plain page, then of a page holding a
    // group with a transparent member, a fountain of fills, a paragraph text and a picture.
    draw::Export(doc, seed("svg", "page.svg"), draw::FilterSVG, draw::RangeCurrentPage);
    {
        draw::Document rich = doc.Application().CreateDocument();
        draw::Layer l = rich.ActiveLayer();
        draw::ShapeRange grouped;
        grouped.Add(l.CreateRectangle(5, 95, 45, 60));
        grouped.Add(l.CreatePolygon(50, 95, 90, 60, 6));
        grouped.Item(1).ApplyUniformFill(draw::Color(draw::ColorValue::rgb(200, 30, 30)));
        grouped.Item(2).ApplyUniformTransparency(40);
        grouped.Group();
        l.CreateParagraphText(5, 55, 90, 30, QStringLiteral("段落文字 paragraph\r第二行"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        l.CreateBitmap(picture, 60, 25, 90, 5);
        draw::Export(rich, seed("svg", "rich.svg"), draw::FilterSVG, draw::RangeCurrentPage);
        WriteNativeFile(rich, seed("native", "rich.qvd"));
        rich.Close();
    }
    // The import's own fixtures: clip paths, gradients, patterns of pieces, texts placed
    // by lists, entities. Imported and saved, they are also native files holding fountains
    // with their frames and stops, pattern fills, PowerClips, groups and texts.
    for (const auto& f : draw::test::renderFixtures()) {
        const QByteArray svg = draw::test::fixtureSvg(f);
        put("svg", (QByteArray(f.name) + ".svg").constData(), svg);
        draw::Document imported = doc.Application().CreateDocument();
        try {
            draw::ImportSvgData(imported.ActiveLayer(), svg);
            WriteNativeFile(imported, seed("native", (QByteArray(f.name) + ".qvd").constData()));
        } catch (const draw::HostError&) {
        }
        imported.Close();
    }
    // A file of the writer before it streamed, which the reader still opens, and the same
    // document as today's writer has it.
    {
        const QString older = QString::fromUtf8(QV_SOURCE_DIR_PATH "/tests/draw/data/rich-before-streaming.qvd");
        put("native", "rich-before-streaming.qvd", readFile(older));
        try {
            draw::Document reopened = ReadNativeFile(doc.Application(), older);
            WriteNativeFile(reopened, seed("native", "rich-rewritten.qvd"));
            reopened.Close();
        } catch (const draw::HostError&) {
        }
    }

    draw::StructExportOptions options;
    options.ResolutionX = options.ResolutionY = 30;
    // A small picture: a fuzzer gets far more runs out of a few kilobytes than out of a page.
    draw::ShapeRange(QList<draw::Shape>{rectangle, text}).CreateSelection();
    WritePSD(doc, draw::RangeSelection, options, seed("psd", "drawing.psd"));
    WriteHPGL(doc, draw::RangeAllPages, seed("plotter", "drawing.plt"));

    {
        QDir().mkpath(g_out + QStringLiteral("/ini"));
        QString folder = g_out + QStringLiteral("/ini");
        WriteIniValue(QStringLiteral("订单"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"), folder,
                      QStringLiteral("seed.ini"));
        WriteIniValue(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("\"quoted\""), folder,
                      QStringLiteral("seed.ini"));
    }

    put("like", "star.txt", "*.jp[eg]*\nphoto.JPG");
    put("like", "sets.txt", "a[!0-9]#?\nab1c");

    QString encoded;
    clsBASE64().Encoding(QByteArray("\x89PNG\r\n\x1a\n picture bytes", 22), encoded);
    put("base64", "picture.txt", encoded.toLatin1());

    put("urldecode", "ansi.txt", URLEncodeANSI(QStringLiteral("名片 a+b=c&d")).toLatin1());
    put("urldecode", "escapes.txt", "\\u540d\\u7247 %D6%D0");

    // A drawing as editors save it: a declaration, a document type naming the external one,
    // a comment and an instruction around it.
    put("svg", "editor-doctype.svg",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<!-- Generator: an editor -->\n<?editor data?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
        "width=\"100\" height=\"100\"><defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#f00\"/>"
        "<stop offset=\"1\" stop-color=\"#00f\"/></linearGradient></defs><g id=\"layer\"><rect width=\"50\" "
        "height=\"50\" fill=\"url(#g)\"/><use xlink:href=\"#layer\" x=\"50\"/><text x=\"10\" y=\"90\">A &amp; "
        "&#x4E2D;</text></g></svg>\n");

    // Inputs fuzzing found, kept so that each run starts past them.
    put("svg", "found-declaration-name-without-value.svg", "<?xml version=\"1.0\" encoding?><svg/>");
    put("svg", "found-namespace-after-bom.svg",
        "<svg xmlns='http://www.w3.org/2000/svg'><g xmlns='\xEF\xBB\xBFhttp://www.w3.org/2000/svg'><rect/></g></svg>");

    // The two XML readers of the import start from the drawings the import starts from.
    QDir svgSeeds(g_out + QStringLiteral("/svg"));
    for (const QString& name : svgSeeds.entryList(QDir::Files, QDir::Name))
        QFile::copy(svgSeeds.filePath(name), seed("svg_readers", name.toUtf8().constData()));

    test::WriteDocxWithTheme(seed("zip", "theme.docx"), {"FF0000", "00FF00", "0000FF"});
    test::WriteOdpWithSlides(seed("zip", "slides.odp"), 2);

    writeTemplateSeeds();
    writeTextSeeds();
    writePageCountSeeds(doc);
    writeCodeSeeds();
    writeLooseTableSeeds();
    writeReaderSeeds(doc);
    return 0;
}
