#pragma once
// One exchange with a web service of the OCR window (translation, dictionary, pinyin
// service and page) at the address of its Config row. The paths, fields and bodies are
// the caller's; only the host is a setting, so that tests point it at a loopback server.
#include "platform/Http.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qv {

// Waiting limits of these requests (tests shorten them).
inline int TextWebConnectTimeoutMs = 15000;
inline int TextWebTotalTimeoutMs = 30000;

// Why the last request of a client got no usable answer (none, or an HTTP status other
// than 2xx): "" when it was answered (or when nothing was sent). The window shows it when a translation came back empty.
inline QString TextWebFailure;

// A value percent-encoded whole from its UTF-8 bytes: "&", "=", "+", "#" and blanks
// included, so that outside text can never cut a request or set another field.
QString FormValue(const QString& value);

// The credential rows the last client found empty, in the order it reads them; empty
// when it found them all set. Set by ReadCredentialRows; the window names them to the
// user, since a route without its credentials sends nothing and answers "".
inline QStringList TextWebMissingRows;

// The Config rows' values; false when any of them is empty (a route without its
// credentials sends nothing). Sets TextWebMissingRows.
bool ReadCredentialRows(const QStringList& rows, QStringList& values);

// Sends to the host of Config row `hostRow` + `pathAndQuery`. "Content-Type" is the form
// type for a POST. Sets TextWebFailure. Never throws.
platform::HttpResponse SendToTextService(const QString& hostRow, const QByteArray& method,
                                         const QString& pathAndQuery, const QByteArray& body,
                                         bool followRedirects = true);

} // namespace qv
