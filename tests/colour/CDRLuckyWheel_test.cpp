// The chart window offscreen on a host document: its defaults, the grid's rules, preview
// picks, picture mode and its drags, the diameter box, and the document commands: create,
// the reorder loop with scripted clicks, loading from a chart (also after a save and a
// reopen) and from texts.
#include "automation/draw/Color.h"
#include "automation/draw/Fill.h"
#include "automation/draw/HostError.h"
#include "automation/draw/NativeFile.h"
#include "automation/draw/Page.h"
#include "automation/draw/Properties.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "colour/CDRLuckyWheel.h"
#include "colour/ChartPreview.h"
#include "colour/Registration.h"
#include "common/B_ColorFunctions.h"
#include "common/FlexGrid.h"
#include "common/Rnd.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "platform/ShellOpen.h"
#include "support/DrawDocumentFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace qv;
using namespace Qt::Literals::StringLiterals;

namespace {

class ChartWindow : public test::DrawDocumentFixture {
  protected:
    void SetUp() override {
        DrawDocumentFixture::SetUp();
        // Each test starts with an empty open-form list and a new window shown over the fixture's
        // document.
        OpenFormList.clear();
        Randomize(5);
        w = std::make_unique<CDRLuckyWheel>();
        w->show();
    }
    void TearDown() override {
        // The window is destroyed before the form list is cleared and the document fixture is torn
        // down.
        w.reset();
        OpenFormList.clear();
        DrawDocumentFixture::TearDown();
    }

    FlexGrid *grid() const { return w->UserPieChartData; }
    // What the grid's editor writes when the user commits a cell.
    void userSets(int row, int col, const QString &text) {
        // Writes through the model with the edit role, as a committed edit does, so the grid's
        // change handling runs.
        grid()->model()->setData(grid()->model()->index(row, col), text, Qt::EditRole);
    }
    // Rows of text and weight, as "+" and edits make them.
    void rows(const QList<std::pair<QString, QString>> &data) {
        // Row 0 is the header, so item i lands in row i + 1. Each "+" click adds a row with a
        // default text and weight, which the two edits then replace.
        for (qsizetype i = 0; i < data.size(); ++i) {
            w->AddSector->click();
            userSets(int(i) + 1, CDRLuckyWheel::ColText, data[i].first);
            userSets(int(i) + 1, CDRLuckyWheel::ColWeight, data[i].second);
        }
    }
    QString cell(int row, int col) const { return grid()->CellText(row, col); }
    // Follows the order of the sector list, which reordering changes while the grid keeps its own
    // order.
    QStringList texts() const {
        QStringList out;
        for (const SectorInfo &s : *w->Sectors)
            out << s.Text;
        return out;
    }
    // A click of the preview at a clockwise angle from 3 o'clock, half way out.
    void pick(double clockwiseDegrees) {
        // Widget y grows downward, so a positive angle turns clockwise. The point lies a quarter
        // of the side from the centre, half the radius. MouseUp comes before Click, as in a real
        // click.
        const double side = w->ChartPic->width(), a = clockwiseDegrees * M_PI / 180;
        w->ChartPic_MouseUp(QPointF(side / 2 + side / 4 * std::cos(a), side / 2 + side / 4 * std::sin(a)));
        w->ChartPic_Click();
    }
    // The document click in the middle of a sector of the chart made at the origin.
    void clickSector(const SectorInfo &s, double W) {
        // Aims at the sector's middle angle, negated, at distance W / 2 from the origin. The
        // callers pass 80, the default of the diameter box.
        const double a = -(s.StartAngle + s.SweepAngle / 2) * M_PI / 180;
        input->click(W / 2 * std::cos(a), W / 2 * std::sin(a));
    }
    draw::Shape byId(const QString &id) const {
        // Grid column 0 and SectorInfo::Id hold the shape's static ID as text; the search also
        // goes into groups.
        return doc.ActivePage().Shapes().FindShape({.StaticID = id.toInt(), .Recursive = true});
    }
    QRgb previewAt(double clockwiseDegrees, double part) const {
        // Samples the drawn preview at a fraction of the side from its centre; 0.5 would be the
        // rim. The mask drops alpha so colours compare as RGB.
        const double side = w->ChartPic->width(), a = clockwiseDegrees * M_PI / 180;
        return w->ChartPic->Picture().pixel(QPoint(int(side / 2 + side * part * std::cos(a)),
                                                   int(side / 2 + side * part * std::sin(a)))) &
               0xFFFFFF;
    }
    // Converts a stored colour into the same alpha-free form.
    static QRgb previewColour(qint32 rgb) { return QRgb(quint32(RgbToArgb(rgb, 255))) & 0xFFFFFF; }

