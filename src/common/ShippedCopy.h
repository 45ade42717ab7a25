#pragma once
// The user's first copy of the shipped settings database, taken whole, and the test of
// whether a copy can still be written. Used by ShippedSettings.
//
// REQUIRES: a QCoreApplication (QtSql needs one).
#include <QByteArray>
#include <QString>

namespace qv::shipped {

struct WholeCopy {
    enum Outcome {
        // This start made the copy.
        Made,
        // Another start made it meanwhile; this one's temporary file is gone.
        FoundOne,
        // No copy could be written in the copy's folder (`cause` says why).
        CannotWrite,
        // The shipped bytes are no whole database (`cause` says what was found).
        ShippedDamaged,
    };
    Outcome outcome = CannotWrite;
    QString cause;
};

// Writes `bytes` (the shipped database, whose SHA-256 is `stamp`) to a new temporary file
// beside `user`, readable by its owner only; remembers every row in it as brought in and
// `stamp` as the shipped database it came from; then gives it the name `user` in one
// rename that never replaces a file. The temporary file is gone in every case.
WholeCopy MakeWholeCopy(const QByteArray& bytes, const QString& stamp, const QString& user);

// The user's copy when the file is empty (0 bytes: a full disk, a copy cut short). SQLite
// would take it for an empty database, and the start would fill it with the shipped
// settings as if the user had never had any.
struct EmptyCopy {
    enum Outcome {
        // No empty file has the copy's name (a copy, none, or another start set it aside).
        NotEmpty,
        // It has another name now (`aside`), its journal beside it.
        SetAside,
        // It could not be given one (`cause` says why): it is where it was.
        Stays,
    };
    Outcome outcome = NotEmpty;
    QString aside;
    QString cause;
};

// Whether the file at `user` is an empty file.
bool IsEmptyFile(const QString& user);

// Gives an empty copy at `user`, and a journal SQLite left beside it, a name of their own
// in the same folder, "<name>.empty-<date>-<time>": kept for the user, never removed. Of
// two starts at once only one does so; the other then finds the name free or the new copy.
EmptyCopy SetAsideEmptyCopy(const QString& user);

// Why the settings database at `path` could not be written, in the user's words: neither
// the file nor its folder (where SQLite writes its journal) may refuse a write. "" when both
// take one. Writes nothing that stays.
QString WriteProblem(const QString& path);

// A system error number of a failed file step, in the user's words.
QString FileStepCause(int error);

} // namespace qv::shipped
