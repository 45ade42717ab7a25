// One form of a table-recognition result read into cells and grid lines.
#include "common/JsonValue.h"
#include "common/clsJson.h"
#include "tables/C_Table_Ocr.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QScreen* CaptureScreen() {
    // Screen queries need a QGuiApplication. Without one, the callers fall back to 96 dpi.
    // Otherwise the screen under the cursor is used, then the primary screen.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    if (QScreen* s = QGuiApplication::screenAt(QCursor::pos()))
        return s;
    return QGuiApplication::primaryScreen();
}

// The start and end of a "column" or "row" array from its JSON text: the part before
// the first comma and the part after it up to any next comma; one number is both.
void ReadSpan(const clsJson& json, const JsonValue& value, qint32& Start, qint32& End) {
    // Brackets are dropped from the value's JSON text. "[3,5]" gives 3 and 5, "[4]" or "4" gives 4
    // for both, and "[1,2,3]" stops at 2.
    QString text = json.toString(value);
    text.remove(u'[').remove(u']');
    auto number = [](const QString& part) {
        bool ok = false;
        const double v = part.trimmed().toDouble(&ok);
        // Text that is not a finite number, or whose magnitude exceeds qint32's maximum, throws.
        // Otherwise the value is rounded to the nearest integer, with halves going to even: 2.5
        // gives 2.
        if (!ok || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<qint32>::max())
            throw std::runtime_error("表格识别：无法读取行号或列号：" +
                                     part.toStdString());
        return static_cast<qint32>(std::nearbyint(v));
    };
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0) {
        Start = End = number(text);
        return;
    }
    Start = number(text.left(comma));
    End = number(text.mid(comma + 1).section(u',', 0, 0));
}

// The words of the header or footer items, CR LF between them.
QString JoinWords(const JsonValue& items) {
    QString out;
    const auto list = items.toList();
    if (!list)
        return out;
    // Items that are not objects are skipped. Every "word" member whose value is not an object
    // adds its text, in key order.
    for (const JsonValue& item : *list) {
        const auto map = item.toMap();
        if (!map)
            continue;
        for (const auto& [key, value] : *map) {
            if (key != QLatin1String("word") || value.isMap())
                continue;
            // The separator goes only between words, so the result never ends in CR LF.
            if (!out.isEmpty())
                out += kCrLf;
            out += value.toText();
        }
    }
    return out;
}

// Values in first-seen order, each kept once by its text to 15 significant digits: a
// hashed set, so that a form of thousands of cells is one pass.
class DistinctValues {
public:
    // The key is the value's text to 15 significant digits, so 1.0/3 and 0.333333333333333 count
    // as one. The first value seen is kept unrounded.
    void Add(double v) {
        if (m_seen.contains(QString::number(v, 'g', 15)))
            return;
        m_seen.insert(QString::number(v, 'g', 15));
        m_values.append(v);
    }
    const QVector<double>& Values() const { return m_values; }

private:
    QSet<QString> m_seen;
    QVector<double> m_values;
};

// A location value in pixels: a number, or a text that reads as one.
double Pixels(const JsonValue& v) {
    // A JSON number is taken as it stands. Text is trimmed and must read as a finite number, or
    // the read throws.
    if (v.kind() == JsonValue::Kind::Number)
        return v.toDecimal().toDouble();
    bool ok = false;
    const double d = v.toText().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw std::runtime_error("表格识别：无法读取位置值：" + v.toText().toStdString());
    return d;
}

double RoundMm(double mm) {
    return std::nearbyint(mm); // the default rounding mode: halves to even
}

} // namespace