    std::unique_ptr<CDRLuckyWheel> w;
};

} // namespace

TEST_F(ChartWindow, FreshWindowAndItsFirstSector) {
    EXPECT_EQ(w->windowTitle(), u"饼图大转盘"_s);
    EXPECT_TRUE(OpenFormList.contains(u"CDRLuckyWheel"_s));
    EXPECT_EQ(w->SectorNums->text(), u"0"_s);
    EXPECT_EQ(w->SumAngle->text(), u"0"_s);
    EXPECT_EQ(w->MaxAngle->text(), u"0"_s);
    EXPECT_FALSE(w->SectorNums->isEnabled());
    EXPECT_TRUE(w->OptionPieChart->isChecked());
    EXPECT_TRUE(w->OptionRadios->isChecked());
    EXPECT_TRUE(w->ExchangeSector->isChecked());
    EXPECT_TRUE(w->CheckCDRRefresh->isChecked());
    EXPECT_EQ(w->PieChartWidth->text(), u"80"_s);
    EXPECT_EQ(w->SavePic->text(), u"生成可拖拽图片"_s);
    EXPECT_TRUE(w->FrameSaveas->isHidden());
    EXPECT_EQ(cell(0, 1), u"扇区文字"_s);
    EXPECT_EQ(cell(0, 2), u"度数/权重"_s);
    // Columns 0 and 3, which hold the Id and the colour, have zero width.
    EXPECT_EQ(grid()->ColWidth(0), 0);
    EXPECT_EQ(grid()->ColWidth(3), 0);
    EXPECT_EQ(grid()->ColWidth(1), 2 * grid()->ColWidth(2));
    EXPECT_EQ(w->ChartPic->width(), w->ChartPic->height());
    EXPECT_LE(w->sizeHint().height(), 740);
    EXPECT_LE(w->sizeHint().width(), 1366);
    EXPECT_FALSE(w->Sectors.has_value());

    w->AddSector->click();
    EXPECT_EQ(cell(1, 1), u"待修改文字1"_s);
    EXPECT_EQ(cell(1, 2), u"15"_s);
    // A new row gets a 21-character Id.
    EXPECT_EQ(cell(1, 0).size(), 21);
    EXPECT_EQ(w->SectorNums->text(), u"1"_s);
    EXPECT_EQ(w->SumAngle->text(), u"15"_s);
    ASSERT_TRUE(w->Sectors.has_value());
    ASSERT_EQ(w->Sectors->size(), 1);
    // A lone sector takes the whole 360 degrees whatever its weight.
    EXPECT_FLOAT_EQ(w->Sectors->at(0).SweepAngle, 360);
    EXPECT_EQ(w->Sectors->at(0).Color, cell(1, 3).toInt());
    const QRgb colour = previewColour(w->Sectors->at(0).Color);
    // Samples at 0.45 of the side, inside the disc, at one angle in each quadrant.
    for (double deg : {30.0, 150.0, 250.0, 330.0})
        EXPECT_EQ(previewAt(deg, 0.45), colour) << deg; // a full disc
    w->AddSector->click();
    EXPECT_EQ(cell(2, 1), u"待修改文字2"_s);
}

