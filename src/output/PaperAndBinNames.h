#pragma once
// Paper and bin names of the print manager, and how the DEVMODE codes behind them meet the
// spooler's media and media-source keywords.
//
// Names: 8 "A3", 9 "A4", 11 "A5", 12 "B4", 13 "B5", 70 "A6", 88 "B6", 146 "正度16开",
// 147 "正度8开", 148 "大度16开", 149 "大度8开", 256 "自定义", any other "#" + code; bins
// 1 "上纸盒" … 15 "--", 256 "自加纸盒", above 256 "自加纸盒" + code, any other "".
//
// Codes and keywords (docs/printing.md): the ISO and JIS sizes by their PWG names, the
// four Chinese sizes by their size, a size named "custom_…" as 256, other media the
// Windows code where there is one, else a code of our own from 1000 up fixed by the
// media's name; bins top 1, bottom 2, middle 3, manual 4, envelope 5, auto 7, tractor 8,
// large-capacity 11, main 14, tray-N 256 + N, others our own codes above 1000.
#include "platform/Spooler.h"

#include <QString>
#include <vector>

namespace qv {

QString GetPaperSizeName(int code);
// The code of a paper name; any other text: the number left after every "#" is removed.
// Throws std::invalid_argument when that is no number.
int GetPaperSizeCode(const QString& name);
QString GetPaperSourceName(int code);
// The code of a bin name; any other text: the number left after every "自加纸盒" is
// removed. Throws std::invalid_argument when that is no number.
int GetPaperSourceCode(const QString& name);

inline constexpr int CustomPaperCode = 256;

// The paper code of a media (PWG name, size in hundredths of a millimetre).
int PaperCodeOfMedia(const QString& pwgName, int width, int length);
// The code of a media keyword as stored in options (any form LookUpMedia reads); 0 when
// it names no size.
int PaperCodeOfKeyword(const QString& keyword);
// The media keyword to store for `code`: the printer's own media of that code first
// (`media` in the printer's order), else the standard name; a custom size of `widthTenths`
// x `lengthTenths` (tenths of a millimetre) for 256. "" when there is none.
QString MediaKeywordOfPaper(int code, int widthTenths, int lengthTenths, const std::vector<platform::SpoolerMedia>& media);

int BinCodeOfSource(const QString& keyword);
// The media-source keyword for `code`, the printer's own sources first; "" when none.
QString SourceOfBinCode(int code, const QStringList& sources);

// The capability lists of a printer: paper names with their sizes (width "-" length in
// tenths of a millimetre), a paper whose name is already listed left out (its first size
// stays); bin names, empty names and repeats left out. Names compare whole.
struct PaperLists {
    QStringList names;
    QStringList sizes;
};
PaperLists BuildPaperLists(const std::vector<platform::SpoolerMedia>& media);
QStringList BuildBinList(const QStringList& sources);

} // namespace qv
