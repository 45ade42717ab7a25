#include "common/B_Excel.h"

#include "automation/office/CellAddress.h"
#include "automation/office/OfficeSuite.h"
#include "common/B_FileFunctions.h"
#include "host/OfficeAttach.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace qv {

QString ColumnNumToLetter(qint32 n) {
    if (n == 0)
        return QStringLiteral("@");
    return office::ColumnLetters(n);
}

qint32 ColumnLetterToNum(const QString& letters) {
    const qint64 number = office::ColumnFromLetters(letters);
    return number > std::numeric_limits<qint32>::max() ? -1 : qint32(number);
}

void SplitRangeAddress(QString& address, QString& firstColumn, QString& lastColumn, QString& firstRow,
                       QString& lastRow) {
    address.remove(u':');
    address.remove(u'$');
    auto isLetter = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    int state = 0;
    for (const QChar c : std::as_const(address)) {
        switch (state) {
        case 0:
            if (isLetter(c)) {
                firstColumn += c;
            } else {
                state = 1;
                firstRow += c;
            }
            break;
        case 1:
            if (isDigit(c)) {
                firstRow += c;
            } else {
                state = 2;
                lastColumn += c;
            }
            break;
        case 2:
            if (isLetter(c)) {
                lastColumn += c;
            } else {
                state = 3;
                lastRow += c;
            }
            break;
        default:
            if (isDigit(c))
                lastRow += c;
            break;
        }
    }
}

void ListOpenWorkbooks(QListWidget* list, QStringList& listed, office::ExcelAppPtr& app, bool useWps) {
    // The user is to open the workbook in that office: it must show a window to do so.
    GetExcelAppForUser(app, useWps);
    if (!app) {
        platform::ui().MsgBox(OfficeAttachError(), platform::vbOKOnly);
        return;
    }
    try {
        for (const office::WorkbookPtr& book : app->Workbooks()) {
            const QString folder = book->Path();
            AddWorkbooksToList(folder, {book->FullName()}, list, listed);
        }
    } catch (const std::exception&) {
        // A workbook that went away meanwhile: the list keeps what was added.
    }
}

void AddWorkbooksToList(const QString& folder, const QStringList& entries, QListWidget* list,
                        QStringList& listed) {
    if (!list)
        return;
    for (const QString& entry : entries) {
        if (list->count() > 0 && listed.mid(0, list->count()).contains(entry))
            continue;
        list->addItem(folder.isEmpty() ? entry : entry.right(entry.size() - folder.size() - 1));
        listed.append(entry);
    }
}

void OpenWorkbookListSheets(QStringList& listed, QListWidget* list, QComboBox* sheets,
                            office::ExcelAppPtr& app, bool useWps) {
    if (!list || !sheets)
        return;
    try {
        const int chosen = list->currentRow();
        if (chosen < 0 || chosen >= listed.size())
            return;
        const QString entry = listed.at(chosen);
        const qsizetype slash = entry.lastIndexOf(u'/');
        const QString name = slash < 0 ? entry : entry.mid(slash + 1);

        office::WorkbookPtr book;
        if (slash >= 0) {
            const QString state = GetFileOpenState(entry);
            if (state == QLatin1String("NEXIST")) {
                sheets->clear();
                return;
            }
            if (!app)
                return;
            if (state == QLatin1String("E&CLOSE")) {
                book = app->OpenWorkbook(entry);
            } else {
                // By the whole path: LibreOffice can hold two workbooks of one name.
                for (const office::WorkbookPtr& open : app->Workbooks())
                    if (open->FullName() == entry)
                        book = open;
                if (!book)
                    return;
            }
        } else if (app) {
            for (const office::WorkbookPtr& open : app->Workbooks())
                if (open->Path().isEmpty() && open->Name() == name) {
                    book = open;
                    break;
                }
        } else {
            return;
        }

        app->SetVisible(true);
        sheets->clear();
        if (!book) {
            ListOpenWorkbooks(list, listed, app, useWps);
            return;
        }
        for (const office::WorksheetPtr& sheet : book->Worksheets())
            sheets->addItem(sheet->Name());
        if (sheets->count() > 0)
            sheets->setCurrentIndex(0);
    } catch (const std::exception&) {
        // An unreadable workbook or one closed meanwhile: the lists stay as they are.
    }
}

QString GetFileOpenState(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QStringLiteral("NEXIST");
    if (QFileInfo::exists(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + u'#'))
        return QStringLiteral("E&OPEN");
    if (office::OfficeSuite* suite = office::CurrentSuite(); suite && suite->HoldsFile(info.absoluteFilePath()))
        return QStringLiteral("E&OPEN");
    // Locks are advisory here. Office programs lock with fcntl record locks, which the
    // shared exclusive-open probe (flock) does not see: ask for those as well. F_GETLK takes
    // no lock; this process holds none on workbook files, so closing releases nothing.
    if (!TryOpenFileExclusive(info.absoluteFilePath()))
        return QStringLiteral("E&OPEN");
    const int fd = ::open(QFile::encodeName(info.absoluteFilePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("E&OPEN");
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked ? QStringLiteral("E&OPEN") : QStringLiteral("E&CLOSE");
}

} // namespace qv
