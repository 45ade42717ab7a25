// The favourites window's loaders and the clicks of its tile grids.
#include "images/FavoritesSql.h"

#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "platform/ShellOpen.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QSqlQuery>
#include <QStyle>

#include <algorithm>

namespace qv {

namespace {

QPixmap DecodePicture(const QVariant& bytes) {
    return QPixmap::fromImage(QImage::fromData(bytes.toByteArray()));
}

// A category's tile is 30 pixels wide, or as wide as its name needs to read whole on
// one line: at 30 pixels "其它" wrapped and showed "其" only.
int ClassTileWidth(const FlexGrid* grid, const QString& name) {
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int gridLine = grid->showGrid() ? 1 : 0;
    return std::max(30, QFontMetrics(grid->font()).horizontalAdvance(name) + 2 * margin + gridLine + 2);
}

} // namespace

void Favorites::LoadClassList() {
    if (!ConnectDataBase(FavConnection, FavRecordset)) {
        CloseSoon();
        return;
    }
    GridAll->BeginLoad();
    GridAll->SetRows(1);
    GridAll->SetCols(3);
    GridAll->SetCellText(0, 1, QStringLiteral("类别"));
    GridAll->SetCellText(0, 2, QStringLiteral("描述"));
    QSqlQuery q(FavoritesDb(FavConnection));
    if (q.exec(QStringLiteral("SELECT Class, DesCription FROM FavoritesClass"))) {
        int row = 0;
        while (q.next()) {
            ++row;
            GridAll->SetRows(row + 1);
            GridAll->SetRowTexts(row, 0, {QString::number(row), q.value(0).toString(), q.value(1).toString()});
            GridAll->SetCellTag(row, 1, q.value(0).toString());
        }
    }
    GridAll->EndLoad();
    CloseDataBase(FavConnection, FavRecordset);
}

void Favorites::LoadSiteList() {
    if (!ConnectDataBase(FavConnection, FavRecordset))
        return;
    GridAll->BeginLoad();
    GridAll->SetRows(1);
    GridAll->SetCols(5);
    const QStringList heads{QStringLiteral("类别"), QStringLiteral("描述"), QStringLiteral("网址"),
                            QStringLiteral("使用频次")};
    GridAll->SetRowTexts(0, 1, heads);
    QSqlQuery q(FavoritesDb(FavConnection));
    if (q.exec(QStringLiteral("SELECT Class, DesCription, Url, Frequency FROM Favorites "
                              "ORDER BY Class, Frequency DESC"))) {
        int row = 0;
        while (q.next()) {
            ++row;
            GridAll->SetRows(row + 1);
            GridAll->SetRowTexts(row, 0,
                                 {QString::number(row), q.value(0).toString(), q.value(1).toString(),
                                  q.value(2).toString(), q.value(3).toString()});
            GridAll->SetCellTag(row, 3, q.value(2).toString());
        }
    }
    GridAll->EndLoad();
    CloseDataBase(FavConnection, FavRecordset);
}

void Favorites::LoadClassTiles() {
    if (!ConnectDataBase(FavConnection, FavRecordset)) {
        CloseSoon();
        return;
    }
    ComboClass->clear();
    GridClass->SetAutoRedraw(false);
    GridClass->SetCols(1);
    GridClass->SetRows(3);
    QSqlQuery q(FavoritesDb(FavConnection));
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT Class, Icon FROM FavoritesClass"))) {
        int k = 0;
        while (q.next()) {
            ++k;
            if (GridClass->Cols() <= k) {
                GridClass->SetCols(k + 1);
                GridClass->SetColWidth(k, 30);
                GridClass->SetCellAlignment(2, k, Qt::AlignHCenter | Qt::AlignTop);
            }
            // A record whose bytes are no picture leaves its column empty.
            const QPixmap picture = DecodePicture(q.value(1));
            if (picture.isNull())
                continue;
            const QString key = QString::number(k);
            const QString name = q.value(0).toString();
            GridClass->AddImage(key, picture);
            GridClass->SetCellTag(1, k, name);
            GridClass->SetCellImage(1, k, key);
            GridClass->SetCellText(2, k, name);
            GridClass->SetColWidth(k, ClassTileWidth(GridClass, name));
            ComboClass->addItem(name);
        }
    }
    GridClass->SetAutoRedraw(true);
    CloseDataBase(FavConnection, FavRecordset);
}

