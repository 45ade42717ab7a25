/*
 * Checks and reshapes paths, looks for files, and runs the file and folder dialogs through
 * platform::ui(). Most routines first pass a path through platform::NativePath and then work on
 * "/" separators. Filters travel between callers in the system's NUL-pair form and become Qt's
 * form only in QtFilterFromSystemFilter, just before the open dialog. FillFileTypeList and
 * BuildFilterFromList go together: the first fills a list with patterns, and the second turns the
 * user's selection into a NUL-pair filter.
 */
#include "common/B_FileFunctions.h"

#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>

#include <sys/file.h>

namespace qv {

namespace {

// Separates descriptions from patterns in the system filter form; QString holds it as an ordinary
// character.
const QChar Nul(u'\0');

// The trailing Nul makes split() end with an empty part, which QtFilterFromSystemFilter's pair
// walk never reads as a description.
QString defaultSystemFilter() {
    return QStringLiteral("All Files (*.*)") + Nul + QStringLiteral("*.*") + Nul;
}

bool hasWildcard(const QString& name) {
    return name.contains(u'*') || name.contains(u'?');
}

// Files (not folders), hidden and system ones included, of `folder` matching `pattern`.
bool folderHoldsFileLike(const QString& folder, const QString& pattern) {
    QDir dir(folder);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setNameFilters({pattern});
    // Only emptiness is asked, so the order is not worth computing.
    dir.setSorting(QDir::Unsorted);
    return !dir.entryList().isEmpty();
}

} // namespace

bool PassesPathCheck(const QString& path) {
    return !path.isEmpty() && platform::NativePath(path).contains(u'/');
}

QString FolderPathArgument(const QString& folder) {
    QString p = platform::NativePath(folder);
    // The size check keeps the root: "/" stays "/", while "/a/" becomes "/a".
    if (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

QString GetFileExtName(const QString& Name) {
    const qsizetype dot = Name.lastIndexOf(u'.');
    return dot < 0 ? Name : Name.mid(dot);
}

// A failing check returns before the search, so p always holds a "/" below and slash is never -1.
bool IsFilePathExists(const QString& Path) {
    if (!PassesPathCheck(Path))
        return false;
    const QString p = platform::NativePath(Path);
    const qsizetype slash = p.lastIndexOf(u'/');
    const QString name = p.mid(slash + 1);
    if (hasWildcard(name))
        return folderHoldsFileLike(slash == 0 ? QStringLiteral("/") : p.left(slash), name);
    const QFileInfo info(p);
    return info.exists() && !info.isDir();
}

QString QtFilterFromSystemFilter(const QString& systemFilter) {
    const QStringList parts = systemFilter.split(Nul);
    QStringList filters;
    // Pairs are read two parts at a time. "All Files (*.*)" NUL "*.*" NUL splits into three parts,
    // so only i = 0 runs and gives "All Files (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        if (description.isEmpty() && parts.at(i + 1).isEmpty())
            break; // the closing NUL of the list
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == u"*.*")
                p = QStringLiteral("*");
        }
        // "All Files (*.*)" already names its patterns; Qt reads them from the last brackets.
        static const QRegularExpression trailingList(QStringLiteral("\\s*\\([^()]*\\)$"));
        description.remove(trailingList);
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

bool ShowOpenFileDialog(QString& Folder, QStringList& Files, QString& Filter, const QString& Title,
                        QString& InitialDir, bool MultiSelect, qint32 FilterIndex, const QString& DefExt) {
    Q_UNUSED(FilterIndex);
    Q_UNUSED(DefExt);
    if (Filter.isEmpty())
        Filter = defaultSystemFilter();

    QString startIn;
    if (!InitialDir.isEmpty()) {
        if (!InitialDir.endsWith(u'/') && !InitialDir.endsWith(u'\\'))
            InitialDir += u'/';
        const QString dir = FolderPathArgument(InitialDir);
        // An empty or missing folder leaves startIn empty, and the dialog picks its own start.
        if (folderHoldsFileLike(dir, QStringLiteral("*")))
            startIn = dir;
    }

    const QStringList picked =
        platform::ui().GetOpenFileNames(Title, QtFilterFromSystemFilter(Filter), startIn, MultiSelect);
    if (picked.isEmpty())
        return false;

    QStringList files;
    for (const QString& f : picked)
        files << platform::NativePath(f);
    const QString& first = files.front();
    const qsizetype slash = first.lastIndexOf(u'/');
    // "/a/b.txt" gives "/a"; "/b.txt" has its slash at 0 and gives "/"; a name with no slash gives
    // "".
    Folder = slash <= 0 ? first.left(slash + 1) : first.left(slash);
    Files = files;
    return true;
}

QString BrowseForFolderPath(QWidget* Owner, const QString& Title, const QString& RootFolder) {
    Q_UNUSED(Owner); // Ui parents its dialogs to the active window
    // Matches "C:", "C:\" and "C:/", which mean nothing on Linux.
    static const QRegularExpression driveRoot(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
    QString root = RootFolder;
    if (root.isEmpty() || driveRoot.match(root).hasMatch())
        root = QDir::homePath();
    else
        root = FolderPathArgument(root);
    return platform::ui().BrowseForFolder(Title, root);
}

bool IsDirectoryPath(const QString& Path) {
    if (Path.isEmpty())
        return false;
    const QFileInfo info(FolderPathArgument(Path));
    return info.isDir() && !info.isHidden() && info.isWritable();
}

bool TryOpenFileExclusive(const QString& Path) {
    const QString p = platform::NativePath(Path);
    const QFileInfo info(p);
    if (!info.exists() || info.isDir())
        return false;
    QFile file(p);
    // ExistingOnly stops open() from creating the file; ReadWrite also needs write permission.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const int fd = file.handle();
    // LOCK_NB makes flock fail at once when another flock holder has the file, instead of waiting.
    // The lock is dropped straight away, so this only probes.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (locked)
        ::flock(fd, LOCK_UN);
    return locked;
}

QString GetFileBaseName(const QString& Path) {
    const QString p = platform::NativePath(Path);
    // With no "/", lastIndexOf gives -1 and mid(0) keeps the whole path.
    const QString name = p.mid(p.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

bool IsExtensionInList(const QString& List, const QString& Path) {
    const QString ext = GetFileExtName(Path);
    if (ext == u".lnk" || IsDirectoryPath(Path))
        return false;
    // ".png;" is looked up in ".jpg;.png;" for "a.png"; the ";" keeps ".jp" from matching ".jpg".
    return List.isEmpty() || List.contains(ext + u';');
}

void FillFileTypeList(QListWidget* list) {
    if (!list)
        return;
    struct Row {
        const char16_t* pattern;
        bool selected;
    };
    static constexpr Row rows[] = {
        {u"*.cdr", true}, {u"*.ai", false}, {u"*.bmp", true},  {u"*.jpg", true},  {u"*.gif", true},
        {u"*.png", true}, {u"*.tif", true}, {u"*.eps", true},  {u"*.pdf", true},  {u"*.emf", true},
        {u"*.psd", true}, {u"*.plt", true}, {u"*.svg", false}, {u"*.cmx", false}, {u"*.wmf", false},
    };
    for (const Row& r : rows) {
        // Passing the list as parent adds the item to it, and the list owns and deletes it.
        auto* item = new QListWidgetItem(QString::fromUtf16(r.pattern), list);
        item->setSelected(r.selected);
    }
}

QString BuildFilterFromList(const QListWidget* list) {
    QStringList chosen;
    if (list) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                chosen << list->item(i)->text();
    }
    if (chosen.isEmpty())
        return defaultSystemFilter();
    return QStringLiteral("Selectable Files") + Nul + chosen.join(u';') + Nul;
}

QString ReserveFreeFileName(const QString& Folder, const QString& Base, const QString& Ext) {
    // Tries Base, then Base_2 up to Base_999; when all 999 are taken the answer is "".
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? Base : QStringLiteral("%1_%2").arg(Base).arg(n);
        const QString path = Folder + QLatin1Char('/') + name + QLatin1Char('.') + Ext;
        QFile file(path);
        // The exclusive create keeps an existing file whole.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // When open failed and no file of that name exists, the cause is not a taken name, such as
        // an unwritable or missing folder. Later names would fail the same way, so the search
        // stops.
        if (!QFile::exists(path))
            return {};
    }
    return {};
}

} // namespace qv
