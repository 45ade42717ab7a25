/*
 * Reads and rewrites INI text line by line rather than through a profile call. load turns a file
 * into lines and records its line end. findSection and findKey then locate the first matching
 * header and key line in that list. ReadIniValue reads only the fixed file Quorvilla.ini.
 * WriteIniValue edits the loaded lines in memory and writes the whole text back, so lines it does
 * not touch keep their text. Both first complete the caller's folder variable.
 */
#include "common/B_INI.h"

#include "common/B_ADODB.h"
#include "common/clsFile.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <QStringList>

namespace qv {

namespace {

// The profile read answers into a buffer of 2,048 characters, one kept for the NUL.
constexpr qsizetype kMaxValueLength = 2047;

struct IniText {
    QStringList lines;
    QString eol = QStringLiteral("\n");
};

// A file that cannot be opened gives no lines and LF, so a missing file reads like an empty one.
// One CRLF anywhere makes the whole file CRLF. Example: "a\r\nb\r\n" splits into "a\r", "b\r" and
// "". The empty last piece is dropped and then each CR, leaving "a" and "b".
IniText load(const QString& path) {
    IniText t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    if (text.contains(u"\r\n"))
        t.eol = QStringLiteral("\r\n");
    t.lines = text.split(u'\n');
    // A closing line end leaves no line after it.
    if (!t.lines.isEmpty() && t.lines.back().isEmpty())
        t.lines.removeLast();
    for (QString& line : t.lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return t;
}

// Any line that starts with "[" after trimming counts as a header, even without "]". The name is
// the text up to the first "]", trimmed, so "[ Main ]x" names Main.
bool sectionName(const QString& line, QString& name) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype end = t.indexOf(u']');
    name = (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
    return true;
}

// Splits at the first "=", so "a=b=c" gives key "a" and value "b=c"; a line without "=" is not a
// key line.
bool keyLine(const QString& line, QString& key, QString& value) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

// The line range of the first section of that name: its header and the index after its
// last line; header -1 when there is none.
struct Range {
    qsizetype header = -1;
    qsizetype end = -1;
};

// The range ends at the next header of any name, so a later section of the same name is never
// searched.
Range findSection(const QStringList& lines, const QString& section) {
    const QString wanted = section.trimmed();
    Range r;
    QString name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!sectionName(lines[i], name))
            continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            r.header = i;
    }
    if (r.header >= 0)
        r.end = lines.size();
    return r;
}

qsizetype findKey(const QStringList& lines, const Range& r, const QString& key, QString* value = nullptr) {
    const QString wanted = key.trimmed();
    QString k, v;
    for (qsizetype i = r.header + 1; i < r.end; ++i) {
        if (keyLine(lines[i], k, v) && k.compare(wanted, Qt::CaseInsensitive) == 0) {
            if (value)
                *value = v;
            return i;
        }
    }
    return -1;
}

// Only a matching pair is removed: "'x'" gives x, while "\"x'" and a lone quote stay as they are.
QString unquoted(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The folder is made when missing and given its closing separator.
void completeFolder(QString& FileFolder) {
    clsFile().CreatAFolder(FileFolder);
    if (!FileFolder.endsWith(u'/') && !FileFolder.endsWith(u'\\'))
        FileFolder += u'/';
}

QString defaultFolder() { return platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::Order)); }

} // namespace

// Only spaces are trimmed from Default, not tabs. The 2,047 cap applies after the quotes are
// removed.
QString ReadIniValue(const QString& Section, const QString& Key, const QString& Default, QString& FileFolder) {
    if (FileFolder.isEmpty())
        FileFolder = defaultFolder();
    completeFolder(FileFolder);

    QString fallback = Default;
    while (fallback.endsWith(u' '))
        fallback.chop(1);
    const IniText t = load(platform::NativePath(FileFolder + QStringLiteral("Quorvilla.ini")));
    const Range r = findSection(t.lines, Section);
    if (r.header < 0)
        return fallback;
    QString value;
    if (findKey(t.lines, r, Key, &value) < 0)
        return fallback;
    return unquoted(value).left(kMaxValueLength);
}

qint32 WriteIniValue(const QString& Section, const QString& Key, const QString& Value, QString& FileFolder,
                     const QString& FileName) {
    // The folder is filled in before FileName is checked, so the caller receives it even when 0 is
    // answered.
    if (FileFolder.isEmpty())
        FileFolder = defaultFolder();
    if (FileName.isEmpty())
        return 0;
    completeFolder(FileFolder);

    const QString path = platform::NativePath(FileFolder + FileName);
    IniText t = load(path);
    const Range r = findSection(t.lines, Section);
    // An empty Key drops the header and every line up to the next header, blank and other lines
    // included. In this branch and the next, a missing section or key answers 1 without writing
    // the file.
    if (Key.isEmpty()) {
        if (r.header < 0)
            return 1;
        t.lines.remove(r.header, r.end - r.header);
    } else if (Value.isEmpty()) {
        const qsizetype k = r.header < 0 ? -1 : findKey(t.lines, r, Key);
        if (k < 0)
            return 1;
        t.lines.removeAt(k);
    } else {
        // The line is Key=Value with no blanks, so a replaced line loses its old spacing and takes
        // the caller's key case. A new section goes at the end with no blank line before it.
        const QString line = Key + u'=' + Value;
        if (r.header < 0) {
            t.lines << u'[' + Section + u']' << line;
        } else if (const qsizetype k = findKey(t.lines, r, Key); k >= 0) {
            t.lines[k] = line;
        } else {
            // After the section's last line that is not blank, so that the blank line
            // that parts it from the next section stays in place.
            qsizetype at = r.header + 1;
            // Example: lines "[A]", "x=1", "", "[B]" give section A the range 0 to 3. at becomes
            // 2, so "y=2" lands before the blank line.
            for (qsizetype i = r.header + 1; i < r.end; ++i)
                if (!t.lines[i].trimmed().isEmpty())
                    at = i + 1;
            t.lines.insert(at, line);
        }
    }
    // Every line gets the file's line end, the last one included; a list left empty gives empty
    // text.
    QString text = t.lines.join(t.eol);
    if (!t.lines.isEmpty())
        text += t.eol;
    return SaveBytesToFile(text.toUtf8(), path) ? 1 : 0;
}

} // namespace qv
