#pragma once
// The two libraries of the colour-management window in the settings database: table
// "Fountain" (FountainPara) and table "ColorGroup" (ColorGroupPara), each row a text, a
// description, a thumbnail picture's bytes (Icon) and an ID the database gives. Every
// value is bound; the table name is one of the two, never taken from outside.
//
// One object is one access: it opens its own connection and closes it when destroyed.
#include "common/B_ADODB.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qv {

struct LibraryEntry {
    qint64 ID = 0;
    QString Para;
    bool HasIcon = false;
};

class ColourLibrary {
public:
    static constexpr const char16_t* FountainTable = u"Fountain";
    static constexpr const char16_t* ColorGroupTable = u"ColorGroup";
    static bool IsLibraryTable(const QString& Table);

    // REQUIRES: Table is "Fountain" or "ColorGroup" (std::invalid_argument otherwise).
    explicit ColourLibrary(const QString& Table);
    ~ColourLibrary();
    ColourLibrary(const ColourLibrary&) = delete;
    ColourLibrary& operator=(const ColourLibrary&) = delete;

    // False when the settings database cannot be opened; the other members then answer
    // empty or false.
    bool Open();
    bool IsOpen() const { return m_open; }

    // Every entry by description, last first (descriptions compare without case), with
    // whether it holds thumbnail bytes; the bytes themselves are read one by one (Icon),
    // only for thumbnails not yet on disk. False when the query fails.
    bool Entries(QVector<LibraryEntry>& Out);
    QByteArray Icon(qint64 ID);
    // Whether a row holds exactly this text (without regard to case, as the column does).
    bool Contains(const QString& Para);
    // Every stored text, in the table's order.
    QStringList Texts();
    // A new row; an empty Icon stores no thumbnail. False when refused.
    bool Add(const QString& Para, const QString& Description, const QByteArray& Icon);
    // Removes every row with this text. False when the statement fails.
    bool Remove(const QString& Para);

private:
    QString m_table;
    QString m_column;
    Connection m_conn;
    Recordset m_rs;
    bool m_open = false;
};

} // namespace qv
