// The main job in a new user's order, on the document the program starts with: the sample
// 示例名片, never saved, whose eight cards all name their name text "姓名". The template
// is made and its action chosen in the action editor before the first save, the document
// is saved through the drawing host's 文件 ▸ 另存为..., the workbook linked and 批量
// pressed; and what the batch asks when the user's own changes are unsaved.
#include "WindowFixture.h"
#include "support/OfficeBackends.h"
#include "support/TypedBoxes.h"

#include "automation/draw/Layer.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "automation/draw/window/HostMainWindow.h"
#include "automation/draw/window/SampleDocument.h"
#include "automation/office/OfficeSuite.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "vardata/EasyCopyActionList.h"
#include "vardata/ExcelConfig.h"
#include "vardata/ModalDialogs.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using namespace qv;
using namespace qv::test;
using namespace qv::vardata;

namespace {

enum { kMarked = 5 };
enum { kAction = 2 };
const QStringList kRecords{"张三", "李四", "王五", "赵六", "钱七"};

class FirstSave : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        office::OfficeSuite* suite = m_backend.Install(backend());
        ASSERT_NE(suite, nullptr);
        excel = suite->AttachExcel();
        book = excel->AddWorkbook();
        office::CellRows rows;
        for (const QString& r : kRecords)
            rows.push_back({r});
        book->ActiveSheet()->Range(QStringLiteral("A1:A5"))->SetValues(rows);
        // The program's first start: the sample document alone, in the host's window.
        doc.Close();
        doc = draw::MakeSampleDocument(app);
        layer = doc.ActiveLayer();
        host = std::make_unique<draw::HostMainWindow>(app);
        host->syncDocuments();
        host->show();
        ASSERT_TRUE(CheckAppRun(true));
        ASSERT_EQ(CDRActiveDoc, doc);
        ASSERT_FALSE(doc.Dirty());
        ASSERT_TRUE(doc.FullFileName().isEmpty());
        ASSERT_TRUE(ShowActive(w.get()));
    }
    void TearDown() override {
        host.reset();
        book.reset();
        excel.reset();
        WindowFixture::TearDown();
        m_backend.Remove();
    }
    virtual OfficeBackend backend() const { return OfficeBackend::Memory; }

    // The name text of the card of `who` (every card names it "姓名").
    draw::Shape nameText(const QString& who) const {
        for (const draw::Shape& s : doc.ActivePage().Shapes().FindShapes(QStringLiteral("姓名"), 0, true).items())
            if (s.Text().Story().Text().endsWith(who))
                return s;
        return {};
    }
    QAction* hostAction(const QString& menu, const QString& text) const {
        for (QAction* m : host->menuBar()->actions())
            if (m->text() == menu && m->menu())
                for (QAction* a : m->menu()->actions())
                    if (a->text() == text || a->text().startsWith(text + u' '))
                        return a;
        return nullptr;
    }
    // 文件 ▸ 另存为... under `name` in the program folder.
    void saveAs(const QString& name) {
        QAction* a = hostAction(QStringLiteral("文件"), QStringLiteral("另存为..."));
        ASSERT_NE(a, nullptr);
        ui->answer(pathOf(name + QString::fromUtf16(draw::NativeExtension)));
        a->trigger();
        ASSERT_FALSE(doc.FullFileName().isEmpty());
    }
    void save() {
        QAction* a = hostAction(QStringLiteral("文件"), QStringLiteral("保存"));
        ASSERT_NE(a, nullptr);
        a->trigger();
        ASSERT_FALSE(doc.Dirty());
    }
    // 模版---> ▸ 从选中对象新建模板 on the name text of `who`.
    void templateOf(const QString& who) {
        const draw::Shape t = nameText(who);
        ASSERT_FALSE(t.IsNull());
        select({t});
        w->LoadFromSelection->trigger();
        ASSERT_EQ(elements(3), QStringList({QStringLiteral("姓名")}));
    }
    // The actions' "＋", the element ticked into the row, and the row's double-click: the
    // action editor, where `act` runs before OK. Answers the editor's story as shown.
    QString editAction(const std::function<void(EasyCopyActionList&)>& act) {
        QTest::mouseClick(w->AddElementToModl[0], Qt::LeftButton);
        FlexGrid* g = m().GridModl;
        g->model()->setData(g->model()->index(1, kMarked), Qt::Checked, Qt::CheckStateRole);
        QString story;
        ModalHook = [&](QDialog& d) {
            auto* editor = qobject_cast<EasyCopyActionList*>(&d);
            if (!editor)
                return;
            story = editor->Story->toPlainText();
            act(*editor);
            editor->CommandOK->click();
        };
        FlexGrid* a = m().GridAction;
        const QRect cell = a->visualRect(a->model()->index(1, kAction));
        QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(a->viewport(), Qt::LeftButton, {}, cell.center());
        ModalHook = nullptr;
        return story;
    }
    // 所选文本可变 on `piece` of the story (the whole story when empty), on column A.
    static void pieceOnColumnA(EasyCopyActionList& e, const QString& piece) {
        if (!piece.isEmpty()) {
            QTextCursor c = e.Story->textCursor();
            const int at = int(e.Story->toPlainText().indexOf(piece));
            ASSERT_GE(at, 0);
            c.setPosition(at);
            c.setPosition(at + int(piece.size()), QTextCursor::KeepAnchor);
            e.Story->setTextCursor(c);
        }
        e.CommandSetRange->click();
        e.GridText->SetCellText(e.GridText->Rows() - 1, 2, QStringLiteral("A"));
    }
    // 数据源---> ▸ 关联Excel数据: the workbook and its sheet chosen, OK.
    void link() {
        ModalHook = [](QDialog& d) {
            auto* source = dynamic_cast<ExcelConfig*>(&d);
            if (!source)
                return;
            source->ExcelFileList->setCurrentRow(0);
            source->ExcelFileList_Click();
            source->ExcelSheetlist->setCurrentIndex(0);
            source->CommandOK->click();
        };
        w->CommandLoadExcelData->trigger();
        ModalHook = nullptr;
        ASSERT_TRUE(w->EasyCopySequence->isEnabled());
    }
    // 批量: the messages it showed.
    QStringList batch() {
        ui->calls.clear();
        w->EasyCopySequence->trigger();
        return ui->messages();
    }
    // The name text of each record's copy, record 1 first.
    QStringList copies() const {
        QStringList out;
        for (int i = 1;; ++i) {
            const draw::Shape g =
                doc.ActivePage().Shapes().FindShape(QStringLiteral("QV_Group_%1").arg(i), 0, 0, true);
            if (g.IsNull())
                return out;
            out << g.Shapes().FindShape(QStringLiteral("姓名"), 0, 0, true).Text().Story().Text();
        }
    }

    office::ExcelAppPtr excel;
    office::WorkbookPtr book;
    std::unique_ptr<draw::HostMainWindow> host;