double OcrScreenDpiX() {
    const QScreen* s = CaptureScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double OcrScreenDpiY() {
    const QScreen* s = CaptureScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

QString ParseOcrForm(const JsonValue& Form, QVector<CellBox>& Cells, RowLines& Rows, ColumnLines& Columns) {
    return ParseOcrForm(Form, Cells, Rows, Columns, OcrScreenDpiX(), OcrScreenDpiY());
}

QString ParseOcrForm(const JsonValue& Form, QVector<CellBox>& Cells, RowLines& Rows, ColumnLines& Columns,
                     double DpiX, double DpiY) {
    Cells.clear();
    Rows.clear();
    Columns.clear();
    // At 96 dpi one pixel is 25.4/96 ≈ 0.2646 mm, so 100 px becomes 26.46 mm.
    const double mmPerPxX = 25.4 / DpiX, mmPerPxY = 25.4 / DpiY;
    QString header, footer;
    DistinctValues tops, lefts;
    bool anyTop = false, anyLeft = false;
    // t and l carry over between locations and items. A width or height read before its own
    // location's left or top pairs with the last one read, or with 0 when none has been read yet.
    double A = 0, B = 0, t = 0, l = 0;
    const clsJson json;

    if (const auto form = Form.toMap()) {
        header = JoinWords(form->Item(QStringLiteral("header")));
        footer = JoinWords(form->Item(QStringLiteral("footer")));
        if (const auto body = form->Item(QStringLiteral("body")).toList()) {
            Cells.reserve(body->Count());
            for (const JsonValue& item : *body) {
                const auto map = item.toMap();
                if (!map)
                    continue;
                // A cell is added for each object item, even one with no column, row or word
                // member.
                CellBox& cell = Cells.emplace_back();
                for (const auto& [key, value] : *map) {
                    if (key == QLatin1String("column")) {
                        ReadSpan(json, value, cell.StartColumn, cell.EndColumn);
                    } else if (key == QLatin1String("row")) {
                        ReadSpan(json, value, cell.StartRow, cell.EndRow);
                    } else if (key == QLatin1String("word")) {
                        if (!value.isMap() && !value.isList())
                            cell.CellText = value.toText();
                    }
                    // Any member whose value is an object is read as a location, whatever its key.
                    const auto location = value.toMap();
                    if (!location)
                        continue;
                    for (const auto& [name, number] : *location) {
                        if (name == QLatin1String("top")) {
                            t = Pixels(number) * mmPerPxY;
                            tops.Add(t);
                            anyTop = true;
                        } else if (name == QLatin1String("left")) {
                            l = Pixels(number) * mmPerPxX;
                            lefts.Add(l);
                            anyLeft = true;
                        } else if (name == QLatin1String("width")) {
                            const double w = Pixels(number) * mmPerPxX;
                            // Each term is rounded on its own before adding. A width of 100.4 mm
                            // and a left of 20.6 mm give 100 + 21 = 121.
                            A = std::max(A, RoundMm(w) + RoundMm(l));
                        } else if (name == QLatin1String("height")) {
                            const double h = Pixels(number) * mmPerPxY;
                            B = std::max(B, RoundMm(h) + RoundMm(t));
                        }
                    }
                }
            }
        }
    }

    // A form that is not an object also ends here, since no top or left was read. Rows and Columns
    // are still empty at this point.
    if (!anyTop || !anyLeft)
        throw std::runtime_error("表格识别：表格中没有带位置的内容");

    // The builders and the grid count rows and columns from 1.
    if (!Cells.isEmpty()) {
        // The least start or end over all cells is found. Numbering shifts only when that least
        // value is exactly 0, so rows 0..3 become 1..4. A least value of 1 or below 0 is left as
        // it is.
        const auto [minRow, minCol] = [&] {
            qint32 r = std::numeric_limits<qint32>::max(), c = r;
            for (const CellBox& cell : Cells) {
                r = std::min({r, cell.StartRow, cell.EndRow});
                c = std::min({c, cell.StartColumn, cell.EndColumn});
            }
            return std::pair{r, c};
        }();
        for (CellBox& cell : Cells) {
            if (minRow == 0) {
                ++cell.StartRow;
                ++cell.EndRow;
            }
            if (minCol == 0) {
                ++cell.StartColumn;
                ++cell.EndColumn;
            }
        }
    }

    Rows.reserve(tops.Values().size() + 1);
    // Tops are negated so that a lower top gives a lower line. With tops 10 and 30 and B 50, the
    // sorted Rows are {-50, -30, -10}. With lefts 0 and 40 and A 80, Columns are {-80, -40, 0}.
    for (double top : tops.Values())
        Rows.append(0.0 - top); // a top of 0 gives the line 0, not -0
    Rows.append(0.0 - B);
    Columns.reserve(lefts.Values().size() + 1);
    for (double left : lefts.Values())
        Columns.append(left - A);
    Columns.append(0);
    // The lines are sorted ascending, so that FillGridFromCells reads each neighbouring difference
    // as a positive height or width.
    ShellSortDoubles(Rows, 0);
    ShellSortDoubles(Columns, 0);
    // The NUL parts the header from the footer. OcrForm splits the returned text at the first NUL.
    return header + QChar(u'\0') + footer;
}

} // namespace qv
