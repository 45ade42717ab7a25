/*
 * Builds the font setup for child test processes. WriteRenamedFont copies a TrueType file table by
 * table, replaces its name table with one carrying a chosen family, and rebuilds the directory,
 * offsets and checksums. FontSetEnvironment::Prepare makes a folder with fonts, data, cache and
 * home subfolders. It links the given system font files into it and writes one renamed copy of
 * LatinSourceFont per wanted family, then writes a fontconfig file listing those folders.
 * ChildEnvironment must come after Prepare, since it reads the stored Folder. It returns an
 * environment that points fontconfig, XDG data, cache and HOME into that folder, with a fixed
 * locale.
 */
#include "TestFontFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QtEndian>

namespace qv::test {

namespace {
quint32 be32(const QByteArray& b, qsizetype at) {
    // Reads four bytes at the given offset, most significant first. The caller must keep at + 4
    // within the array.
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}
quint16 be16(const QByteArray& b, qsizetype at) {
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}
void put16(QByteArray& b, quint16 v) {
    // Appends the high byte, then the low byte, the big-endian order the font format uses.
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}
void put32(QByteArray& b, quint32 v) {
    put16(b, quint16(v >> 16));
    put16(b, quint16(v & 0xFFFF));
}
void set32(QByteArray& b, qsizetype at, quint32 v) {
    // Overwrites four bytes in place, so the array must already reach at + 4.
    qToBigEndian<quint32>(v, reinterpret_cast<uchar*>(b.data()) + at);
}
quint32 checksum(const QByteArray& data) {
    // Pads a copy to a multiple of four with zero bytes. A 5-byte table is summed as two words,
    // the second ending in three zeros. Additions wrap modulo 2^32.
    QByteArray padded = data;
    while (padded.size() % 4)
        padded.append('\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += be32(padded, i);
    return sum;
}

// A name table (format 0) with Windows Unicode records in US English.
QByteArray nameTable(const QString& family) {
    // The PostScript name keeps only ASCII letters and digits, so the family "My Font 2" becomes
    // "MyFont2".
    QString postscript;
    for (QChar c : family)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            postscript += c;
    const QList<QPair<quint16, QString>> names = {
        {1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, postscript}, {16, family}};
    QByteArray strings;
    QByteArray records;
    for (const auto& [id, text] : names) {
        // Strings are stored as UTF-16 big-endian, two bytes per character, for characters in the
        // Basic Multilingual Plane.
        QByteArray utf16be;
        for (QChar c : text)
            put16(utf16be, c.unicode());
        put16(records, 3);      // Windows
        put16(records, 1);      // Unicode BMP
        put16(records, 0x0409); // US English
        put16(records, id);
        put16(records, quint16(utf16be.size()));
        // Each record points into the string block at the length already collected, so the strings
        // lie back to back in record order.
        put16(records, quint16(strings.size()));
        strings += utf16be;
    }
    QByteArray table;
    put16(table, 0);
    put16(table, quint16(names.size()));
    // The strings begin after the 6-byte header and the 12-byte records. With five names that is 6
    // + 60 = 66.
    put16(table, quint16(6 + records.size()));
    return table + records + strings;
}
} // namespace

bool WriteRenamedFont(const QString& Source, const QString& Target, const QString& Family) {
    QFile in(Source);
    // Returns false on every failure without writing the target.
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray font = in.readAll();
    // Needs at least the 12-byte header and one of the two accepted leading words.
    if (font.size() < 12 || (be32(font, 0) != 0x00010000 && be32(font, 0) != 0x74727565))
        return false;
    const quint16 count = be16(font, 4);
    // Each directory record is 16 bytes after the header, so count records need 12 + 16 * count
    // bytes.
    if (font.size() < 12 + 16 * qsizetype(count))
        return false;
    QMap<quint32, QByteArray> tables; // by tag: the directory is sorted by tag
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 12 + 16 * qsizetype(i);
        const quint32 tag = be32(font, record);
        const quint32 offset = be32(font, record + 8), length = be32(font, record + 12);
        // The sum is taken in qsizetype, so a table that runs past the end of the file is
        // rejected.
        if (qsizetype(offset) + qsizetype(length) > font.size())
            return false;
        tables.insert(tag, font.mid(offset, length));
    }
    const quint32 nameTag = 0x6E616D65, headTag = 0x68656164;
    // Inserting under the existing tag replaces the old name table, or adds one if the font had
    // none.
    tables.insert(nameTag, nameTable(Family));
    if (tables.contains(headTag) && tables[headTag].size() >= 12)
        set32(tables[headTag], 8, 0); // checkSumAdjustment, computed below

