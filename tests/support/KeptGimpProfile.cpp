/*
 * Looks in the canonical temporary folder for a kept profile: each folder above it is checked
 * first, then candidates whose names start with the tester's prefix are tried in name order, and
 * the first that passes the ownership walk and holds a plain pluginrc is taken. Keeping copies the
 * profile into a QTemporaryDir staging folder and renames it to the prefix plus the staging
 * folder's random suffix, so a reader sees either a whole folder or none. Copies keep only folders
 * and plain files, with owner-only permissions.
 */
#include "support/KeptGimpProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qv::test {

namespace {

// The effective uid keeps accounts apart in the shared folder, e.g. uid 1000 gives
// "quorvilla-test-gimp-profile-1000-".
QString keptPrefix() { return u"quorvilla-test-gimp-profile-%1-"_s.arg(::geteuid()); }

bool statOf(const QString& path, struct stat& st) {
    // lstat, not stat: a symbolic link is seen as a link, so every S_ISDIR or S_ISREG test that
    // follows refuses it.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool testersAlone(const struct stat& st) {
    // Only the group and other write bits count; the owner's own bits do not matter.
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder and everything in it: a link, or a file another account may write, could bring
// in what GIMP would run.
bool testersThroughout(const QString& folder, int depth) {
    struct stat st {};
    // depth bounds the walk to 33 levels (0 through 32); a deeper tree is refused rather than
    // walked.
    if (depth > 32 || !statOf(folder, st) || !S_ISDIR(st.st_mode) || !testersAlone(st))
        return false;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString path = folder + u'/' + name;
        struct stat entry {};
        // An entry that vanishes between the listing and the lstat fails the whole check.
        if (!statOf(path, entry))
            return false;
        // Anything but a folder or a plain file (link, socket, pipe, device) makes fine false.
        const bool fine = S_ISDIR(entry.st_mode) ? testersThroughout(path, depth + 1)
                                                 : S_ISREG(entry.st_mode) && testersAlone(entry);
        if (!fine)
            return false;
    }
    return true;
}

// Whether no other account can rename what `folder` holds away and put something else under
// its name, here or in any folder above.
bool heldAtEveryLevelAbove(QString folder) {
    for (;;) {
        struct stat st {};
        if (!statOf(folder, st) || !S_ISDIR(st.st_mode))
            return false;
        // Root may own a folder above, such as /tmp, but no third account may.
        if (st.st_uid != 0 && st.st_uid != ::geteuid())
            return false;
        // A folder others may write to passes only when sticky, since then only an entry's owner,
        // the folder's owner or root may rename or remove it.
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
            return false;
        if (folder == u"/"_s)
            return true;
        // path() drops the last part: "/tmp/x" gives "/tmp", and "/tmp" gives "/", which ends the
        // loop.
        folder = QFileInfo(folder).path();
    }
}

// Links are resolved so the walk up checks real folders; empty when the temporary folder does not
// exist.
QString temporaryFolder() { return QFileInfo(QDir::tempPath()).canonicalFilePath(); }

} // namespace

QString KeptGimpProfile() {
    const QString temp = temporaryFolder();
    if (temp.isEmpty() || !heldAtEveryLevelAbove(temp))
        return {};
    const QDir::Filters folders = QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot;
    // A candidate failing the checks is skipped, never removed.
    for (const QString& name : QDir(temp).entryList({keptPrefix() + u'*'}, folders, QDir::Name)) {
        const QString path = temp + u'/' + name;
        // pluginrc cannot be a link here: testersThroughout has already refused any.
        if (testersThroughout(path, 0) && QFileInfo(path + u"/pluginrc"_s).isFile())
            return path;
    }
    return {};
}

void KeepGimpProfile(const QString& profile) {
    // Two GIMPs quitting together may still both copy, each ending under its own suffix.
    if (!KeptGimpProfile().isEmpty())
        return;
    const QString temp = temporaryFolder();
    if (temp.isEmpty())
        return;
    // Copied under a name of its own first: a GIMP starting meanwhile finds a whole profile or none.
    QTemporaryDir staging(temp + u"/quorvilla-test-gimp-staging-%1-XXXXXX"_s.arg(::geteuid()));
    // A failed or partial copy is discarded, because staging removes its folder when it goes out
    // of scope.
    if (!staging.isValid() || !CopyGimpProfile(profile, staging.path()))
        return;
    // The last six characters are the template's random XXXXXX, so staging "…-staging-1000-a1B2c3"
    // becomes "…-profile-1000-a1B2c3".
    const QString kept = temp + u'/' + keptPrefix() + staging.path().right(6);
    // A name taken meanwhile, by whoever, stays as it is.
    if (::rename(QFile::encodeName(staging.path()).constData(), QFile::encodeName(kept).constData()) == 0)
        staging.setAutoRemove(false);
}

bool CopyGimpProfile(const QString& from, const QString& to) {
    const QByteArray target = QFile::encodeName(to);
    struct stat made {};
    // EEXIST is accepted so that a folder made beforehand, like the staging one, can be filled;
    // the lstat below then refuses a link or file by that name.
    if (::mkdir(target.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (!statOf(to, made) || !S_ISDIR(made.st_mode))
        return false;
    // Entries that are neither folders nor plain files are skipped without making this false; a
    // failure does not stop the copy of the rest.
    bool whole = true;
    for (const QString& name :
         QDir(from).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString source = from + u'/' + name, copy = to + u'/' + name;
        struct stat st {};
        if (!statOf(source, st)) {
            whole = false;
        } else if (S_ISDIR(st.st_mode)) {
            // The recursive call comes first in the && so that an earlier failure does not skip
            // copying this folder.
            whole = CopyGimpProfile(source, copy) && whole;
        } else if (S_ISREG(st.st_mode)) {
            QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
            // Execute survives only from the source owner's bit, so plug-ins stay runnable.
            if (st.st_mode & S_IXUSR)
                mode |= QFileDevice::ExeOwner;
            whole = QFile::copy(source, copy) && QFile::setPermissions(copy, mode) && whole;
        }
    }
    return whole;
}

} // namespace qv::test
