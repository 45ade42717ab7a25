#pragma once
// Font files and a font set of the tests' own.
//
// fontconfig reads its configuration once per process, so the tests that need a known
// font set run in a child process of the test program: FontSetEnvironment prepares the
// folder (fonts, configuration, user data folder) and the child's environment.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qv::test {

// Writes a copy of the TrueType font at Source whose name table holds only Family
// (family, full and typographic family names), "Regular" and a PostScript name made of
// Family's letters and digits. False when Source is no TrueType font or Target cannot be
// written.
bool WriteRenamedFont(const QString& Source, const QString& Target, const QString& Family);

// The Latin face the renamed fonts are made from.
QString LatinSourceFont();

struct FontSetEnvironment {
    // Fills Folder: "fonts" with links to the installed files (SystemFiles) and renamed
    // copies of the Latin face (one a family of OwnFamilies), "fonts.conf" that lists
    // only "fonts" and the user's font folder "data/fonts" by its path (fontconfig's
    // "xdg" prefix would add the system's data folders too), "data" (XDG_DATA_HOME) and
    // "cache".
    // Answers "" or what is missing.
    QString Prepare(const QString& Folder, const QStringList& SystemFiles, const QStringList& OwnFamilies);
    // The environment the child starts with: the configuration, the data folder, no
    // language of its own for fontconfig (the program chooses), and Marker set.
    QProcessEnvironment ChildEnvironment(const QString& Marker) const;

    QString Folder;
};

} // namespace qv::test