TEST_F(ChartWindow, KindOptionsWeightsAndEmptiedRows) {
    // Equal weights of 15 split the circle into three sweeps of 120 with radius ratio 1.
    rows({{u"甲"_s, u"15"_s}, {u"乙"_s, u"15"_s}, {u"丙"_s, u"15"_s}});
    for (const SectorInfo &s : *w->Sectors) {
        EXPECT_FLOAT_EQ(s.SweepAngle, 120);
        EXPECT_FLOAT_EQ(s.RadiusRatio, 1);
    }
    // A rose chart keeps the same equal sweeps.
    w->OptionCoxComb->click();
    EXPECT_EQ(w->ChartKind, CoxCombKind);
    for (const SectorInfo &s : *w->Sectors) {
        EXPECT_FLOAT_EQ(s.SweepAngle, 120);
        EXPECT_FLOAT_EQ(s.RadiusRatio, 1);
    }
    userSets(2, 2, u"30"_s);
    EXPECT_EQ(w->MaxAngle->text(), u"30"_s);
    // A rose radius is the weight over the largest weight: 15 / 30 = 0.5.
    EXPECT_FLOAT_EQ(w->Sectors->at(0).RadiusRatio, 0.5f);
    EXPECT_FLOAT_EQ(w->Sectors->at(1).RadiusRatio, 1);
    w->OptionPieChart->click();
    // Back in a pie, weights 15, 30 and 15 give 90, 180 and 90 degrees, so the third starts at 90
    // + 180 = 270.
    EXPECT_FLOAT_EQ(w->Sectors->at(1).SweepAngle, 180);
    EXPECT_FLOAT_EQ(w->Sectors->at(2).StartAngle, 270);

    userSets(1, 2, u"abc"_s); // letters: "15"
    EXPECT_EQ(cell(1, 2), u"15"_s);
    userSets(1, 1, u"新名字"_s);
    EXPECT_EQ(w->Sectors->at(0).Text, u"新名字"_s);

    // Text and weight emptied: the row loses colour and Id; its sector stays until "+"
    // drops the empty row.
    userSets(3, 1, QString());
    userSets(3, 2, QString());
    // The emptied row keeps its place but loses its colour and Id, and it no longer adds to the
    // sum: 15 + 30 = 45.
    EXPECT_TRUE(cell(3, 0).isEmpty());
    EXPECT_TRUE(cell(3, 3).isEmpty());
    EXPECT_EQ(w->SumAngle->text(), u"45"_s);
    // "+" drops the emptied row, and the new row takes its place and number, so the grid holds the
    // header plus three rows.
    w->AddSector->click();
    EXPECT_EQ(grid()->Rows(), 4);
    EXPECT_EQ(cell(3, 1), u"待修改文字3"_s);
}

TEST_F(ChartWindow, PreviewPicksExchangeOrInsertAndSyncTheDocument) {
    // Weights 1, 1 and 2 give 0 to 90, 90 to 180 and 180 to 360 clockwise. 45 and 60 degrees hit
    // the first sector, 270 the third.
    rows({{u"甲"_s, u"1"_s}, {u"乙"_s, u"1"_s}, {u"丙"_s, u"2"_s}});
    w->CreateWheel->click();
    const QStringList before = texts();
    // Two clicks on one sector: nothing moves, the document update still runs.
    pick(45);
    // A first pick sets the state and shows a cross cursor.
    EXPECT_EQ(w->PickState, 1);
    EXPECT_EQ(w->ChartPic->cursor().shape(), Qt::CrossCursor);
    const qsizetype steps = doc.UndoList().size();
    // A second pick on the same sector ends the pick without moving anything, yet still adds one
    // undo step.
    pick(60);
    EXPECT_EQ(w->PickState, 0);
    EXPECT_EQ(texts(), before);
    EXPECT_EQ(doc.UndoList().size(), steps + 1);
    EXPECT_EQ(doc.UndoList().last(), u"ReSortCector"_s);

    pick(45);  // 甲
    pick(270); // 丙: exchanged
    // After the exchange the third sector, 180 degrees wide, starts at 0, so 45 degrees now shows
    // its colour.
    EXPECT_EQ(texts(), (QStringList{u"丙"_s, u"乙"_s, u"甲"_s}));
    EXPECT_EQ(previewAt(45, 0.3), previewColour(w->Sectors->at(0).Color));
    // The grid keeps its order.
    EXPECT_EQ(cell(1, 1), u"甲"_s);

    // Insert mode with the document update off. 10 degrees falls in the first sector and 300 in
    // the last, so the first moves after the last.
    w->InsertSector->setChecked(true);
    w->CheckCDRRefresh->setChecked(false);
    pick(10);  // 丙
    pick(300); // 甲, the last: 丙 goes after it
    EXPECT_EQ(texts(), (QStringList{u"乙"_s, u"甲"_s, u"丙"_s}));
    // The move made with the update off added no undo step.
    EXPECT_EQ(doc.UndoList().size(), steps + 2);
    // The chart in the document followed the first exchange only.
    EXPECT_EQ(byId(w->Sectors->at(2).Id).IsOnShape(40 * std::cos(-M_PI / 4), 40 * std::sin(-M_PI / 4)), 2);
}

