// The fountain and scheme libraries: one bound statement per question.
#include "colour/ColourLibrary.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qv {

// Only the two fixed names pass, so the table and column put into SQL text are never taken from
// outside.
bool ColourLibrary::IsLibraryTable(const QString& Table) {
    return Table == QStringView(FountainTable) || Table == QStringView(ColorGroupTable);
}

ColourLibrary::ColourLibrary(const QString& Table) {
    if (!IsLibraryTable(Table)) throw std::invalid_argument("不是颜色库表");
    m_table = Table;
    // "Fountain" gives column "FountainPara".
    m_column = Table + u"Para"_s;
}

// Closes the connection and recordset whether or not Open succeeded.
ColourLibrary::~ColourLibrary() { CloseDataBase(m_conn, m_rs); }

bool ColourLibrary::Open() {
    // m_open gates every query below.
    m_open = ConnectDataBase(m_conn, m_rs);
    return m_open;
}

bool ColourLibrary::Entries(QVector<LibraryEntry>& Out) {
    Out.clear();
    if (!m_open) return false;
    // HasIcon is worked out in SQL, so the listing never fetches icon bytes.
    const QString sql = u"select ID, %1, Icon is not null and length(Icon) > 0 as HasIcon from %2 "
                        u"order by DesCription desc"_s.arg(m_column, m_table);
    if (!m_rs.Open(sql)) return false;
    Out.reserve(m_rs.RecordCount());
    for (; !m_rs.IsEOF(); m_rs.MoveNext())
        Out.push_back({m_rs.Field(u"ID"_s).toLongLong(), m_rs.Text(m_column), m_rs.Field(u"HasIcon"_s).toInt() != 0});
    m_rs.Close();
    return true;
}

QByteArray ColourLibrary::Icon(qint64 ID) {
    // The ID is bound; an empty array comes back when closed, when the query fails or when no row
    // has that ID.
    if (!m_open || !m_rs.Open(u"select Icon from %1 where ID = ?"_s.arg(m_table), {ID})) return {};
    const QByteArray bytes = m_rs.IsEOF() ? QByteArray() : m_rs.Field(u"Icon"_s).toByteArray();
    m_rs.Close();
    return bytes;
}

bool ColourLibrary::Contains(const QString& Para) {
    if (!m_open || !m_rs.Open(u"select ID from %1 where %2 = ?"_s.arg(m_table, m_column), {Para})) return false;
    const bool found = !m_rs.IsEOF();
    m_rs.Close();
    return found;
}

QStringList ColourLibrary::Texts() {
    QStringList out;
    if (!m_open || !m_rs.Open(u"select %1 from %2"_s.arg(m_column, m_table))) return out;
    for (; !m_rs.IsEOF(); m_rs.MoveNext()) out << m_rs.Text(m_column);
    m_rs.Close();
    return out;
}

bool ColourLibrary::Add(const QString& Para, const QString& Description, const QByteArray& Icon) {
    if (!m_open) return false;
    // An empty Icon is bound as null, so Entries reports HasIcon false for the row.
    return m_conn.Execute(u"insert into %1 (%2, DesCription, Icon) values (?, ?, ?)"_s.arg(m_table, m_column),
                          {Para, Description, Icon.isEmpty() ? QVariant() : QVariant(Icon)});
}

bool ColourLibrary::Remove(const QString& Para) {
    if (!m_open) return false;
    return m_conn.Execute(u"delete from %1 where %2 = ?"_s.arg(m_table, m_column), {Para});
}

} // namespace qv
