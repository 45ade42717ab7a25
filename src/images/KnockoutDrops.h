#pragma once
// What the cut-out editor takes from a drop on its preview or its file list, and the
// data it offers when its saved result is dragged out.
//
// A drop is either files or one picture address:
// - "file:" addresses are dropped files, in the order given;
// - an "http:" or "https:" address (a browser drags a picture as an address list and as
//   text) is dropped text, downloaded by the editor; of several, the first counts;
// - plain text counts only when it is such an address;
// - anything else is no drop at all.
#include <QString>
#include <QStringList>

class QMimeData;

namespace qv {

struct KnockoutDrop {
    enum class Kind { None, Files, Text };
    Kind What = Kind::None;
    QStringList Files;
    QString Text;
};

KnockoutDrop ReadKnockoutDrop(const QMimeData* Data);

// The saved result as a dragged file: the local file's address, for the copy action.
// The caller owns the data (a drag takes it over).
QMimeData* KnockoutResultDragData(const QString& ResultPath);

} // namespace qv
