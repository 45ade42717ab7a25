#include "automation/office/libreoffice/OfficePaths.h"

#include "automation/office/libreoffice/LoCommon.h"

#include <osl/file.hxx>
#include <osl/process.h>
#include <osl/thread.h>
#include <rtl/bootstrap.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv::office {

using lo::toOU;
using lo::toQ;
using rtl::OUString;

namespace {

// A path as the office reads it: its bytes (as the program's own file calls pass them) in
// the office's text encoding, which follows the same locale.
OUString officeText(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return OUString(bytes.constData(), sal_Int32(bytes.size()), osl_getThreadTextEncoding());
}

QString fromOfficeText(const OUString& path) {
    return QFile::decodeName(rtl::OUStringToOString(path, osl_getThreadTextEncoding()).getStr());
}

// The office's URL of the path, its links kept; "" when it cannot be made.
OUString fileUrl(const QString& path) {
    OUString url;
    if (path.isEmpty() ||
        osl::FileBase::getFileURLFromSystemPath(officeText(QDir::cleanPath(QFileInfo(path).absoluteFilePath())), url) !=
            osl::FileBase::E_None)
        return {};
    return url;
}

// As the office reads its user installation (a URL, or a path made one): made absolute
// against the working folder, each link on the way resolved as far as the folders exist
// (osl's getAbsoluteFileURL; its launcher, oosplash, names the single instance after this),
// and an existing folder's URL taken from its status, without a final slash.
QString installationUrl(const OUString& given) {
    OUString url = given;
    OUString path;
    if (osl::FileBase::getSystemPathFromFileURL(given, path) != osl::FileBase::E_None &&
        osl::FileBase::getFileURLFromSystemPath(given, url) != osl::FileBase::E_None)
        return {};
    OUString workingFolder;
    OUString absolute;
    if (osl_getProcessWorkingDir(&workingFolder.pData) != osl_Process_E_None ||
        osl::FileBase::getAbsoluteFileURL(workingFolder, url, absolute) != osl::FileBase::E_None)
        return {};
    osl::DirectoryItem item;
    osl::FileStatus status(osl_FileStatus_Mask_FileURL);
    if (osl::DirectoryItem::get(absolute, item) == osl::FileBase::E_None &&
        item.getFileStatus(status) == osl::FileBase::E_None && !status.getFileURL().isEmpty()) {
        absolute = status.getFileURL();
        if (absolute.endsWith("/"))
            absolute = absolute.copy(0, absolute.getLength() - 1);
    }
    return toQ(absolute);
}

} // namespace

QString OfficeFileUrl(const QString& path) { return toQ(fileUrl(path)); }

QString OfficeLocalPath(const QString& url) {
    OUString path;
    if (osl::FileBase::getSystemPathFromFileURL(toOU(url), path) != osl::FileBase::E_None || !path.startsWith("/"))
        return {};
    return QDir::cleanPath(fromOfficeText(path));
}

QString OfficeProfileUrl(const QString& installation) {
    if (installation.startsWith(QStringLiteral("file:")))
        return installationUrl(toOU(installation));
    const OUString url = fileUrl(installation);
    return url.isEmpty() ? QString() : installationUrl(url);
}

QString UsersOfficeProfileUrl() {
    // Read as the office reads it, its macros expanded by the same runtime in the same
    // environment.
    rtl::Bootstrap bootstrap(toOU(QStringLiteral("file://%1/bootstraprc").arg(QLatin1String(kOfficeProgramFolder))));
    OUString installation;
    if (!bootstrap.getFrom(OUString("UserInstallation"), installation)) {
        installation = OUString("$SYSUSERCONFIG/libreoffice/4");
        bootstrap.expandMacrosFrom(installation);
    }
    return installationUrl(installation);
}

} // namespace qv::office
