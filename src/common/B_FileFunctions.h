#pragma once
// Path helpers of the file class, the open-file dialog with multiple selection, the folder
// picker, and a few small file routines.
//
// Paths: the system's rules are written for "\"; every path goes through FolderPathArgument
// or PassesPathCheck, which apply them to "/" (see docs/common-files-and-text.md).
#include <QString>
#include <QStringList>

class QListWidget;
class QWidget;

namespace qv {

// The path check of the file routines: the path names a folder part, i.e. it holds a
// separator ("/", or the system's "\", which becomes "/"). An empty path fails.
bool PassesPathCheck(const QString& path);

// A folder argument as the routines use it: "\" turned into "/", one trailing separator
// removed (the root "/" stays the root).
QString FolderPathArgument(const QString& folder);

// The text from the last "." of Name to its end ("a.b.jpg" -> ".jpg"); it does not stop at
// a separator ("/old.d/file" -> ".d/file"). No "." -> Name itself; "" -> "".
QString GetFileExtName(const QString& Name);

// True when Path passes the path check and names an existing file (hidden ones included;
// not a folder). "*" and "?" in the file name match as patterns. Names are compared
// exactly: Linux tells "a.txt" from "A.TXT".
bool IsFilePathExists(const QString& Path);

// The open-file dialog. Filter is the system's form: description NUL patterns NUL, pairs
// repeated; an empty Filter becomes "All Files (*.*)" NUL "*.*" NUL, written back.
// InitialDir gets a closing separator (written back) and is used only when it holds a
// file. On a pick: Files the full paths in the dialog's order, Folder their folder, True.
// Cancel: False, Folder and Files untouched. FilterIndex and DefExt are accepted for the
// callers' sake; the dialog opens on the first filter.
bool ShowOpenFileDialog(QString& Folder, QStringList& Files, QString& Filter, const QString& Title,
                        QString& InitialDir, bool MultiSelect, qint32 FilterIndex = 1,
                        const QString& DefExt = QString());

// The system's NUL-pair filter as Qt's "Description (p1 p2);;..." text. "*.*" becomes "*"
// (on Linux a name need not hold a point).
QString QtFilterFromSystemFilter(const QString& systemFilter);

// The folder picker: the chosen folder's path, or "" on cancel. RootFolder is where the
// picker opens; a Windows drive root ("C:\") opens the home folder. The dialog belongs to
// the active window (normally Owner, the caller's window).
QString BrowseForFolderPath(QWidget* Owner, const QString& Title, const QString& RootFolder);

// True for a plain folder: a directory that is not hidden and is writable (the attribute
// "directory and nothing else"). False for a missing path.
bool IsDirectoryPath(const QString& Path);

// Opens an existing file and takes an exclusive advisory lock on it for a moment.
// True when both worked; errors are not reported.
bool TryOpenFileExclusive(const QString& Path);

// The file name of Path without its last extension ("/a/report.xlsx" -> "report");
// a name without "." is answered whole.
QString GetFileBaseName(const QString& Path);

// Takes a free name for a new file in Folder: Folder/Base.Ext, or Base_2.Ext, Base_3.Ext,
// ... when the name is taken, and makes it as an empty file at once, so that two callers
// within the same second (names made from a time stamp) never share a file and no
// existing file is ever replaced. Answers the path; "" when no file could be made. The
// caller writes over the empty file, or removes it when it has nothing to write.
QString ReserveFreeFileName(const QString& Folder, const QString& Base, const QString& Ext);

// False for a ".lnk" path or a plain folder; otherwise True when List is empty or holds the
// extension followed by ";" (exact comparison: ".jpg;.png;").
bool IsExtensionInList(const QString& List, const QString& Path);

// Adds the fifteen picture and drawing patterns to a multi-selection list and selects the
// usual ones.
void FillFileTypeList(QListWidget* list);

// "Selectable Files" NUL the selected patterns joined with ";" NUL, or "All Files (*.*)"
// NUL "*.*" NUL when nothing is selected.
QString BuildFilterFromList(const QListWidget* list);

} // namespace qv
