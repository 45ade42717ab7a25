#pragma once
// The GIMP profile the tests' GIMPs start from. Making one takes GIMP some twenty seconds on
// a loaded machine (it queries every plug-in), so a GIMP that quit cleanly leaves a copy of
// its profile in the temporary folder for the next ones, of every test program of the run.
//
// GIMP runs what a profile holds (scripts/, plug-ins/) as the tester, and the temporary
// folder is one every account writes to (/tmp, or the tests' own, 01777). So a profile is
// kept only under a name made by mkdtemp (quorvilla-test-gimp-profile-<uid>-XXXXXX), and a
// kept one is taken only when it is the tester's own at every level: the folder and all it
// holds the tester's, folders and plain files only, none writable by another account; and
// each folder above it the tester's or root's and, when others may write to it, sticky, so
// that no other account can put another folder in its place. Whatever else lies there under
// such a name, whoever made it, is left alone: the GIMP then makes its profile anew.
#include <QString>

namespace qv::test {

// The kept profile, "" when none of the tester's own is there.
QString KeptGimpProfile();
// Keeps a copy of `profile` (the folder of a GIMP that quit cleanly) unless one is kept already.
void KeepGimpProfile(const QString& profile);
// Copies the profile folder `from` into `to` (made when missing) for the tester alone: its
// folders and plain files, no links. False when something could not be copied.
bool CopyGimpProfile(const QString& from, const QString& to);

} // namespace qv::test
