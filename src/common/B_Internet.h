#pragma once
// Picture extensions and picture downloads into the cut-out work folder.
#include <QString>

namespace qv {

// The text after the last "." (the whole text when there is none), as written, when
// it is "jpg", "jpeg", "bmp", "emf", "tif", "png" or "gif" in any case; else "".
QString GetPictureExtName(const QString& FileName);

} // namespace qv
