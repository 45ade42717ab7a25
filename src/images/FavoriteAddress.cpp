#include "images/Favorites.h"

#include <QRegularExpression>

namespace qv {

QUrl FavoriteWebAddress(const QString& stored) {
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    QString full = text;
    // A scheme is letters before ":" not followed by a port number; "host:8080/x" has none.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):(?!\\d+(/|$))"));
    const auto m = scheme.match(text);
    if (m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        if (name != u"http" && name != u"https")
            return {};
    } else {
        // Local paths ("/etc", "~/x", "./x", "\\server\x") are files, not web sites.
        if (text.startsWith(u'/') || text.startsWith(u'~') || text.startsWith(u'.') || text.startsWith(u'\\'))
            return {};
        full = QStringLiteral("http://") + text;
    }
    QUrl url(full, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString s = url.scheme().toLower();
    if (s != u"http" && s != u"https")
        return {};
    return url;
}

} // namespace qv
