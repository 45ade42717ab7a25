#pragma once
// The template string `ModlInfoStr`: the text form of one variable-data template, kept in
// a document property and in the template library (docs/vardata-formats.md). Sections
// are joined by NUL NUL: the serial, the preview's Base64 (or a single blank), the element
// rows (each one NUL apart), and, only when there are action rows, the action rows.
// Within a row the cells are TAB apart, each cell escaped so that it holds neither TAB nor
// NUL; a string written so begins with kModlMark. Strings without the mark (written before
// cells were escaped) read as they always did: their cells are escaped on reading.
#include <QList>
#include <QString>
#include <QStringList>

namespace qv::vardata {

inline const QString kNul = QString(QChar(u'\0'));
inline const QString kNulNul = QString(2, QChar(u'\0'));
inline const QString kBlank = QStringLiteral(" ");
// The first character of every string with escaped cells; an older string begins with
// its serial's first digit.
inline const QString kModlMark = QString(QChar(u'\x01'));

// A cell's text with TAB, NUL and the escape character ESC written as ESC "t", ESC "0" and
// ESC "e"; the reverse keeps any other ESC as it stands.
QString EscapeModlCell(const QString& cell);
QString UnescapeModlCell(const QString& cell);
// A row's cells, escaped and TAB-joined, and back (every cell of the row, unescaped).
QString JoinModlCells(const QStringList& cells);
QStringList SplitModlCells(const QString& row);

// An element row's seven cells, in the element grid's column order 1..7.
struct ModlElementRow {
    QString Preview;  // text elements: the story (50 characters or more: the first 50 and "……")
    QString StaticID;
    QString Name;
    QString Copy = QStringLiteral("1");
    QString Marked = QStringLiteral("0");
    QString Base64 = kBlank; // JPEG thumbnail (65 px) of a non-text element, else a blank
    QString Size;            // width CR LF height, millimetres
    bool operator==(const ModlElementRow&) const = default;
};

// An action row: the element names joined by ",", and the action lines joined by CR LF.
struct ModlActionRow {
    QString Names;
    QString Action;
    bool operator==(const ModlActionRow&) const = default;
};

QString JoinElementRow(const ModlElementRow& row);
// Missing cells read as empty.
ModlElementRow SplitElementRow(const QString& row);
QString JoinActionRow(const ModlActionRow& row);
// Cut at the first TAB; a row without one is all names.
ModlActionRow SplitActionRow(const QString& row);

// The whole string from its parts (no action section when `actions` is empty; an empty
// preview is written as a blank). The rows are made by the Join functions above.
QString JoinModlInfoStr(const QString& sn, const QString& previewBase64, const QStringList& elementRows,
                        const QStringList& actionRows);

// The four sections (absent ones empty), the rows' cells escaped whatever the string's age.
struct ModlSections {
    QString SN;
    QString Preview;
    QString Elements;
    QString Actions;
};
ModlSections SplitModlInfoStr(const QString& info);
// The string of four sections (no action section when it is empty).
QString JoinModlSections(const ModlSections& sections);
// The rows of an element or action section; none for an empty one.
QStringList SectionRows(const QString& section);
// A stored template's serial: the text before the first NUL NUL (after the mark).
QString ModlSNOf(const QString& info);

// The preview text of a text element.
QString ElementPreviewText(const QString& story);
// Width CR LF height in the system's one double writing.
QString ElementSizeCell(double widthMm, double heightMm);
// A new serial: the time stamp and a draw from the program's random generator in [0, 1)
// printed as a single-precision value (at most 7 significant digits).
QString NewModlSN();

} // namespace qv::vardata
