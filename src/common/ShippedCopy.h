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

// Why the settings database at `path` could not be written, in the user's words: neither
// the file nor its folder (where SQLite writes its journal) may refuse a write. "" when both
// take one. Writes nothing that stays.
QString WriteProblem(const QString& path);

// A system error number of a failed file step, in the user's words.
QString FileStepCause(int error);

} // namespace qv::shipped