TEST_F(ChartWindow, AChangeOfTheListDropsAHalfMadePick) {
    // What a user does: a click on the preview, then on a grid row and "-".
    auto clickPreview = [&](double clockwiseDegrees) {
        const double side = w->ChartPic->width(), a = clockwiseDegrees * M_PI / 180;
        QTest::mouseClick(
            w->ChartPic, Qt::LeftButton, {},
            QPoint(int(side / 2 + side / 4 * std::cos(a)), int(side / 2 + side / 4 * std::sin(a))));
    };
    auto deleteRow = [&](int row) {
        // Clicks the cell so that its row becomes the active row, the one "-" deletes.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->CellRect(row, 1).center());
        ASSERT_EQ(grid()->ActiveRow(), row);
        w->DelSector->click();
    };
    rows({{u"甲"_s, u"1"_s}, {u"乙"_s, u"1"_s}, {u"丙"_s, u"2"_s}});
    const qsizetype told = ui->messages().size();
    // The pick refers to the third sector. Deleting rows 2 and 1 leaves it the only sector, so a
    // kept index would point past the end.
    clickPreview(270); // 丙, the third sector
    ASSERT_EQ(w->PickState, 1);
    deleteRow(2);
    deleteRow(1);
    ASSERT_EQ(texts(), QStringList{u"丙"_s});
    EXPECT_EQ(w->PickState, 0);
    EXPECT_EQ(w->ChartPic->cursor().shape(), Qt::ArrowCursor);
    // The next click is a first pick again, not a move from a sector that is gone.
    clickPreview(90);
    // The click raised no message and starts a new pick on sector 0.
    EXPECT_EQ(ui->messages().size(), told) << qPrintable(ui->messages().value(told));
    EXPECT_EQ(w->PickState, 1);
    EXPECT_EQ(w->FirstPick, 0);

    // Every other change of the list drops the pick as well.
    const std::pair<const char *, QPushButton *> changes[] = {{"+", w->AddSector},
                                                              {"随机顺序", w->CommandRandomPosition}};
    for (const auto &[name, button] : changes) {
        SCOPED_TRACE(name);
        // Starts a pick when the previous pass of the loop left none.
        if (w->PickState == 0)
            clickPreview(90);
        ASSERT_EQ(w->PickState, 1);
        button->click();
        EXPECT_EQ(w->PickState, 0);
        EXPECT_EQ(w->ChartPic->cursor().shape(), Qt::ArrowCursor);
    }
    EXPECT_EQ(ui->messages().size(), told);
}

TEST_F(ChartWindow, DeleteWithTheHeaderActiveRandomOrderAndColours) {
    rows({{u"甲"_s, u"1"_s}, {u"乙"_s, u"2"_s}, {u"丙"_s, u"3"_s}});
    // With the header row active, "-" deletes nothing and the window is not left busy.
    grid()->SetActiveCell(0, 1);
    w->DelSector->click();
    EXPECT_EQ(grid()->Rows(), 4);
    EXPECT_FALSE(w->Busy);
    // In rose mode the sweeps are equal, so once two sectors remain they start at 0 and 180 in
    // either order, as the random-order loop checks.
    w->OptionCoxComb->click();
    EXPECT_EQ(w->ChartKind, CoxCombKind);

    grid()->SetActiveCell(2, 1);
    w->DelSector->click();
    EXPECT_EQ(texts(), (QStringList{u"甲"_s, u"丙"_s}));
    EXPECT_EQ(w->SectorNums->text(), u"2"_s);

    const QList<qint32> colours = {w->Sectors->at(0).Color, w->Sectors->at(1).Color};
    // New colours go to the sector list only; column 3 keeps the old ones.
    w->CommandRandomColor->click();
    EXPECT_NE(w->Sectors->at(0).Color, colours[0]);
    EXPECT_EQ(cell(1, 3).toInt(), colours[0]); // the grid keeps its colours

    bool swapped = false;
    // A random order can repeat the current one, so up to 20 tries are made to see the swap.
    for (int i = 0; i < 20 && !swapped; ++i) {
        w->CommandRandomPosition->click();
        swapped = texts() == QStringList{u"丙"_s, u"甲"_s};
        EXPECT_FLOAT_EQ(w->Sectors->at(0).StartAngle, 0);
        EXPECT_FLOAT_EQ(w->Sectors->at(1).StartAngle, 180);
    }
    EXPECT_TRUE(swapped);
    EXPECT_EQ(cell(1, 1), u"甲"_s);

    // Deleting both remaining rows leaves no sector list and a white preview.
    grid()->SetActiveCell(1, 1);
    w->DelSector->click();
    grid()->SetActiveCell(1, 1);
    w->DelSector->click();
    EXPECT_FALSE(w->Sectors.has_value());
    EXPECT_EQ(previewAt(0, 0.3), 0xFFFFFFu);
}

