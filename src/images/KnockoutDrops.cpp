/*
 * Reads a drop's data into either a list of local files or one web address, preferring the URL
 * list over plain text. It also builds the URL data for dragging a saved result out.
 */
#include "images/KnockoutDrops.h"

#include <QMimeData>
#include <QUrl>

namespace qv {

namespace {

bool IsWebScheme(const QString& scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

} // namespace

KnockoutDrop ReadKnockoutDrop(const QMimeData* Data) {
    KnockoutDrop drop;
    // A null pointer gives the empty None drop.
    if (!Data)
        return drop;
    if (Data->hasUrls()) {
        QString address;
        for (const QUrl& url : Data->urls()) {
            if (url.isLocalFile() && !url.toLocalFile().isEmpty())
                drop.Files << url.toLocalFile();
            else if (address.isEmpty() && IsWebScheme(url.scheme()))
                address = url.toString(QUrl::FullyEncoded);
        }
        // Files win over an address in the same drop, and a URL list with neither gives no drop;
        // the plain text is then not read at all.
        if (!drop.Files.isEmpty()) {
            drop.What = KnockoutDrop::Kind::Files;
            return drop;
        }
        if (!address.isEmpty()) {
            drop.What = KnockoutDrop::Kind::Text;
            drop.Text = address;
        }
        return drop;
    }
    const QString text = Data->hasText() ? Data->text().trimmed() : QString();
    if (IsWebScheme(QUrl(text).scheme())) {
        drop.What = KnockoutDrop::Kind::Text;
        drop.Text = text;
    }
    return drop;
}

QMimeData* KnockoutResultDragData(const QString& ResultPath) {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(ResultPath)});
    return data;
}

} // namespace qv
