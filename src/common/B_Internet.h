#pragma once
// Picture extensions and downloads into the work folders.
#include "platform/Http.h"

#include <QString>
#include <QtGlobal>
#include <functional>

namespace qv {

// The text after the last "." (the whole text when there is none), as written, when
// it is "jpg", "jpeg", "bmp", "emf", "tif", "png" or "gif" in any case; else "".
QString GetPictureExtName(const QString& FileName);

// Time-outs and size cap of a download. The total time-out bounds a whole download;
// a larger answer is refused whole.
struct DownloadLimits {
    int connectTimeoutMs = 10000;
    int totalTimeoutMs = 60000;
    qint64 maxBytes = 64 * 1024 * 1024;
};
inline DownloadLimits InternetDownloadLimits;

// Downloads a picture address into the KnockOut work folder (made when missing) as
// GetTimeString, ".", and the address's extension; when that name is taken (two
// downloads in one second) "_2", "_3", ... go before the extension, so no earlier
// picture is replaced. Only addresses beginning with "http://" or "https://" (any case)
// whose text after the last "." is a picture extension are fetched, so an address with
// a query after its extension is refused. Answers the full path, or "" when the address
// is refused, the answer is not a success (2xx), is too large or too late, or the file
// cannot be written; nothing is left behind then. Shows no message.
QString DownloadPicture(const QString& URL);

// DownloadPicture without the wait, for a window that stays usable meanwhile: the same
// addresses, limits, file names and rules. Answers the running transfer (a child of
// Parent; Cancel or delete it to stop), or nullptr when the address is refused or the
// folder cannot be made (Done is then not called). Done runs once, later, with the full
// path, or "" when the download failed or was cancelled (nothing left behind then).
platform::HttpTransfer* StartPictureDownload(const QString& URL, QObject* Parent,
                                             std::function<void(const QString& Path)> Done,
                                             platform::HttpTransfer::Progress OnProgress = {});

// Downloads an address into the OCR work folder as GetTimeString and ".xls", by the
// same rules (any http or https address).
QString DownloadOCRExcelFile(const QString& URL);

} // namespace qv
