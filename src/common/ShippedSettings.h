#pragma once
// The user's settings database and the one the build lays out beside the program.
//
// The program reads and writes only the user's copy, in the program folder (the user's data
// folder); a build or an install replaces only the shipped database.
//
// The first start takes the shipped database whole: its bytes go to a temporary file in the
// program folder (its owner's only), every row in it is remembered as brought in, and the
// file takes the copy's name in one rename that never replaces a file. So the copy appears
// only whole; of two starts at once, the slower one finds the other's copy and uses it, and
// no start removes a file another one made.
//
// A copy that is an empty file (0 bytes: a full disk, a copy cut short) is set aside under
// a name of its own, never filled or removed, and a new copy is made as at the first start:
// the start says so. Temporary files of starts killed during their first copy are removed
// by the next start; a file a start beside it still writes is not.
//
// At each later start what a newer shipped database has and the user's copy has not had
// yet is brought in:
// - a table the copy lacks is made as shipped, with its indexes;
// - a column it lacks is added with the shipped definition (ALTER TABLE ADD COLUMN: a column
//   shipped later has no primary key or unique constraint, and a default when not null);
// - an index it lacks is made;
// - each shipped row is brought in once. Its key (common/ShippedTables.h) is remembered in
//   table ShippedRow, so a row the user changed keeps the user's values, a row the user
//   deleted stays deleted, and a shipped row whose key one of the user's rows already has is
//   not added beside it. A shipped row corrected later (the same key, other values) does not
//   reach a copy that had it; in a table without a key the corrected row is another row and
//   comes in beside the old one.
// Nothing is written when the shipped database is the one brought in last (its SHA-256 is
// kept in table ShippedStamp). It is one transaction, which holds the copy's write lock from
// its start: a failure leaves the user's copy as it was, to be tried again at the next start.
//
// REQUIRES: a QCoreApplication (QtSql needs one).
#include <QString>

namespace qv {

struct ShippedSettingsResult {
    // What the program has of the user's settings after the start.
    enum State {
        // The user's copy, writable, with what the shipped database has.
        Ready,
        // A new copy of the shipped database, writable, in place of the user's copy, which
        // was an empty file (its hot keys, plans and favourites gone before the start): that
        // file is kept under another name (said in `problem`).
        Renewed,
        // The user's copy, writable, without what a later shipped database adds: refused
        // by the copy, or the shipped database missing or unreadable.
        NotUpdated,
        // The user's copy can be read, not written: what the user changes is not kept.
        ReadOnly,
        // No copy the program can read: it runs without settings.
        NoCopy,
    };
    State state = NoCopy;
    // What went wrong, in the user's words (Chinese); "" when Ready.
    QString problem;

    bool ok() const { return state == Ready; }
};

// Brings what the database at `shipped` has into the one at `user`, which is made whole
// (readable by its owner only) when missing.
ShippedSettingsResult BringInShippedSettings(const QString& shipped, const QString& user);

// The start: makes the program folder when missing (its owner's only, platform::
// MakeProgramFolder) and brings the shipped settings database (`shipped`, else the one
// beside the program) into the user's copy there.
ShippedSettingsResult PrepareUserDataFolder();
ShippedSettingsResult PrepareUserDataFolder(const QString& shipped);

} // namespace qv
