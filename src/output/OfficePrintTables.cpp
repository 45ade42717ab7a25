#include "output/OfficePrintTables.h"

#include <utility>

namespace qv {

ZoomGrid WordZoomGrid(const QString& nUp) {
    static const std::pair<const char16_t*, ZoomGrid> grids[] = {
        {u"2版", {2, 1}}, {u"4版", {2, 2}}, {u"6版", {3, 2}}, {u"8版", {4, 2}}, {u"16版", {4, 4}}};
    for (const auto& [text, grid] : grids)
        if (nUp == QStringView(text))
            return grid;
    return {};
}

QSize WordZoomPaper(const QString& paperName) {
    static const std::pair<const char*, QSize> papers[] = {{"A3", {16839, 23814}},
                                                           {"A4", {11907, 16839}},
                                                           {"A5", {8391, 11907}},
                                                           {"B4", {14572, 20639}},
                                                           {"B5", {10319, 14571}}};
    for (const auto& [name, size] : papers)
        if (paperName == QLatin1String(name))
            return size;
    return {11907, 16839};
}

PowerPointOutput PowerPointOutputOf(const QString& content) {
    static const std::pair<const char16_t*, PowerPointOutput> outputs[] = {
        {u"1张讲义", {10, 1}}, {u"2张讲义", {2, 2}}, {u"3张讲义", {3, 3}},
        {u"4张讲义", {8, 4}},  {u"6张讲义", {4, 6}}, {u"9张讲义", {9, 9}},
        {u"幻灯片", {ppPrintOutputSlides, 1}},      {u"备注页", {ppPrintOutputNotesPages, 1}},
        {u"大纲", {ppPrintOutputOutline, 1}}};
    for (const auto& [text, output] : outputs)
        if (content == QStringView(text))
            return output;
    return {};
}

int PowerPointColorTypeOf(const QString& colour) {
    if (colour == u"灰度")
        return 2;
    if (colour == u"黑白")
        return 3;
    if (colour == u"彩色")
        return 1;
    return 0;
}

int ExcelPaperSizeOf(const QString& paperName) {
    static const std::pair<const char*, int> papers[] = {{"A3", 8}, {"A4", 9}, {"A5", 11}, {"B4", 12}, {"B5", 13}};
    for (const auto& [name, code] : papers)
        if (paperName == QLatin1String(name))
            return code;
    return 0;
}

int PagesPerSheetCount(int count, int perSheet) {
    if (perSheet < 2)
        return count;
    return (count + perSheet - 1) / perSheet;
}

} // namespace qv
