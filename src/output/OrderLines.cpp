/*
 * Holds the order arithmetic and the order insert. Money is a whole number of ten-thousandths, and
 * FormatFixed rounds half up on a number's 15-digit decimal form; the length conversions and the
 * insert's texts all go through it. ProductDictionary keeps products by number, and the first of a
 * duplicate wins. ComputeLineQuantity prices a line by the rule its unit number starts with, and
 * GetUnitPrice reads a level's price. InsertOrderLines writes all lines with their pictures in one
 * transaction, or none on any failure.
 */
#include "output/OrderLines.h"

#include "common/B_StrFunctions.h"
#include "output/OrderDatabase.h"
#include "output/OrderDialect.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cfenv>
#include <cmath>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace qv {

// Money counts ten-thousandths: 12.5 becomes 125000.
Money ToMoney(double value) {
    // A money conversion rounds halves to even, the machine's default rounding.
    return static_cast<Money>(std::nearbyint(value * 10000.0));
}

double MoneyToDouble(Money m) { return static_cast<double>(m) / 10000.0; }

// Formats with a fixed number of decimals, rounding half away from zero on the
// 15-significant-digit decimal form. Example: 2.675, stored just below that value, with 2
// decimals. The e-form is 2.67500000000000e+00, so the digits are 267500000000000, the exponent is
// 0 and keep is 3. Kept is "267", the next digit 5 rounds it up to "268", and the result is
// "2.68".
QString FormatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return QString::number(value);
    decimals = std::max(decimals, 0);
    const bool negative = value < 0;
    // The number formats round the number's 15-digit decimal form, not its binary value.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int ePos = e.indexOf(u'e');
    std::string digits = QString(e.left(ePos)).remove(u'.').toStdString();
    const int exponent = e.mid(ePos + 1).toInt();
    if (value == 0)
        digits = std::string(15, '0');
    // digits × 10^(exponent − 14) = |value|; keep the digits down to 10^−decimals.
    const int keep = exponent + 1 + decimals;
    std::string kept;
    bool up = false;
    // A negative keep means the value is under a tenth of the last shown place, so nothing is kept
    // and the result is zero.
    if (keep >= 0) {
        kept = keep <= 15 ? digits.substr(0, static_cast<size_t>(keep))
                          : digits + std::string(static_cast<size_t>(keep - 15), '0');
        up = keep < 15 && digits[static_cast<size_t>(keep)] >= '5';
    }
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        // A carry out of every digit adds a leading 1, so "99" rounded up becomes "100".
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    if (kept.size() < static_cast<size_t>(decimals) + 1)
        kept.insert(kept.begin(), static_cast<size_t>(decimals) + 1 - kept.size(), '0');
    std::string whole = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
    const std::string fraction = kept.substr(kept.size() - static_cast<size_t>(decimals));
    const size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? std::string("0") : whole.substr(nz);
    QString out = QString::fromStdString(whole);
    if (decimals > 0)
        out += u'.' + QString::fromStdString(fraction);
    // A negative value that rounds to zero shows no sign: −0.001 with 2 decimals gives "0.00".
    const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    return negative && !zero ? u'-' + out : out;
}

// --- ProductDictionary ----------------------------------------------------------------------

void ProductDictionary::Clear() {
    m_keys.clear();
    m_values.clear();
    m_index.clear();
}

// A number already present is refused and its first fields stay; the caller learns this from
// False.
bool ProductDictionary::Add(const QString& number, const QString& fields) {
    if (m_index.contains(number))
        return false;
    m_index.insert(number, m_keys.size());
    m_keys << number;
    m_values << fields;
    return true;
}

QString ProductDictionary::Item(const QString& number) const {
    const auto it = m_index.constFind(number);
    return it == m_index.cend() ? QString() : m_values[*it];
}

// --- Quantities ----------------------------------------------------------------------------