void Favorites::LoadSiteTiles() {
    if (!ConnectDataBase(FavConnection, FavRecordset))
        return;
    Grid1->SetAutoRedraw(false);
    for (int r = 1; r < Grid1->Rows(); r += 2) {
        for (int c = 1; c <= 10 && c < Grid1->Cols(); ++c) {
            const QString key = Grid1->CellImage(r, c);
            if (!key.isEmpty()) {
                Grid1->RemoveImage(key);
                Grid1->SetCellImage(r, c, QString());
            }
        }
    }
    Grid1->SetRows(1);
    Grid1->SetRows(3);
    Grid1->SetCols(11);
    Grid1->SetRowHeight(1, 50);
    Grid1->SetRowHeight(2, 25);
    QSqlQuery q(FavoritesDb(FavConnection));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT Url, DesCription, Icon FROM Favorites WHERE Class = ? "
                             "ORDER BY Frequency DESC"));
    q.addBindValue(SelectedClass);
    if (q.exec()) {
        int r = 1, c = 1, n = 0;
        while (q.next()) {
            ++n;
            if (2 * r + 1 >= Grid1->Rows()) {
                Grid1->SetRows(2 * r + 1);
                Grid1->SetRowHeight(2 * r - 1, 50);
                Grid1->SetRowHeight(2 * r, 25);
            }
            // Bytes that are no picture take no tile and no position.
            const QPixmap picture = DecodePicture(q.value(2));
            if (picture.isNull())
                continue;
            const QString key = QString::number(n);
            Grid1->AddImage(key, picture);
            Grid1->SetCellTag(2 * r, c, q.value(0).toString());
            Grid1->SetCellText(2 * r, c, q.value(1).toString());
            Grid1->SetCellAlignment(2 * r, c, Qt::AlignHCenter | Qt::AlignTop);
            Grid1->SetCellImage(2 * r - 1, c, key);
            if (c + 1 > 10) {
                c = 1;
                ++r;
            } else {
                ++c;
            }
        }
    }
    Grid1->SetAutoRedraw(true);
    CloseDataBase(FavConnection, FavRecordset);
}

void Favorites::GridClass_Click(int Row, int Col) {
    if (Row > 0 && Col > 0 && Col < GridClass->Cols()) {
        const QString name = GridClass->CellText(2, Col);
        if (name != SelectedClass) {
            SelectedClass = name;
            LoadSiteTiles();
        }
    }
    SetFormTopMost(this, false);
}

void Favorites::Grid1_Click(int Row, int Col) {
    if (Row <= 0 || Col <= 0 || Row >= Grid1->Rows() || Col >= Grid1->Cols())
        return;
    const int descRow = (Row % 2 == 1) ? Row + 1 : Row;
    if (descRow >= Grid1->Rows() || Grid1->CellText(descRow, Col).isEmpty())
        return;
    const QString address = Grid1->CellTag(descRow, Col);
    if (address.isEmpty())
        return;
    const QUrl url = FavoriteWebAddress(address);
    if (!url.isValid()) {
        platform::ui().MsgBox(QStringLiteral("只能打开 http 或 https 网址：") + address, platform::vbExclamation);
        return;
    }
    if (!ConnectDataBase(FavConnection, FavRecordset))
        return;
    // Only the first record of the address counts, as there is one per address.
    QSqlQuery q(FavoritesDb(FavConnection));
    q.prepare(QStringLiteral("UPDATE Favorites SET Frequency = "
                             "CASE WHEN Frequency IS NULL OR Frequency = '' THEN 1 ELSE Frequency + 1 END "
                             "WHERE rowid = (SELECT rowid FROM Favorites WHERE Url = ? LIMIT 1)"));
    q.addBindValue(address);
    q.exec();
    platform::ShellOpen(url);
}

} // namespace qv
