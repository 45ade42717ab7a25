/*
 * Converts between picture files and Base64 text through clsBASE64. PictureFileToBase64 loads and
 * encodes. Base64ToPictureFile checks the name, the folder and the text before it builds a path
 * and saves the decoded bytes.
 */
#include "common/B_Picture_Base64.h"

#include "common/B_ADODB.h"
#include "common/B_StrFunctions.h"
#include "common/Rnd.h"
#include "common/clsBASE64.h"
#include "common/clsFile.h"
#include "platform/core/ProgramFolder.h"

#include <QFileInfo>

namespace qv {

namespace {
// Strict: the alphabet, then nothing but "=" pads. Answers false on anything else.
bool decodePicture(const QString& Text, QByteArray& out) {
    qsizetype end = Text.size();
    // Trailing pads are cut first, so "QUJD==" is checked and decoded as "QUJD"; a blank, a line
    // break or an inner "=" makes it fail.
    while (end > 0 && Text[end - 1] == u'=')
        --end;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = Text[i].unicode();
        const bool alphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                              (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
        if (!alphabet)
            return false;
    }
    return clsBASE64().Decoding(out, Text.left(end));
}

QString drawName() {
    return GetTimeString() + QString::number(Rnd(), 'f', 7) + QString::number(Rnd(), 'f', 7);
}
} // namespace

QString PictureFileToBase64(const QString& Path) {
    clsBASE64 b64;
    std::optional<QByteArray> bytes;
    QString text;
    if (!b64.Load(Path, bytes) || !b64.Encoding(bytes, text))
        return {};
    return text;
}

QString Base64ToPictureFile(const QString& Text, QString& Folder, const QString& Name) {
    if (Folder.isEmpty())
        Folder = platform::ProgramFolder();
    QString folder = platform::NativePath(Folder);
    // A root of "/" keeps its separator.
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    // The name is checked before any folder is made, so a refused name leaves no new folder
    // behind.
    if (!Name.isEmpty() && !platform::IsSafePathPart(Name))
        return {};
    clsFile files;
    if (!files.IsFolderExists(folder) && !files.CreatAFolder(folder))
        return {};
    // An existing path that is a file rather than a folder is refused here.
    if (!QFileInfo(folder).isDir())
        return {};
    QByteArray bytes;
    // Decoding happens before the path is chosen, so text that does not decode writes nothing.
    if (!decodePicture(Text, bytes))
        return {};
    QString path;
    if (!Name.isEmpty()) {
        path = folder + u'/' + Name + QStringLiteral("Base64.jpg");
    } else {
        // Two pictures in one second must not share a file.
        do
            path = folder + u'/' + drawName() + QStringLiteral("Base64.jpg");
        while (QFileInfo::exists(path));
    }
    return SaveBytesToFile(bytes, path) ? path : QString();
}

} // namespace qv