void ComputeLineQuantity(const QString& UnitNumber, double Factor, double Width, double Height, qint32 Copies,
                         Money UnitPrice, float& Quantity, Money& Total, double CurveLength) {
    // The rule is the unit number's first 8 characters. SL is the copies alone; ZC, CB and MJ
    // multiply the perimeter, the longer side and the area by the copies and Factor; QX multiplies
    // the curve length by the copies. Example for MJ: width 1.2, height 0.5, 2 copies and Factor 1
    // give 1.2, and at price 30 the total is 36, stored as 360000. An unknown rule gives quantity
    // and total 0.
    const QStringView rule = QStringView(UnitNumber).left(8);
    double q = 0;
    if (rule == u"Unit_SL_")
        q = Copies;
    else if (rule == u"Unit_ZC_")
        q = Copies * (Width + Height) * 2 * Factor;
    else if (rule == u"Unit_CB_")
        q = Factor * (Width > Height ? Width : Height) * Copies;
    else if (rule == u"Unit_MJ_")
        q = Copies * Width * Height * Factor;
    else if (rule == u"Unit_QX_")
        q = Copies * CurveLength;
    else {
        Quantity = 0;
        Total = 0;
        return;
    }
    // The total multiplies the quantity after its cut to float, not q.
    Quantity = static_cast<float>(q);
    Total = ToMoney(static_cast<double>(Quantity) * MoneyToDouble(UnitPrice));
}

double ConvertLengthFromMm(double Value, const QString& Unit) {
    if (Unit == u"mm")
        return FormatFixed(Value, 1).toDouble();
    if (Unit == u"cm")
        return FormatFixed(Value / 10, 2).toDouble();
    if (Unit == u"m")
        return FormatFixed(Value / 1000, 4).toDouble();
    return 0;
}

// Returns the price text of the first row matching ProductID and the level in F856, read from F855
// in either case. The result is empty when not connected, when the query fails (its error is
// shown), and when there is no row, no such column or a NULL value.
QString GetUnitPrice(const QString& Level, const QString& ProductID) {
    if (!SQLConnectionOpen())
        return {};
    QSqlQuery q(SQLConnection());
    q.setForwardOnly(true);
    q.prepare(u"SELECT * FROM tabDIYTable161 where ID=? and F856=?"_s);
    q.addBindValue(ProductID);
    q.addBindValue(Level);
    if (!q.exec()) {
        ShowOrderError(q.lastError());
        return {};
    }
    if (!q.next())
        return {};
    const int f = q.record().indexOf(u"F855"_s) >= 0 ? q.record().indexOf(u"F855"_s) : q.record().indexOf(u"f855"_s);
    if (f < 0)
        return {};
    const QVariant v = q.value(f);
    return v.isNull() ? QString() : v.toString();
}

// --- The order insert --------------------------------------------------------------------------

QString OrderInsertFieldList() {
    // Lists 34 columns; InsertOrderLines appends F937 for the picture and binds its values in this
    // order.
    return u"ID,iOrd,RepID,FillDate,ModifyDate,DeptID,OperID,bIsFinish,bLocked,bCanViewWhenNoFinished,OperID2,"
           u"F935,F936,F938,F940,F941,F942,F943,F944,F945,F946,F947,F948,F949,F950,F951,F952,F953,F954,F955,"
           u"F956,F957,F958,F959"_s;
}

namespace {
QString FileErrorText(const QFile& file) {
    return u"错误代码："_s + QString::number(static_cast<int>(file.error())) + u"\r\n"_s + u"无法读取图片文件："_s +
           file.fileName();
}
} // namespace

