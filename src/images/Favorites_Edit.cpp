// The favourites window's changes: adding, editing in the list, deleting.
#include "images/FavoritesSql.h"

#include "common/FlexGrid.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>

#include <algorithm>

namespace qv {

void Favorites::CommandAdd_Click() {
    const bool sites = SitesView();
    const bool categories = CategoriesView();
    if (sites && TextUrl->text().isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("请输入网址!"));
        return;
    }
    if (TextDesCription->text().isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("请输入描述!"));
        return;
    }
    if (categories && TextClass->text().isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("请输入类别!"));
        return;
    }
    if (sites && ComboClass->currentText().isEmpty()) {
        platform::ui().MsgBox(QStringLiteral("请选择类别!"));
        return;
    }
    GridAll->SetAutoRedraw(false);
    bool done = false;
    if (ConnectDataBase(FavConnection, FavRecordset)) {
        QSqlQuery exists(FavoritesDb(FavConnection));
        exists.setForwardOnly(true);
        exists.prepare(categories ? QStringLiteral("SELECT 1 FROM FavoritesClass WHERE Class = ?")
                                  : QStringLiteral("SELECT 1 FROM Favorites WHERE Url = ?"));
        exists.addBindValue(categories ? TextClass->text() : TextUrl->text());
        if (exists.exec()) {
            if (exists.next()) {
                exists.finish();
                platform::ui().MsgBox(QStringLiteral("记录已经存在！"));
                done = true;
            } else {
                exists.finish();
                // An empty picture file stores no picture; any other is stored whole.
                QVariant icon{QMetaType(QMetaType::QByteArray)};
                if (m_pictureBytes.isEmpty())
                    platform::ui().MsgBox(QStringLiteral("没有缩略图!"));
                else
                    icon = m_pictureBytes;
                bool ok = false;
                if (categories) {
                    ok = FavoritesExec(FavConnection,
                                       QStringLiteral("INSERT INTO FavoritesClass (Class, DesCription, Icon) "
                                                      "VALUES (?, ?, ?)"),
                                       {TextClass->text(), TextDesCription->text(), icon});
                } else {
                    ok = FavoritesExec(FavConnection,
                                       QStringLiteral("INSERT INTO Favorites (Class, Url, DesCription, Icon) "
                                                      "VALUES (?, ?, ?, ?)"),
                                       {ComboClass->currentText(), TextUrl->text(), TextDesCription->text(), icon});
                }
                if (ok) {
                    QStringList row{categories ? TextClass->text() : ComboClass->currentText(),
                                    TextDesCription->text()};
                    if (!categories)
                        row << TextUrl->text();
                    const int r = GridAll->AddItem(row.join(u'\t'));
                    GridAll->SetCellText(r, 0, QString::number(r));
                    GridAll->SetCellTag(r, categories ? 1 : 3, categories ? TextClass->text() : TextUrl->text());
                    if (categories)
                        ComboClass->addItem(TextClass->text());
                    done = true;
                }
            }
        }
    }
    // A failure leaves the fields as the user typed them.
    if (done) {
        ShowPlaceholder();
        TextUrl->clear();
        TextDesCription->clear();
        TextClass->clear();
    }
    GridAll->SetAutoRedraw(true);
    CloseDataBase(FavConnection, FavRecordset);
}

bool Favorites::EditSite(int Row, int Col, const QString& NewText, QString& Error) {
    static const char16_t* fields[] = {u"", u"Class", u"DesCription", u"Url", u"Frequency"};
    const QString sql = QStringLiteral("UPDATE Favorites SET ") + QString::fromUtf16(fields[Col]) +
                        QStringLiteral(" = ? WHERE rowid = (SELECT rowid FROM Favorites WHERE Url = ? LIMIT 1)");
    return FavoritesExec(FavConnection, sql, {NewText, GridAll->CellTag(Row, 3)}, &Error);
}

bool Favorites::EditCategory(int Row, int Col, const QString& NewText, QString& Error) {
    const QString key = GridAll->CellTag(Row, 1);
    QSqlDatabase db = FavoritesDb(FavConnection);
    // The rename reaches the category's sites and the category together, or neither.
    db.transaction();
    bool ok = true;
    if (Col == 1)
        ok = FavoritesExec(FavConnection, QStringLiteral("UPDATE Favorites SET Class = ? WHERE Class = ?"),
                           {NewText, key}, &Error);
    if (ok) {
        const QString sql = QStringLiteral("UPDATE FavoritesClass SET ") +
                            (Col == 1 ? QStringLiteral("Class") : QStringLiteral("DesCription")) +
                            QStringLiteral(" = ? WHERE rowid = (SELECT rowid FROM FavoritesClass WHERE Class = ? LIMIT 1)");
        ok = FavoritesExec(FavConnection, sql, {NewText, key}, &Error);
    }
    if (ok)
        ok = db.commit();
    if (!ok)
        db.rollback();
    return ok;
}

void Favorites::GridAll_CellChange(int Row, int Col) {
    if (Loading)
        return;
    const QString newText = GridAll->CellText(Row, Col);
    if (Row > 0 && ConnectDataBase(FavConnection, FavRecordset)) {
        QString error;
        bool ok = true;
        if (SitesView() && Col >= 1 && Col <= 4)
            ok = EditSite(Row, Col, newText, error);
        else if (CategoriesView() && (Col == 1 || Col == 2))
            ok = EditCategory(Row, Col, newText, error);
        CloseDataBase(FavConnection, FavRecordset);
        if (!ok)
            platform::ui().MsgBox(QStringLiteral("更新第") + QString::number(Row) + QStringLiteral("行数据时发生错误：") +
                                      QStringLiteral("\r\n") + error,
                                  platform::vbCritical);
    }
    // The key columns follow the edit, so the next edit finds the record by its new key.
    GridAll->SetCellTag(Row, Col, newText);
}

void Favorites::CommandDelete_Click() {
    FlexGrid::Block b;
    if (!GridAll->SelectedBlock(b) || b.row2 < b.row1 || b.col2 < b.col1 || b.row1 <= 0 || b.col1 <= 0)
        return;
    const bool sites = SitesView();
    QStringList keys;
    for (int r = b.row1; r <= b.row2 && r < GridAll->Rows(); ++r)
        keys << GridAll->CellTag(r, sites ? 3 : 1);
    GridAll->RemoveRows(b.row1, std::min(b.row2, GridAll->Rows() - 1));
    Grid1->SetAutoRedraw(false);
    if (ConnectDataBase(FavConnection, FavRecordset)) {
        for (const QString& key : keys) {
            if (sites) {
                if (!FavoritesExec(FavConnection, QStringLiteral("DELETE FROM Favorites WHERE Url = ?"), {key}))
                    break;
            } else {
                QSqlDatabase db = FavoritesDb(FavConnection);
                db.transaction();
                const bool ok =
                    FavoritesExec(FavConnection, QStringLiteral("UPDATE Favorites SET Class = '其它' WHERE Class = ?"),
                                  {key}) &&
                    FavoritesExec(FavConnection, QStringLiteral("DELETE FROM FavoritesClass WHERE Class = ?"), {key});
                if (!ok || !db.commit()) {
                    db.rollback();
                    break;
                }
            }
        }
    }
    Grid1->SetAutoRedraw(true);
}

} // namespace qv