private:
    InstalledOfficeBackend m_backend;
};

// The main job on every office backend: the in-memory model and LibreOffice headless.
class FirstSaveOnEveryOffice : public FirstSave, public ::testing::WithParamInterface<OfficeBackend> {
protected:
    OfficeBackend backend() const override { return GetParam(); }
};

QStringList Prefixed(const QString& prefix, const QStringList& texts) {
    QStringList out;
    for (const QString& t : texts)
        out << prefix + t;
    return out;
}

} // namespace

// The template made before the first save, 另存为, 批量: the copies are made without a
// word about saving, and one undo takes them all away.
TEST_P(FirstSaveOnEveryOffice, TheTemplateMadeBeforeTheFirstSaveIsBatchedAfterSaveAs) {
    ASSERT_NO_FATAL_FAILURE(templateOf(QStringLiteral("张明")));
    const QString story = editAction([](EasyCopyActionList& e) { pieceOnColumnA(e, {}); });
    EXPECT_EQ(story, QStringLiteral("张明")) << "the editor showed another card's name";
    ASSERT_TRUE(m().GridAction->CellText(1, kAction).startsWith(QStringLiteral("可变文本,张明,A")))
        << m().GridAction->CellText(1, kAction).toStdString();
    ASSERT_NO_FATAL_FAILURE(saveAs(QStringLiteral("名片")));
    ASSERT_NO_FATAL_FAILURE(link());
    takeNotices();

    EXPECT_EQ(batch(), QStringList());
    EXPECT_EQ(copies(), kRecords);
    EXPECT_EQ(takeNotices(), QStringList({QStringLiteral("可变数据排版结束！")}));

    ASSERT_FALSE(doc.UndoList().isEmpty());
    EXPECT_EQ(doc.UndoList().last(), QStringLiteral("EasyCopy"));
    QAction* undo = hostAction(QStringLiteral("编辑"), QStringLiteral("撤销"));
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    EXPECT_EQ(copies(), QStringList());
    EXPECT_EQ(nameText(QStringLiteral("张明")).Layer(), layer) << "the template did not come back to its page";
    ui->expectDrained();
}