// Writes all lines in one transaction under the dialect's lock. Each line's ID counts on from the
// top ID read, so a top of 2050 and three lines give 2051, 2052 and 2053, and a read with no row
// starts from 2000. Any failure rolls back and sets Error; an empty Lines returns False with Error
// empty.
bool InsertOrderLines(const QVector<OrderLineRec>& Lines, const QStringList& Totals, const CustomerRecord& Customer,
                      bool MoneyPaid, QString& Error) {
    Error.clear();
    if (Lines.isEmpty())
        return false;
    QSqlDatabase db = SQLConnection();
    if (!db.isValid() || !db.isOpen()) {
        Error = u"错误代码：-1\r\n没有连接管理系统数据库。"_s;
        return false;
    }
    const OrderDialect& dialect = DialectForDriver(SQLConnectionDriver());
    if (!db.transaction()) {
        Error = OrderErrorText(db.lastError());
        return false;
    }
    auto fail = [&](const QString& text) {
        Error = text;
        db.rollback();
        return false;
    };
    // The top ID is read under a lock, so two users ordering at once do not take the
    // same IDs; the lock lasts until the commit.
    for (const QString& statement : dialect.LockTopId) {
        QSqlQuery lock(db);
        if (!lock.exec(statement))
            return fail(OrderErrorText(lock.lastError()));
    }
    qint64 top = 2000;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(dialect.TopIdSql))
            return fail(OrderErrorText(q.lastError()));
        if (q.next())
            top = q.value(0).toLongLong();
    }
    const QString fields = OrderInsertFieldList() + u",F937"_s;
    // One placeholder per field: the 34 listed plus F937, 35 in all.
    const int count = static_cast<int>(fields.count(u',')) + 1;
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << u"?"_s;
    QSqlQuery insert(db);
    if (!insert.prepare(u"insert into tabDIYTable186"_s + u" ("_s + fields + u")"_s + u" values "_s + u"("_s +
                        marks.join(u',') + u")"_s))
        return fail(OrderErrorText(insert.lastError()));
    const QString unixTime = QString::number(GetUnixTime());
    for (int i = 0; i < Lines.size(); ++i) {
        const OrderLineRec& line = Lines[i];
        // A picture that cannot be opened or fully read rolls the whole order back, and the error
        // names the file.
        QFile picture(line.PicturePath);
        if (!picture.open(QIODevice::ReadOnly))
            return fail(FileErrorText(picture));
        const QByteArray bytes = picture.readAll();
        if (picture.error() != QFileDevice::NoError)
            return fail(FileErrorText(picture));
        const QString time = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u".000"_s;
        // A line without a total reads it as 0, which is written as 0.00.
        const QString total = i < Totals.size() ? Totals[i] : QString();
        const QStringList values = {
            QString::number(top + i + 1),
            u"1"_s,
            u"142"_s,
            time,
            time,
            u"0"_s,
            u"11"_s,
            u"1"_s,
            u"0"_s,
            u"0"_s,
            u"11"_s,
            time,
            Customer.Name,
            line.NameSpec,
            line.CurveLength > 0 ? u"曲线长度:"_s + FormatFixed(line.CurveLength, 2) + line.CurveUnit : QString(),
            FormatFixed(line.Width, 2),
            FormatFixed(line.Height, 2),
            line.SizeUnit,
            QString::number(line.Copies),
            FormatFixed(MoneyToDouble(line.UnitPrice), 2),
            line.PricingMethod,
            FormatFixed(static_cast<double>(line.Quantity), 2),
            line.UnitOfMeasure,
            u"生产中"_s,
            MoneyPaid ? FormatFixed(static_cast<double>(total.toFloat()), 2) : u"0"_s,
            Customer.Number,
            line.ProductNumber,
            line.UnitNumber,
            unixTime + QString::number(i),
            FormatFixed(line.WidthMM, 1),
            FormatFixed(line.HeightMM, 1),
            Customer.Level,
            FormatFixed(total.toDouble(), 2),
            MoneyPaid ? u"1"_s : u"0"_s,
        };
        // QtSql binds a null text as NULL; an empty value is written as an empty text.
        static const QString empty = u""_s;
        for (int v = 0; v < values.size(); ++v)
            insert.bindValue(v, values[v].isNull() ? empty : values[v]);
        // The picture bytes go to the last placeholder, F937.
        insert.bindValue(values.size(), bytes);
        if (!insert.exec())
            return fail(OrderErrorText(insert.lastError()));
    }
    // A failed commit also rolls back.
    if (!db.commit())
        return fail(OrderErrorText(db.lastError()));
    return true;
}

} // namespace qv
