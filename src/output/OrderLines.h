#pragma once
// Order lines: the products of the order pictures priced for the chosen customer, and
// their insert into the order table tabDIYTable186 of the order database.
//
// The quantity of a line follows the first eight characters of the product's unit number
// (exact case); money is fixed point with four decimals; numbers are written as the
// management system reads them ("0.00", "0.0", half away from zero).
//
// The insert runs as one transaction: the top ID is read under a lock, every line with
// its picture is written by one prepared statement with bound values, and any failure
// rolls the whole order back (docs/order-database.md).
#include <QHash>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qv {

// Money: a count of 1/10000 units, as the management system's money type.
using Money = qint64;
// Money of a number, rounded to four decimals (halves to even, as a money conversion does).
Money ToMoney(double value);
double MoneyToDouble(Money m);

// value written with `decimals` digits after the point, halves away from zero on the
// number's 15-digit decimal form (so 1.005 gives "1.01", as the number formats do).
QString FormatFixed(double value, int decimals);

// The chosen customer: number (F220), name (F221), level number (F864).
struct CustomerRecord {
    QString Number;
    QString Name;
    QString Level;
};

// Products by number (F213), in the order they were added; the value holds the ten
// product fields joined by NUL: ID, F214, F215 & F216, F254, F334, F394, F405, F410,
// F417, F961. A second product with a number already held is not added.
class ProductDictionary {
public:
    void Clear();
    bool IsEmpty() const { return m_keys.isEmpty(); }
    int Count() const { return m_keys.size(); }
    bool Add(const QString& number, const QString& fields);
    bool Exists(const QString& number) const { return m_index.contains(number); }
    QString Item(const QString& number) const;
    const QStringList& Keys() const { return m_keys; }

private:
    QStringList m_keys;
    QStringList m_values;
    QHash<QString, int> m_index;
};

// One order line (one product of one picture row).
struct OrderLineRec {
    qint32 ProductID = 0;
    QString ClassName;
    QString ClassNumber;
    QString NameSpec;
    QString ProductNumber;
    qint32 Copies = 0;
    QString PricingMethod;
    QString UnitNumber;
    Money UnitPrice = 0;
    float Quantity = 0;
    QString UnitOfMeasure;
    double Factor = 0;
    Money Total = 0;
    QString SizeUnit;
    double Width = 0;       // in SizeUnit
    double Height = 0;      // in SizeUnit
    double CurveLength = 0; // in CurveUnit
    QString PicturePath;
    double WidthMM = 0;
    double HeightMM = 0;
    double CurveLengthMM = 0;
    QString CurveUnit;
};

// The quantity rule by the unit number's first eight characters: "Unit_SL_" copies,
// "Unit_ZC_" perimeter, "Unit_CB_" longest side, "Unit_MJ_" area, "Unit_QX_" curve
// length; any other (also "Unit_XT_") 0 with total 0. Total := quantity × unit price.
void ComputeLineQuantity(const QString& UnitNumber, double Factor, double Width, double Height, qint32 Copies,
                         Money UnitPrice, float& Quantity, Money& Total, double CurveLength);

// A length in millimetres in Unit: "mm" one decimal, "cm" ÷ 10 two decimals, "m" ÷ 1000
// four decimals (exact case); any other unit 0.
double ConvertLengthFromMm(double Value, const QString& Unit);

// The unit price of a product (its ID as text) at a customer level, as text; "" when the
// price table has none or the connection is closed. A query error is shown.
QString GetUnitPrice(const QString& Level, const QString& ProductID);

// Inserts the lines as one production order: IDs top + i + 1 (top the highest ID, read
// under a lock, 2000 for an empty table), every value bound, each line with its picture's
// bytes in F937. CustomerRec gives F936, F951 and F957; Totals[i] is line i's list total
// (column 6); MoneyPaid is CheckMoneyPaid. True when the whole order was written;
// otherwise nothing of it stays and Error tells why.
bool InsertOrderLines(const QVector<OrderLineRec>& Lines, const QStringList& Totals, const CustomerRecord& Customer,
                      bool MoneyPaid, QString& Error);

// The field list of the order insert, in the order of its values.
QString OrderInsertFieldList();

} // namespace qv