// The user's unsaved changes ask for a save, once per press, whatever the document's
// history; after the save 批量 runs. The run's own store of the template never asks.
TEST_F(FirstSave, TheUsersUnsavedChangeAsksForASaveOnceThenTheBatchRuns) {
    struct Case {
        const char* name;
        bool savedBefore;   // 另存为 before the template is made
        bool savedBetween;  // 另存为 after the template, before the user's change
        bool saveAsAfter;   // the user's save after the message: 另存为 (else 保存)
    } cases[] = {
        {"never saved", false, false, true},
        {"saved after the template", false, true, false},
        {"saved before the template", true, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        if (n > 1) {
            // A fresh start on a new sample, the window's template made anew.
            doc = draw::MakeSampleDocument(app);
            layer = doc.ActiveLayer();
            host->syncDocuments();
            ASSERT_TRUE(CheckAppRun(true));
            ASSERT_EQ(CDRActiveDoc, doc);
        }
        const QString file = QStringLiteral("case%1").arg(n);
        if (c.savedBefore) {
            ASSERT_NO_FATAL_FAILURE(saveAs(file));
        }
        ASSERT_NO_FATAL_FAILURE(templateOf(QStringLiteral("张明")));
        editAction([](EasyCopyActionList& e) { pieceOnColumnA(e, {}); });
        if (c.savedBetween) {
            ASSERT_NO_FATAL_FAILURE(saveAs(file));
        }
        if (n == 1) {
            ASSERT_NO_FATAL_FAILURE(link());
        }
        // The user's change: 孙浩's card moves.
        nameText(QStringLiteral("孙浩")).Move(1, 0);
        ASSERT_TRUE(doc.Dirty());
        takeNotices();

        if (c.savedBefore) {
            // A template made on a file: the batch saves the document itself, as before.
            EXPECT_EQ(batch(), QStringList());
            EXPECT_EQ(copies(), kRecords);
        } else {
            EXPECT_EQ(batch(), QStringList({QStringLiteral("请先保存文件！")}));
            EXPECT_EQ(copies(), QStringList());
            // A run that ends after a message has no closing notice (docs/vardata-batch.md).
            EXPECT_EQ(takeNotices(), QStringList());
            // Unsaved still: asked again, once.
            EXPECT_EQ(batch(), QStringList({QStringLiteral("请先保存文件！")}));
            takeNotices();
            if (c.saveAsAfter) {
                ASSERT_NO_FATAL_FAILURE(saveAs(file));
            } else {
                ASSERT_NO_FATAL_FAILURE(save());
            }
            EXPECT_EQ(batch(), QStringList());
            EXPECT_EQ(copies(), kRecords);
        }
        EXPECT_EQ(takeNotices(), QStringList({QStringLiteral("可变数据排版结束！")}));
        EXPECT_EQ(m().CDRPath, doc.FullFileName());
        ui->expectDrained();
    }
}

// A template made on a file that 另存为 then gave another name is batched in the
// document it was made on, under its new name.
TEST_F(FirstSave, ATemplateFollowsItsDocumentToTheNameOfSaveAs) {
    ASSERT_NO_FATAL_FAILURE(saveAs(QStringLiteral("first")));
    ASSERT_NO_FATAL_FAILURE(templateOf(QStringLiteral("张明")));
    editAction([](EasyCopyActionList& e) { pieceOnColumnA(e, {}); });
    ASSERT_NO_FATAL_FAILURE(saveAs(QStringLiteral("second")));
    ASSERT_NO_FATAL_FAILURE(link());
    EXPECT_EQ(batch(), QStringList());
    EXPECT_EQ(copies(), kRecords);
    EXPECT_EQ(m().CDRPath, pathOf(QStringLiteral("second") + QString::fromUtf16(draw::NativeExtension)));
    ui->expectDrained();
}

// The action editor shows the element's own text, not that of another shape of its
// name; a fixed part of it stays in every copy.
TEST_F(FirstSave, TheActionEditorShowsTheElementsOwnTextAndItsFixedPartStays) {
    nameText(QStringLiteral("张明")).Text().Story().SetText(QStringLiteral("姓名：张明"));
    ASSERT_NO_FATAL_FAILURE(saveAs(QStringLiteral("名片")));
    ASSERT_NO_FATAL_FAILURE(templateOf(QStringLiteral("张明")));
    const QString story = editAction([](EasyCopyActionList& e) { pieceOnColumnA(e, QStringLiteral("张明")); });
    EXPECT_EQ(story, QStringLiteral("姓名：张明"));
    ASSERT_TRUE(m().GridAction->CellText(1, kAction).startsWith(QStringLiteral("可变文本,张明,A")))
        << m().GridAction->CellText(1, kAction).toStdString();
    ASSERT_NO_FATAL_FAILURE(link());
    EXPECT_EQ(batch(), QStringList());
    EXPECT_EQ(copies(), Prefixed(QStringLiteral("姓名："), kRecords));
}

// 圈定所选CDR对象可变数据 leaves out the element's own shape, however many shapes share its
// name: the other cards' name texts stay candidates.
TEST_F(FirstSave, TheDocumentObjectsLeaveOutTheElementsOwnShape) {
    ASSERT_NO_FATAL_FAILURE(templateOf(QStringLiteral("张明")));
    const draw::Shape own = nameText(QStringLiteral("张明"));
    const draw::Shape other = nameText(QStringLiteral("孙浩"));
    QString picked;
    editAction([&](EasyCopyActionList& e) {
        e.SetDataType(3);
        select({own, other});
        e.CommandApplytoShape->click();
        picked = e.ShpRngIDStr->text();
        e.ComboCDRShape->setCurrentText(QStringLiteral("A"));
    });
    EXPECT_EQ(picked, QString::number(other.StaticID()));
}

INSTANTIATE_TEST_SUITE_P(Backends, FirstSaveOnEveryOffice, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
