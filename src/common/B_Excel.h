#pragma once
// Spreadsheet helpers every tool that reads or writes workbooks uses: column letters of
// the A1 style, splitting a range address, the lists of open workbooks and their sheets
// that the spreadsheet source window shows, and whether a workbook file is in use.
#include "automation/office/Spreadsheet.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace qv {

// 1 "A", 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA", 18278 "ZZZ"; 0 "@". Outside 0…18278 the
// answer is "" (three letters name no further column).
QString ColumnNumToLetter(qint32 n);

// The column the letters name, case-insensitively: "" 0, "a" 1, "XFD" 16384; -1 when any
// character is not a letter A to Z. Texts too long for a 32-bit number answer -1 too.
qint32 ColumnLetterToNum(const QString& letters);

// Removes every ":" and "$" from `address` and appends its parts to the four texts:
// "$B$2:$F$40" → "B", "F", "2", "40". Only capital letters count as letters; the four
// texts must start empty, since they are appended to.
void SplitRangeAddress(QString& address, QString& firstColumn, QString& lastColumn, QString& firstRow,
                       QString& lastRow);

// Attaches the spreadsheet program into `app` and adds every open workbook not yet in
// `listed` (entries folder + "/" + name, or the bare name of a workbook never saved).
// When no program can be had, the reason is shown in a message box.
void ListOpenWorkbooks(QListWidget* list, QStringList& listed, office::ExcelAppPtr& app, bool useWps);

// Appends the entries not yet in `listed` to `listed` and to the list box, which shows
// them without their folder. `listed` runs parallel to the list box's items.
void AddWorkbooksToList(const QString& folder, const QStringList& entries, QListWidget* list,
                        QStringList& listed);

// Opens or finds the workbook chosen in the list box and fills `sheets` with its sheet
// names in order, the first one shown. Ends quietly when the workbook cannot be had.
void OpenWorkbookListSheets(QStringList& listed, QListWidget* list, QComboBox* sheets,
                            office::ExcelAppPtr& app, bool useWps);

// "NEXIST" when there is no such file, "E&OPEN" when it is in use (the spreadsheet program
// holds it, LibreOffice's lock file ".~lock.NAME#" lies beside it, another process has it
// locked, or it cannot be opened for writing), else "E&CLOSE". The file is not changed.
QString GetFileOpenState(const QString& path);

} // namespace qv