    // Finds the largest power of two not above the table count. For 10 tables: power 8 and
    // exponent 3, so the header holds 128, 3 and 160 - 128 = 32.
    quint16 power = 1, exponent = 0;
    while (power * 2 <= tables.size()) {
        power *= 2;
        ++exponent;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, quint16(tables.size()));
    put16(out, quint16(power * 16));
    put16(out, exponent);
    put16(out, quint16(tables.size() * 16 - power * 16));
    // Table data starts right after the header and 16 bytes per directory record.
    quint32 offset = quint32(12 + 16 * tables.size());
    QByteArray body;
    qsizetype headAt = -1;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        put32(out, it.key());
        // The checksum covers the padded data, but the recorded length is the unpadded size.
        put32(out, checksum(it.value()));
        put32(out, offset);
        put32(out, quint32(it.value().size()));
        if (it.key() == headTag)
            headAt = qsizetype(offset);
        QByteArray data = it.value();
        // Each table is padded to four bytes, so the next offset stays a multiple of four.
        while (data.size() % 4)
            data.append('\0');
        body += data;
        offset += quint32(data.size());
    }
    out += body;
    if (headAt >= 0)
        set32(out, headAt + 8, 0xB1B0AFBA - checksum(out));

    QFile file(Target);
    // Succeeds only if the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

QString LatinSourceFont() {
    return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
}

QString FontSetEnvironment::Prepare(const QString& folder, const QStringList& SystemFiles,
                                    const QStringList& OwnFamilies) {
    Folder = folder;
    QDir dir(folder);
    for (const char* sub : {"fonts", "data", "cache", "home"})
        if (!dir.mkpath(QString::fromLatin1(sub)))
            return QStringLiteral("cannot make ") + dir.filePath(QString::fromLatin1(sub));
    for (const QString& file : SystemFiles) {
        if (!QFileInfo::exists(file))
            return QStringLiteral("missing font file ") + file + QStringLiteral(" (./dev.sh installs it)");
        // Each system font is linked, not copied, under its own file name in the fonts folder.
        if (!QFile::link(file, dir.filePath(QStringLiteral("fonts/") + QFileInfo(file).fileName())))
            return QStringLiteral("cannot link ") + file;
    }
    for (const QString& family : OwnFamilies) {
        QString fileName;
        for (QChar c : family)
            fileName += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar(u'_');
        const QString target = dir.filePath(QStringLiteral("fonts/") + fileName + QStringLiteral(".ttf"));
        if (!WriteRenamedFont(LatinSourceFont(), target, family))
            return QStringLiteral("cannot write the font ") + family + QStringLiteral(" from ") + LatinSourceFont();
    }
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write fonts.conf");
    // fontconfig searches the linked and generated fonts plus data/fonts, and keeps its cache
    // inside the folder.
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                              "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                              "<fontconfig>\n"
                              "  <dir>%1</dir>\n"
                              "  <dir>%2</dir>\n"
                              "  <cachedir>%3</cachedir>\n"
                              "</fontconfig>\n")
                   .arg(dir.filePath(QStringLiteral("fonts")), dir.filePath(QStringLiteral("data/fonts")),
                        dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
    return {};
}

QProcessEnvironment FontSetEnvironment::ChildEnvironment(const QString& Marker) const {
    const QDir dir(Folder);
    // Starts from the current process environment and overrides only the variables below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), dir.filePath(QStringLiteral("fonts.conf")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QV_TEST_OWN_DATA_HOME"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    // Removes every locale override, so the LANG set next decides the locale.
    for (const char* name : {"FC_LANG", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // The caller's marker variable is set to 1 in the child.
    env.insert(Marker, QStringLiteral("1"));
    return env;
}

} // namespace qv::test
