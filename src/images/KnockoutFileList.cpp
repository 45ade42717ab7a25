#include "images/KnockoutFileList.h"

#include "common/FlexGrid.h"

#include <QFileInfo>

namespace qv {

QString KnockoutResultPath(const QString& SourcePath) {
    const QFileInfo source(SourcePath);
    QString name = source.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    name = dot >= 0 ? name.left(dot + 1) + QStringLiteral("png") : name + QStringLiteral(".png");
    return source.path() + QStringLiteral("/Rst") + name;
}

int FindKnockoutRow(const FlexGrid& Grid, int Col, const QString& Text) {
    for (int row = 1; row < Grid.Rows(); ++row)
        if (Grid.CellText(row, Col) == Text)
            return row;
    return 0;
}

bool IsKnockoutPathListed(const FlexGrid& Grid, const QString& Path) {
    for (int row = 1; row < Grid.Rows(); ++row)
        if (Grid.CellText(row, 1) == Path || Grid.CellText(row, 2) == Path)
            return true;
    return false;
}

int AddKnockoutRow(FlexGrid& Grid, const QString& Source, const QString& StaticID, const QString& DocumentName,
                   const QString& PageIndex) {
    // Field by field rather than one TAB-separated text: a Linux file name may hold a
    // TAB, which would split the path over the columns.
    const int row = Grid.Rows();
    Grid.SetRows(row + 1);
    Grid.SetRowTexts(row, 0, {StaticID, Source, QString(), DocumentName, PageIndex});
    return row;
}

} // namespace qv
