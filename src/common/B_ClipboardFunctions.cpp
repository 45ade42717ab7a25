/*
 * Works with the system clipboard through Qt. It saves a copied image as JPEG, lists copied local
 * files, gets and sets text, and labels the kind of content. It can also put the host's selection
 * on the clipboard. The readers share a helper that answers null when the process has no GUI
 * application, and they treat a missing clipboard like an empty one.
 */
#include "common/B_ClipboardFunctions.h"

#include "automation/draw/window/ClipboardTransfer.h"
#include "host/A_CheckAppRun.h"

#include "common/A_GDIPlus.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace qv {

namespace {
QClipboard* clipboard() {
    // QGuiApplication::clipboard needs a GUI application, so a core-only process gets null here
    // instead.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

void appendLocalFile(QStringList& names, const QUrl& url) {
    // Only local file URLs with a non-empty path are listed; remote URLs are skipped.
    if (url.isLocalFile() && !url.toLocalFile().isEmpty())
        names.append(url.toLocalFile());
}
} // namespace

int SaveClipboardImageAsJPG(const QString& Path, quint8 Quality) {
    QClipboard* board = clipboard();
    if (!board)
        return ClipboardBusy;
    const QMimeData* data = board->mimeData();
    if (!data || !data->hasImage())
        return ClipboardNoImage;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull())
        return ClipboardImageNotWritten;
    // Once an image was found, any failure to encode or write it is reported as
    // ClipboardImageNotWritten.
    return SaveBitmapAsJPG(picture, Path, Quality) == PictureOk ? ClipboardImageSaved : ClipboardImageNotWritten;
}

bool SaveClipboardImage(const QString& Path) {
    return SaveClipboardImageAsJPG(Path, 80) == ClipboardImageSaved;
}

QString GetClipboardFileList() {
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data)
        return {};
    QStringList names;
    for (const QUrl& url : data->urls())
        appendLocalFile(names, url);
    static const QString kGnomeFiles = QStringLiteral("x-special/gnome-copied-files");
    // The copied-files format is read only when the standard URL list gave no local files.
    if (names.isEmpty() && data->hasFormat(kGnomeFiles)) {
        // First line "copy" or "cut", then one address a line.
        const QList<QByteArray> lines = data->data(kGnomeFiles).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            appendLocalFile(names, QUrl::fromEncoded(lines[i].trimmed(), QUrl::StrictMode));
    }
    // Names are joined by NUL characters; no files gives "".
    return names.join(QChar(0));
}

QString GetClipboardUnicodeText() {
    QClipboard* board = clipboard();
    return board ? board->text() : QString();
}

bool SetClipboardUnicodeText(const QString& Text) {
    QClipboard* board = clipboard();
    // Empty text is refused and leaves the clipboard as it was.
    if (Text.isEmpty() || !board)
        return false;
    board->setText(Text);
    return true;
}

QString GetClipboardContentKind() {
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    // Text adds 1, an image adds 6 and rich text adds 8. Text alone gives 1, an image alone 6,
    // both 7, and rich text 8, or 9 with plain text. An image with rich text sums to 14 or 15 and
    // falls to the default label.
    int sum = 0;
    if (data) {
        if (data->hasText())
            sum += 1;
        if (data->hasImage())
            sum += 2 + 4;
        if (data->hasFormat(QStringLiteral("text/rtf")) || data->hasFormat(QStringLiteral("application/rtf")) ||
            data->hasFormat(QStringLiteral("text/richtext")))
            sum += 8;
    }
    switch (sum) {
    case 1:
        return QStringLiteral("文本");
    case 2:
        return QStringLiteral("位图");
    case 3:
    case 5:
    case 7:
        return QStringLiteral("文本位图");
    case 4:
    case 6:
        return QStringLiteral("DIB");
    case 8:
    case 9:
        return QStringLiteral("RFT文本");
    default:
        return QStringLiteral("没有内容");
    }
}

} // namespace qv

namespace qv {

void CopySelectionAsAIToClipboard() {
    // This reads the clipboard directly, without the helper above, and returns when the active
    // document is null or no longer alive.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || CDRActiveDoc.IsNull() || !CDRActiveDoc.IsAlive())
        return;
    try {
        if (CDRActiveDoc.SelectionRange().Count() == 0)
            return;
        clipboard->setMimeData(draw::SelectionMimeData(CDRActiveDoc));
    } catch (const std::exception&) {
        // As the operation always did: a failed export leaves the clipboard alone.
    }
}

} // namespace qv
