#pragma once
// A dropped picture address fetched while its window stays usable: a non-modal progress
// dialog ("下载图片", with "取消") shows that the download runs and lets the user stop it.
#include <QString>
#include <functional>

class QWidget;

namespace qv {

// Starts the download of Address (the rules and limits of DownloadPicture) under a
// progress dialog that is a child of Parent, named "DownloadProgress". Done runs once,
// later, with the full path, or "" when the download failed or was cancelled. Deleting
// Parent ends the download, and Done is not called then. Answers false, with no dialog and
// Done never called, when the address is refused at once.
bool DownloadPictureWithProgress(QWidget* Parent, const QString& Address,
                                 std::function<void(const QString& Path)> Done);

} // namespace qv
