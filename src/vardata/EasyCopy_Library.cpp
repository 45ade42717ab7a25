// The template library from the variable-data window: "保存模板到数据库" and "模板数据库……".
#include "common/B_CDRFucntions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "host/A_PublicFunction.h"
#include "host/OpenForms.h"
#include "platform/Ui.h"
#include "vardata/C_EasyCopy.h"
#include "vardata/EasyCopy.h"
#include "vardata/EasyCopyModlDataBase.h"
#include "vardata/EasycopyModlSaveDialog.h"
#include "vardata/ModalDialogs.h"
#include "vardata/ModlLibrary.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScopeGuard>

namespace qv::vardata {

namespace {
constexpr int kLoadedDescription = 3;
}

void EasyCopy::SaveModlToDatabase_Click() {
    const draw::Document doc = Modl->ModlCDRDOC;
    if (doc.IsNull() || !doc.IsAlive() || Modl->GridModl->Rows() <= 1 || Modl->CurModlSN.isEmpty())
        return;
    EasycopyModlSaveDialog dialog(this);
    dialog.ModlFolder->setText(UsableModlFolder(GetModlFolder()));
    if (!dialog.LoadAllModlClass())
        return;
    dialog.move(geometry().left(), geometry().top());
    SetFormTopMost(&dialog, false);
    if (ShowModal(dialog) != QDialog::Accepted)
        return;
    SaveModlToLibrary(*Modl, dialog.ModlFolder->text(), dialog.ComboClass->currentText(),
                      dialog.Description->text());
}

void EasyCopy::LoadFromDataBase_Click() {
    // The view of loaded templates comes up on every road but the unsaved document's.
    auto view = qScopeGuard([this] { ShowLoadedTemplates(); });
    if (CheckAppRun(true)) {
        Modl->ModlCDRDOC = CDRActiveDoc;
        const draw::Document doc = Modl->ModlCDRDOC;
        if (doc.Dirty()) {
            if (doc.FullFileName().isEmpty()) {
                platform::ui().MsgBox(QStringLiteral("请先保存CDR文档！"), platform::vbOKOnly);
                view.dismiss();
                return;
            }
            if (platform::ui().MsgBox(QStringLiteral("是否保存当前文档？"), platform::vbYesNo) == platform::vbYes)
                doc.Save();
        }
        if (Modl->CDRPath.isEmpty())
            Modl->CDRPath = doc.FullFileName();

        hide();
        auto again = qScopeGuard([this] { show(); });
        struct Picked {
            QString sn, url, description, info;
        };
        QList<Picked> picked;
        QString folder;
        {
            EasyCopyModlDataBase library(this);
            library.ModlFolder->setText(UsableModlFolder(GetModlFolder()));
            library.Loading = true;
            const bool classes = library.LoadAllModlClass();
            if (classes)
                library.LoadAllModles();
            library.Loading = false;
            if (classes) {
                library.move(geometry().left(), geometry().top());
                SetFormTopMost(&library, false);
                ShowModal(library);
            }
            // The folder shown at OK, the one the ticks were checked against.
            folder = library.ModlFolder->text();
            const FlexGrid* g = library.GridModl;
            for (int r = 1; r < g->Rows(); ++r)
                if (g->CellChecked(r, EasyCopyModlDataBase::kPick))
                    picked.append({g->CellText(r, EasyCopyModlDataBase::kSN),
                                   g->CellText(r, EasyCopyModlDataBase::kUrl),
                                   g->CellText(r, EasyCopyModlDataBase::kDescription),
                                   library.GetActionStrByIndex(
                                       g->CellText(r, EasyCopyModlDataBase::kPictureNo).toInt() - 1)});
        }
        again.dismiss();
        show();

        if (!picked.isEmpty()) {
            FlexGrid* list = Modl->GridMultiModl;
            list->BeginLoad();
            auto events = qScopeGuard([list] { list->EndLoad(); });
            CDRCommandGroup group(QStringLiteral("导入模板"));
            for (const Picked& p : picked) {
                // A Url leading out of the library counts as a missing file.
                const QString file = LibraryFilePath(folder, p.url);
                if (file.isEmpty())
                    continue;
                const std::optional<draw::ShapeRange> imported = ImportCDRFileToLayer(doc, file);
                QCoreApplication::processEvents();
                if (!imported)
                    break;
                if (imported->Count() == 0)
                    continue;
                const draw::ShapeRange shapes = imported->UngroupEx();
                QString preview;
                const QString info = EasyCopyTemplate::RemapModlInfoStr(p.info, preview, shapes);
                const int row = Modl->AddLoadedTemplate(p.sn, preview, info);
                list->SetCellText(row, kLoadedDescription, p.description);
            }
            group.End();
        }
    }
}

} // namespace qv::vardata
