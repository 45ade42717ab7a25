#pragma once
// The user's settings database and the one the build lays out beside the program.
//
// The program reads and writes only the user's copy, in the program folder (the user's data
// folder); a build or an install replaces only the shipped database. At each start what a
// newer shipped database has and the user's copy has not had yet is brought in:
// - a table the copy lacks is made as shipped, with its indexes;
// - a column it lacks is added with the shipped definition (ALTER TABLE ADD COLUMN: a column
//   shipped later has no primary key or unique constraint, and a default when not null);
// - an index it lacks is made;
// - each shipped row is brought in once. Its key is remembered in table ShippedRow, so a
//   row the user changed keeps the user's values and a row the user deleted stays deleted;
//   a row whose key one of the user's rows already has is not added beside it.
// A shipped row's key: the table's primary key, unless that is a number the database gives
// (autoincrement); else its first unique constraint; else its first column.
//
// Nothing is read or written when the shipped database is the one brought in last (its
// SHA-256 is kept in table ShippedStamp). All of it is one transaction: a failure leaves the
// user's copy as it was, to be tried again at the next start.
//
// REQUIRES: a QCoreApplication (QtSql needs one).
#include <QString>

namespace qv {

struct ShippedSettingsResult {
    bool ok = false;
    // What went wrong, in the user's words; "" when ok.
    QString problem;
};

// Brings what the database at `shipped` has into the one at `user`, which is made (readable
// by its owner only) when missing.
ShippedSettingsResult BringInShippedSettings(const QString& shipped, const QString& user);

// The start: makes the program folder when missing and brings the shipped settings
// database (`shipped`, else the one beside the program) into the user's copy there.
ShippedSettingsResult PrepareUserDataFolder();
ShippedSettingsResult PrepareUserDataFolder(const QString& shipped);

} // namespace qv
