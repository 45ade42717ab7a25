#pragma once
// Office document themes: the colour scheme of a theme part, as Word's
// DocumentTheme.ThemeColorScheme gives it. LibreOffice has no API for it, so both backends
// read the theme part of the .docx file itself.
#include <QString>
#include <array>
#include <optional>

namespace qv::office {

// Scheme colours in the scheme's order (dark 1, light 1, dark 2, light 2, accents 1…6,
// hyperlink, followed hyperlink) as window colours: red in the low byte.
using ThemeColours = std::array<quint32, 12>;

// The colour scheme of the default Office theme (Office 2013 and later), which a new
// document has.
ThemeColours DefaultOfficeTheme();

// The colour scheme of the theme that a .docx file's main document refers to; nullopt
// when the file is not a .docx or has no readable theme.
std::optional<ThemeColours> ReadDocxThemeColours(const QString& path);

// Reads the colour scheme from a theme part's XML; nullopt when a scheme colour is missing.
std::optional<ThemeColours> ParseThemeColours(const QByteArray& themeXml);

} // namespace qv::office
