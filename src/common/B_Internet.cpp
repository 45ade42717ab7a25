/*
 * Fetches files over HTTP into work folders. Each download builds a request from the shared
 * InternetDownloadLimits and sends it through HttpSend or an HttpTransfer. On a successful answer,
 * writeUnique stores the body. The folder is made and the name's time part taken before the
 * request goes out. DownloadPicture and DownloadOCRExcelFile wait through downloadInto, while
 * StartPictureDownload runs the same steps around an asynchronous transfer.
 */
#include "common/B_Internet.h"

#include "common/B_FileFunctions.h"
#include "common/B_StrFunctions.h"
#include "common/clsFile.h"
#include "platform/Http.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

namespace qv {

namespace {

bool isWebAddress(const QString& url) {
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Writes `bytes` into a free name folder/base.ext (base_2.ext, ... when taken). "" on
// failure, nothing left behind.
QString writeUnique(const QString& folder, const QString& base, const QString& ext, const QByteArray& bytes) {
    const QString path = ReserveFreeFileName(folder, base, ext);
    if (path.isEmpty())
        return {};
    QFile file(path);
    // A short write or a failed flush counts as failure, and the partly written file is removed.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (written)
        return path;
    file.remove();
    return {};
}

// The work folder, made when missing; "" when it cannot be made.
QString workFolderMade(const QString& workFolder) {
    const QString folder = platform::WorkFolderPath(workFolder);
    clsFile files;
    if (!files.IsFolderExists(folder) && !files.CreatAFolder(folder))
        return {};
    return folder;
}

// The limits are read each time a request is built, so a change to InternetDownloadLimits holds
// for later downloads only.
platform::HttpRequest downloadRequest(const QString& url) {
    platform::HttpRequest request;
    request.url = QUrl(url);
    request.connectTimeoutMs = InternetDownloadLimits.connectTimeoutMs;
    request.totalTimeoutMs = InternetDownloadLimits.totalTimeoutMs;
    request.maxBytes = InternetDownloadLimits.maxBytes;
    return request;
}

QString downloadInto(const QString& url, const QString& workFolder, const QString& ext) {
    const QString folder = workFolderMade(workFolder);
    if (folder.isEmpty())
        return {};
    const QString base = GetTimeString();
    const platform::HttpResponse response = platform::HttpSend(downloadRequest(url));
    if (!response.ok())
        return {};
    return writeUnique(folder, base, ext, response.body);
}

bool isPictureAddress(const QString& url) { return isWebAddress(url) && !GetPictureExtName(url).isEmpty(); }

} // namespace

QString GetPictureExtName(const QString& FileName) {
    static const QStringList kPictureExtensions = {
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("emf"),
        QStringLiteral("tif"), QStringLiteral("png"),  QStringLiteral("gif"),
    };
    // With no "." lastIndexOf gives -1, so the whole text is tested. The extension comes back in
    // its own case, such as "JPG".
    const QString ext = FileName.mid(FileName.lastIndexOf(QLatin1Char('.')) + 1);
    return kPictureExtensions.contains(ext, Qt::CaseInsensitive) ? ext : QString();
}

QString DownloadPicture(const QString& URL) {
    if (!isPictureAddress(URL))
        return {};
    return downloadInto(URL, QString::fromUtf16(platform::WorkFolder::KnockOut), GetPictureExtName(URL));
}

platform::HttpTransfer* StartPictureDownload(const QString& URL, QObject* Parent,
                                             std::function<void(const QString& Path)> Done,
                                             platform::HttpTransfer::Progress OnProgress) {
    if (!isPictureAddress(URL))
        return nullptr;
    const QString folder = workFolderMade(QString::fromUtf16(platform::WorkFolder::KnockOut));
    if (folder.isEmpty())
        return nullptr;
    const QString base = GetTimeString();
    const QString ext = GetPictureExtName(URL);
    auto* transfer = new platform::HttpTransfer(downloadRequest(URL), Parent);
    transfer->Start(
        [folder, base, ext, Done = std::move(Done)](const platform::HttpResponse& response) {
            Done(response.ok() ? writeUnique(folder, base, ext, response.body) : QString());
        },
        std::move(OnProgress));
    return transfer;
}

QString DownloadOCRExcelFile(const QString& URL) {
    if (!isWebAddress(URL))
        return {};
    return downloadInto(URL, QString::fromUtf16(platform::WorkFolder::OCR), QStringLiteral("xls"));
}

} // namespace qv