TEST_F(ChartWindow, PictureModeIgnoresPicksAndDragsOutFiles) {
    // Without sectors the button does nothing.
    w->SavePic->click(); // no sectors: nothing
    EXPECT_FALSE(w->PictureMode);
    rows({{u"甲"_s, u"1"_s}, {u"乙"_s, u"3"_s}});
    // A pending pick is dropped when picture mode starts, and picks made in that mode are ignored.
    pick(45);
    w->SavePic->click();
    EXPECT_TRUE(w->PictureMode);
    EXPECT_EQ(w->PickState, 0);
    EXPECT_EQ(w->SavePic->text(), u"返回饼图排序"_s);
    EXPECT_FALSE(w->FrameSaveas->isHidden());
    EXPECT_TRUE(w->FrameSort->isHidden());
    EXPECT_TRUE(w->OptionEMF->isChecked());
    EXPECT_TRUE(w->ChartPic->Draggable());
    pick(45);
    EXPECT_EQ(w->PickState, 0);

    // Dragging writes a file into the PieChart folder and hands it over as one URL; the test takes
    // ownership of the returned mime data.
    std::unique_ptr<QMimeData> emf(w->ChartPic_OLEStartDrag());
    ASSERT_TRUE(emf);
    ASSERT_EQ(emf->urls().size(), 1);
    const QString emfPath = emf->urls().front().toLocalFile();
    EXPECT_TRUE(emfPath.startsWith(pathOf(u"PieChart/"_s))) << emfPath.toStdString();
    EXPECT_TRUE(emfPath.endsWith(u".emf"_s));
    QFile file(emfPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An EMF header carries the signature " EMF" at byte 40.
    EXPECT_EQ(file.read(44).mid(40, 4), QByteArray(" EMF"));

    w->OptionJPG->setChecked(true);
    // With JPG chosen, the file is detected as JPEG by its content and has the preview's size.
    std::unique_ptr<QMimeData> jpg(w->ChartPic_OLEStartDrag());
    ASSERT_TRUE(jpg);
    const QString jpgPath = jpg->urls().front().toLocalFile();
    EXPECT_TRUE(jpgPath.endsWith(u".jpg"_s));
    QImageReader reader(jpgPath);
    EXPECT_EQ(reader.format(), QByteArray("jpeg")); // a real JPEG under the ".jpg" name
    EXPECT_EQ(reader.size(), w->ChartPic->size());

    // Leaving picture mode unchecks both formats and turns dragging off, after which a drag
    // returns null.
    w->SavePic->click();
    EXPECT_FALSE(w->PictureMode);
    EXPECT_FALSE(w->OptionEMF->isChecked());
    EXPECT_FALSE(w->OptionJPG->isChecked());
    EXPECT_FALSE(w->ChartPic->Draggable());
    EXPECT_EQ(w->ChartPic_OLEStartDrag(), nullptr);
}

TEST_F(ChartWindow, DiameterBoxHoldsANumberOnly) {
    w->PieChartWidth->setText(QString());
    // Empty text becomes 0. Signs, letters and extra dots are dropped while the first dot is kept,
    // so "-12a.5.3" reads 12.53.
    EXPECT_EQ(w->PieChartWidth->text(), u"0"_s);
    w->PieChartWidth->setText(u"-12a.5.3"_s);
    EXPECT_EQ(w->PieChartWidth->text(), u"12.53"_s);
    // The guard flag is down again after the box rewrote its own text.
    EXPECT_FALSE(w->DiameterGuard);
}

TEST_F(ChartWindow, CreateReplacesTheRowIdsAndTheReorderLoopMovesPies) {
    rows({{u"甲"_s, u"1"_s}, {u"乙"_s, u"1"_s}, {u"丙"_s, u"2"_s}});
    w->CreateWheel->click();
    ASSERT_EQ(w->Sectors->size(), 3);
    for (int r = 1; r <= 3; ++r) {
        // Create writes each new sector Id into column 0, and each Id names a shape in the
        // document.
        EXPECT_EQ(cell(r, 0), w->Sectors->at(r - 1).Id);
        EXPECT_FALSE(byId(cell(r, 0)).IsNull());
    }
    // The chart string kept by the window matches one built from the sector list.
    EXPECT_EQ(w->ChartStr, ChartString(*w->Sectors, false, true));
    EXPECT_EQ(doc.UndoList().last(), u"生成转盘"_s);

    const SectorList made = *w->Sectors;
    // Exchange 甲 and 丙, a click beside every pie, then the same pie twice, then Esc.
    clickSector(made[0], 80);
    input->click(300, 300);
    clickSector(made[2], 80);
    clickSector(made[1], 80);
    clickSector(made[1], 80);
    input->cancel();
    w->StartWheelSort->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(texts(), (QStringList{u"丙"_s, u"乙"_s, u"甲"_s}));
    // Six inputs were requested, one for each queued answer; the first asks for cursor 396, a
    // 100-second wait and no snapping.
    ASSERT_EQ(input->requests.size(), 6u);
    EXPECT_EQ(input->requests[0].cursorShape, 396);
    EXPECT_EQ(input->requests[0].timeoutSeconds, 100);
    EXPECT_FALSE(input->requests[0].snap);
    EXPECT_EQ(doc.UndoList().mid(doc.UndoList().size() - 2),
              (QStringList{u"ReSortSector"_s, u"ReSortSector"_s}));
    // 丙's pie now starts at 0, and the chart string on the pies says so.
    const draw::Shape pie = byId(w->Sectors->at(0).Id);
    EXPECT_EQ(pie.IsOnShape(40 * std::cos(-M_PI / 4), 40 * std::sin(-M_PI / 4)), 2);
    // The string stored on the shape equals the window's chart string, so the document holds the
    // new order.
    EXPECT_EQ(pie.Properties().Item(QString::fromUtf16(ChartPropertyName), 1).toString(), w->ChartStr);
    EXPECT_EQ(w->ChartStr, ChartString(*w->Sectors, false, true));
}

TEST_F(ChartWindow, ReorderAsksToRebuildMissingPiesAndAlwaysShowsTheWindowAgain) {
    // No chart yet.
    w->StartWheelSort->click();
    EXPECT_EQ(ui->messages().last(), u"先选中任意一块扇区，加载所有扇区信息"_s);

    rows({{u"甲"_s, u"1"_s}, {u"乙"_s, u"1"_s}, {u"丙"_s, u"2"_s}});
    w->CreateWheel->click();
    const QString gone = w->Sectors->at(1).Id;
    byId(gone).Delete();
    // Answering cancel to the rebuild question leaves the missing Id in place and starts no input
    // loop.
    ui->answer(platform::vbCancel);
    w->StartWheelSort->click();
    EXPECT_EQ(ui->messages().last(), u"检测到扇区缺失，是否重建扇区？"_s);
    EXPECT_EQ(w->Sectors->at(1).Id, gone);
    EXPECT_TRUE(input->requests.empty());

    ui->answer(platform::vbOK);
    // OK rebuilds the pie under a new Id with the sector's colour; the loop then finds no queued
    // input and ends.
    w->StartWheelSort->click(); // rebuilt, then the loop ends at once (no click queued)
    EXPECT_NE(w->Sectors->at(1).Id, gone);
    const draw::Shape rebuilt = byId(w->Sectors->at(1).Id);
    ASSERT_FALSE(rebuilt.IsNull());
    EXPECT_NEAR(rebuilt.EllipseHRadius(), 80, 1e-9);
    EXPECT_EQ(CdrColorToRgb(rebuilt.Fill().UniformColor()), w->Sectors->at(1).Color);
    EXPECT_TRUE(w->isVisible());

    // A pie deleted while the loop waits: the click is refused with a message.
    const QString second = w->Sectors->at(2).Id;
    // One click is queued for the wrapped source.
    input->click(0, 0);
    struct DeletingInput : draw::UserInputSource {
        std::shared_ptr<draw::ScriptedUserInput> inner;
        std::function<void()> before;
        draw::UserInputAnswer request(const draw::Document &d, const draw::UserInputRequest &r) override {
            if (before)
                std::exchange(before, nullptr)();
            return inner->request(d, r);
        }
    };
    auto deleting = std::make_shared<DeletingInput>();
    deleting->inner = input;
    deleting->before = [&] { byId(second).Delete(); };
    // Every request now passes through the wrapper.
    app.SetUserInputSource(deleting);
    w->StartWheelSort->click();
    EXPECT_EQ(ui->messages().last(), u"扇区缺失，请修复！"_s);
    EXPECT_TRUE(w->isVisible());

    // The host fails before the first move: the door tells it, the window comes back.
    struct FailingInput : draw::UserInputSource {
        draw::UserInputAnswer request(const draw::Document &, const draw::UserInputRequest &) override {
            // Throws on every request.
            throw draw::HostError(u"绘图程序已退出"_s);
        }
    };
    app.SetUserInputSource(std::make_shared<FailingInput>());
    ui->answer(platform::vbOK); // the rebuild question: the pie deleted above
    w->StartWheelSort->click();
    // The error's text reaches the message, and the window is shown again.
    EXPECT_TRUE(ui->messages().last().contains(u"绘图程序已退出"_s));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ChartWindow, LoadFromAChartAlsoAfterSaveCloseAndReopen) {
    rows({{u"甲"_s, u"1"_s}, {u"乙"_s, u"3"_s}});
    w->OptionCoxComb->click();
    // Rose mode and the horizontal option are restored by the load further down.
    w->OptionHorizon->setChecked(true);
    w->CreateWheel->click();
    const SectorList made = *w->Sectors;

    // A legend text is no chart shape.
    const draw::Shape legend =
        doc.ActivePage().Shapes().FindShape({.Recursive = true, .Query = u"@type='text:artistic'"_s});
    // A selected shape that is not a chart piece gives one message and an empty selection another;
    // neither leaves the window busy.
    legend.CreateSelection();
    w->LoadFromCDR->click();
    EXPECT_EQ(ui->messages().last(), u"没有找到Quorvilla插件创建的饼图"_s);
    doc.ClearSelection();
    w->LoadFromCDR->click();
    EXPECT_EQ(ui->messages().last(), u"没有选中任何一个饼图扇区，请选择任一扇区！"_s);
    EXPECT_FALSE(w->Busy);

    const QString path = pathOf(u"chart.qvd"_s);
    doc.SaveAs(path);
    doc.Close();
    // A fresh window after the save and reopen, so nothing can come from the old window's state.
    auto fresh = std::make_unique<CDRLuckyWheel>();
    w = std::move(fresh);
    w->show();
    doc = app.OpenDocument(path);
    ASSERT_TRUE(CheckAppRun(true));
    // The shape's own fill wins over the stored colour: the load reads 0x336699 for the second
    // sector and writes it to column 3.
    byId(made[1].Id).ApplyUniformFill(RgbToCdrColor(0x336699)); // recoloured after the reopen
    byId(made[1].Id).CreateSelection();
    w->LoadFromCDR->click();
    ASSERT_TRUE(w->Sectors.has_value());
    EXPECT_TRUE(w->OptionCoxComb->isChecked());
    EXPECT_EQ(w->ChartKind, CoxCombKind);
    EXPECT_TRUE(w->OptionHorizon->isChecked());
    EXPECT_EQ(grid()->Rows(), 3);
    EXPECT_EQ(cell(1, 1), u"甲"_s);
    EXPECT_EQ(cell(2, 2), u"1"_s); // a rose chart's weights are its ratios
    // Weights 1 and 3 reload as the radius ratios 1/3 and 1.
    EXPECT_EQ(cell(1, 2), u"0.3333333"_s);
    EXPECT_EQ(cell(1, 0), made[0].Id);
    EXPECT_EQ(w->Sectors->at(0).Color, made[0].Color);
    EXPECT_EQ(w->Sectors->at(1).Color, 0x336699);
    EXPECT_EQ(cell(2, 3).toInt(), 0x336699);
    EXPECT_FALSE(w->Busy);
    // The reopened chart still reorders: every pie is found.
    draw::ShapeRange pies;
    // Every pie is found again by its Id.
    EXPECT_TRUE(CollectSectorShapes(doc, *w->Sectors, pies));
}

TEST_F(ChartWindow, AChartWithANumberBeyondASingleIsRefusedAsDamaged) {
    rows({{u"甲"_s, u"1"_s}, {u"乙"_s, u"3"_s}});
    w->CreateWheel->click();
    const draw::Shape pie = byId(w->Sectors->at(0).Id);
    const QString name = QString::fromUtf16(ChartPropertyName);
    const QString stored = pie.Properties().Item(name, 1).toString();
    // The first sector's radius ratio as a drawing holding "1e39" would have it.
    QStringList parts = stored.split(QChar(u'\0'));
    ASSERT_GE(parts.size(), 10);
    // 1e39 exceeds the largest float, about 3.4e38.
    parts[9] = u"1e39"_s;
    pie.Properties().SetItem(name, 1, parts.join(QChar(u'\0')));

    auto fresh = std::make_unique<CDRLuckyWheel>();
    w = std::move(fresh);
    w->show();
    pie.CreateSelection();
    const qsizetype told = ui->messages().size();
    w->LoadFromCDR->click();
    // Exactly one message, and nothing is loaded: no sectors, no chart string, only the header
    // row.
    ASSERT_EQ(ui->messages().size(), told + 1);
    EXPECT_TRUE(ui->messages().last().contains(u"扇区数值超出单精度范围"_s))
        << qPrintable(ui->messages().last());
    EXPECT_FALSE(w->Sectors.has_value()) << "nothing of the damaged chart is taken";
    EXPECT_TRUE(w->ChartStr.isEmpty());
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_FALSE(w->Busy);
}

TEST_F(ChartWindow, LoadFromTextsReadsEveryLineInReadingOrder) {
    rows({{u"旧的"_s, u"9"_s}});
    // The artistic text sits at y 10 and the paragraph at y 100; the paragraph's lines are
    // expected first.
    const draw::Shape second = layer.CreateArtisticText(20, 10, u"二等奖 一个\r\r谢谢参与"_s);
    const draw::Shape first =
        layer.CreateParagraphText(0, 100, 60, 40, u"一等奖 10\r10 一等奖\r\r  \r特 等 奖 5"_s);
    draw::ShapeRange({first, second}).CreateSelection();
    w->LoadSectorString->click();
    // The old row is replaced, leaving the header plus five rows.
    EXPECT_EQ(grid()->Rows(), 6);
    // A number before or after the text is the weight. When a number is present, spaces inside the
    // text are removed, as in "特 等 奖 5". A line without a number keeps its text and gets 15, and
    // blank lines make no row.
    const QStringList expected[] = {{u"一等奖"_s, u"10"_s},
                                    {u"一等奖"_s, u"10"_s},
                                    {u"特等奖"_s, u"5"_s},
                                    {u"二等奖 一个"_s, u"15"_s},
                                    {u"谢谢参与"_s, u"15"_s}};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(cell(r, 1), expected[r - 1][0]) << r;
        EXPECT_EQ(cell(r, 2), expected[r - 1][1]) << r;
        EXPECT_EQ(cell(r, 0).size(), 21);
        EXPECT_FALSE(cell(r, 3).isEmpty());
    }
    // 10 + 10 + 5 + 15 + 15 = 55, so the third sweep is 360 * 5 / 55.
    EXPECT_EQ(w->SumAngle->text(), u"55"_s);
    ASSERT_EQ(w->Sectors->size(), 5);
    EXPECT_FLOAT_EQ(w->Sectors->at(2).SweepAngle, 360.0f * 5 / 55);
    EXPECT_FALSE(w->Busy);

    // Texts of empty lines only: the rows go, no row comes.
    const draw::Shape empty = layer.CreateArtisticText(0, 200, u"\r  \r"_s);
    empty.CreateSelection();
    w->LoadSectorString->click();
    // The old rows are gone and the grid holds only the header.
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_EQ(w->SectorNums->text(), u"0"_s);
}

TEST_F(ChartWindow, HelpPageAndTheIconDoor) {
    QUrl opened;
    // The hook receives the URL instead of the shell opening it.
    platform::SetShellOpenHook([&](const QUrl &u) {
        opened = u;
        return true;
    });
    w->Quorvilla();
    // The hook is removed so later tests open nothing.
    platform::SetShellOpenHook({});
    EXPECT_TRUE(opened.toString().endsWith(u"/html/18.html"_s)) << opened.toString().toStdString();

    w.reset();
    // With the window gone and the registry emptied, registering the colour tools must be enough
    // to make the form openable by name.
    ClearFormRegistry();
    RegisterColourTools();
    QWidget *opened6 = OpenForm(u"CDRLuckyWheel"_s);
    EXPECT_NE(qobject_cast<CDRLuckyWheel *>(opened6), nullptr);
    UnloadForm(u"CDRLuckyWheel"_s);
    ClearFormRegistry();
}
