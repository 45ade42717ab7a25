#include "images/PictureDownloadDialog.h"

#include "common/B_Internet.h"

#include <QProgressDialog>
#include <algorithm>

namespace qv {

bool DownloadPictureWithProgress(QWidget* Parent, const QString& Address,
                                 std::function<void(const QString& Path)> Done) {
    // The download may take up to its time limit: the window goes on meanwhile. The
    // dialog owns the transfer, so closing the window deletes both.
    auto* dialog = new QProgressDialog(Parent);
    dialog->setObjectName(QStringLiteral("DownloadProgress"));
    dialog->setWindowTitle(QStringLiteral("下载图片"));
    dialog->setLabelText(QStringLiteral("正在下载图片，请稍候……\n") + Address);
    dialog->setCancelButtonText(QStringLiteral("取消"));
    dialog->setRange(0, 0); // a busy bar until the size is known
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    platform::HttpTransfer* transfer = StartPictureDownload(
        Address, dialog,
        [dialog, Done = std::move(Done)](const QString& path) {
            dialog->hide();
            dialog->deleteLater();
            Done(path);
        },
        [dialog](qint64 received, qint64 total) {
            if (total <= 0)
                return;
            dialog->setRange(0, 100);
            dialog->setValue(int(std::min<qint64>(received * 100 / total, 100)));
        });
    if (!transfer) {
        delete dialog;
        return false;
    }
    QObject::connect(dialog, &QProgressDialog::canceled, transfer, &platform::HttpTransfer::Cancel);
    dialog->show();
    return true;
}

} // namespace qv
