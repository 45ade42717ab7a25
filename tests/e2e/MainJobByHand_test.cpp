// The main job as a new user meets it, on the program's binary under openbox, by real input
// alone: the program started fresh on a home of its own, with the start-up sample 示例名片
// never saved and no office running. Icon 1 opens 可变数据排版; the user moves it aside,
// clicks 张明's name on the first card, and makes the template with the window's own 元素 ＋;
// 动作 ＋, the element ticked into the row and the row's double-click open the action editor,
// where 所选文本可变 and column A make the name variable. 关联Excel数据 starts the office,
// whose start centre the user opens the workbook in (from the file manager), and back in the
// data-source dialog 刷新, the workbook and OK link it. 批量 then asks once for a save: 元素 ＋
// named the element in the drawing, so it holds a change of the user's and has no file yet.
// 另存为 in the host's 文件 menu with a typed name, 批量 again: the copies are made without a
// word; one Ctrl+Z takes them all away. What the drawing holds is read back from the file the
// host saves (its native format, CBOR), what is on the screen from the X server.
#include "OfficeOnDesktop.h"
#include "ProgramWithOffice.h"

#include "tables/XlsxWriter.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qv::e2e;

namespace {

const QStringList kRecords{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"),
                           QStringLiteral("赵六"), QStringLiteral("钱七")};
// The name texts of the sample's cards, first card first.
const QStringList kCardNames{QStringLiteral("张明"), QStringLiteral("李静"), QStringLiteral("王磊"),
                             QStringLiteral("赵雪"), QStringLiteral("陈晨"), QStringLiteral("刘洋"),
                             QStringLiteral("周婷"), QStringLiteral("孙浩")};
// 张明's card is the only one of this colour.
const QRgb kFirstCard = qRgb(230, 240, 250);

// Where the controls lie, from the top left of the window's client area, with the project's
// fonts. The variable-data window:
const QPoint kBatch{150, 11};             // 批量 in the menu bar
const QPoint kAddElement{55, 142};        // 元素 ＋
const QPoint kAddAction{317, 142};        // 动作 ＋
const QPoint kFirstElementMark{113, 202}; // the 选中 box of the first element row
const QPoint kFirstAction{364, 202};      // the 动作 cell of the first action row
// The action editor "对象属性变化" (OK from its bottom right):
const QPoint kWholeTextVariable{62, 204};    // 所选文本可变
const QPoint kFirstVariableColumn{144, 254}; // the Excel列号 cell of the first variable
const QPoint kEditorOkFromBottomRight{-52, -24};
// The data-source dialog: the first workbook of the list, below 刷新.
constexpr int kFirstWorkbookY = 140;

// What a drawing saved by the host holds: the story of the text named 姓名 in each copy of
// the batch (the groups QV_Group_1, 2, …, in that order), and those of the texts named 姓名
// lying on the page's own layers.
struct Drawing {
    QString problem;
    QStringList copies;
    QStringList pageNames;
    QCborValue pages;
};

std::string joined(const QStringList& texts) {
    return texts.join(QStringLiteral(" | ")).toStdString();
}

QString storyOf(const QCborMap& shape) {
    return shape.value(QStringLiteral("text")).toMap().value(QStringLiteral("text")).toString();
}

// The story of the first text named 姓名 in the shape or below it.
QString nameIn(const QCborMap& shape) {
    if (shape.value(QStringLiteral("name")).toString() == QStringLiteral("姓名"))
        return storyOf(shape);
    for (const QCborValue& child : shape.value(QStringLiteral("children")).toArray())
        if (const QString found = nameIn(child.toMap()); !found.isNull())
            return found;
    return {};
}

void collectCopies(const QCborMap& shape, QMap<int, QString>& copies) {
    const QString name = shape.value(QStringLiteral("name")).toString();
    if (name.startsWith(QStringLiteral("QV_Group_"))) {
        copies.insert(name.mid(9).toInt(), nameIn(shape));
        return;
    }
    for (const QCborValue& child : shape.value(QStringLiteral("children")).toArray())
        collectCopies(child.toMap(), copies);
}

Drawing unread(const QString& problem) {
    Drawing d;
    d.problem = problem;
    return d;
}

Drawing readDrawing(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unread(QStringLiteral("cannot read ") + path);
    const QCborMap root = QCborValue::fromCbor(file.readAll()).toMap();
    if (root.value(QStringLiteral("format")).toString() != QStringLiteral("QuorvillaDrawing"))
        return unread(path + QStringLiteral(" is no drawing of the host"));
    Drawing d;
    d.pages = root.value(QStringLiteral("pages"));
    QMap<int, QString> copies;
    for (const QCborValue& page : d.pages.toArray())
        for (const QCborValue& layer : page.toMap().value(QStringLiteral("layers")).toArray()) {
            const bool own = layer.toMap().value(QStringLiteral("kind")).toInteger() == 0;
            for (const QCborValue& shape : layer.toMap().value(QStringLiteral("shapes")).toArray()) {
                collectCopies(shape.toMap(), copies);
                if (own && shape.toMap().value(QStringLiteral("name")).toString() == QStringLiteral("姓名"))
                    d.pageNames << storyOf(shape.toMap());
            }
        }
    if (!copies.isEmpty())
        for (int n = 1; n <= copies.lastKey(); ++n)
            d.copies << copies.value(n, QStringLiteral("<none>"));
    return d;
}

class MainJobByHand : public ProgramWithOffice {
  protected:
    void SetUp() override {
        ProgramWithOffice::SetUp();
        if (HasFatalFailure())
            return;
        folder = QFileInfo(copy.Home()).path();
        workbook = folder + QStringLiteral("/records.xlsx");
        qv::XlsxSheet sheet;
        sheet.Rows = int(kRecords.size());
        sheet.Columns = 1;
        for (int r = 0; r < kRecords.size(); ++r)
            sheet.Texts.insert({r + 1, 1}, kRecords[r]);
        ASSERT_TRUE(qv::WriteXlsxWorkbook(workbook, sheet));
    }

    std::string seen() {
        SaveShot(x, QStringLiteral("mainjob-by-hand-failed"));
        return (order() + QStringLiteral("; active: ") + x.name(x.active())).toStdString();
    }

    // A point of window `w`, from the top left of its client area.
    QPoint at(xcb_window_t w, const QPoint& offset) { return x.geometry(w).topLeft() + offset; }

    // The window opens over the middle of the page: the user drags it by its title to the
    // right, where it leaves the cards free.
    void moveAside(xcb_window_t w) {
        const QRect before = x.geometry(w);
        const QPoint title = before.topLeft() + QPoint(before.width() / 2, -10);
        x.drag(title, title + QPoint(480, 0));
        ASSERT_TRUE(WaitUntil([&] { return x.geometry(w).left() > before.left() + 300; }, 5000))
            << "the window did not move: " << seen();
        Pause(500);
    }

    // A point of 张明's name on the screen: the topmost dark pixel in the top left quarter of
    // the first card (the name is black, the title under it grey), a little down its stroke.
    QPoint onTheFirstName() {
        const QImage shot = x.screenshot();
        QRect card;
        for (int y = 0; y < shot.height(); ++y)
            for (int x0 = 0; x0 < shot.width(); ++x0)
                if (shot.pixel(x0, y) == kFirstCard)
                    card |= QRect(x0, y, 1, 1);
        for (int y = card.top(); y < card.center().y(); ++y)
            for (int x0 = card.left(); x0 < card.center().x(); ++x0) {
                const QColor c = shot.pixelColor(x0, y);
                if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                    return QPoint(x0, y + 3);
            }
        return {};
    }

    // The user turns to `w` as a person does, a click on a task bar: whether it then has the
    // keyboard and lies over the office. (An activation with nothing pressed is what the
    // window manager does as the office moves its windows, and the office takes the keyboard
    // again.)
    bool turnTo(xcb_window_t w) {
        x.turnTo(w);
        const bool turned = WaitUntil(
            [&] {
                const std::vector<xcb_window_t> office = officeWindows();
                return x.active() == w && std::all_of(office.begin(), office.end(),
                                                      [&](xcb_window_t o) { return level(o) < level(w); });
            },
            10000);
        Pause(500);
        return turned;
    }

    // Waits for the host to show the drawing saved (no changed mark) or changed.
    bool hostShows(bool changed) {
        return WaitUntil([&] { return x.name(host).contains(QStringLiteral("* - ")) == changed; }, 60000);
    }

    // The host's Ctrl+S, and what the file then holds.
    Drawing saveAndRead(const QString& path) {
        if (!turnTo(host))
            return unread(QStringLiteral("the host is not in front with the keyboard: ") +
                          QString::fromStdString(seen()));
        x.keys({kCtrl, 0x0073 /*s*/});
        if (!hostShows(false))
            return unread(QStringLiteral("Ctrl+S did not save the drawing: ") +
                          QString::fromStdString(seen()));
        return readDrawing(path);
    }

    QString folder, workbook;
};

TEST_F(MainJobByHand, TheStartUpSampleIsTemplatedLinkedSavedAsAndBatchedAndOneUndoTakesTheCopiesAway) {
    ASSERT_EQ(x.name(host), QStringLiteral("示例名片 - CorelDRAW 2021"))
        << "not the start-up sample, unchanged";

    // 可变数据排版, moved aside; 张明's name clicked in the host, and 元素 ＋.
    x.click(onIcon(1));
    const xcb_window_t vardata = x.waitFor(kVariableData, 20000);
    ASSERT_NE(vardata, 0u) << "icon 1 opened no variable-data window: " << seen();
    Pause(800);
    ASSERT_NO_FATAL_FAILURE(moveAside(vardata));
    const QPoint name = onTheFirstName();
    ASSERT_FALSE(name.isNull()) << "张明's card is not on the screen: " << seen();
    x.click(name);
    Pause(800);
    x.click(at(vardata, kAddElement));
    ASSERT_TRUE(hostShows(true)) << "元素 ＋ left the drawing unchanged: " << seen();
    SaveShot(x, QStringLiteral("mainjob-by-hand-element"));

    // The action: 动作 ＋, the element ticked into the row, the row opened by a click and a
    // double-click; in the editor the whole name variable, column A, OK.
    x.click(at(vardata, kAddAction));
    Pause(800);
    x.click(at(vardata, kFirstElementMark));
    Pause(800);
    x.click(at(vardata, kFirstAction));
    Pause(800);
    x.doubleClick(at(vardata, kFirstAction));
    const xcb_window_t editor = x.waitFor(QStringLiteral("对象属性变化"), 10000);
    ASSERT_NE(editor, 0u) << "the action row opened no editor: " << seen();
    Pause(800);
    x.click(at(editor, kWholeTextVariable));
    Pause(800);
    // The column's list opens on its first letter, A: the user takes it.
    x.doubleClick(at(editor, kFirstVariableColumn));
    Pause(800);
    x.keys({kEnter});
    Pause(800);
    SaveShot(x, QStringLiteral("mainjob-by-hand-action"));
    x.click(x.geometry(editor).bottomRight() + kEditorOkFromBottomRight);
    ASSERT_TRUE(WaitUntil([&] { return x.find(QStringLiteral("对象属性变化")) == 0; }, 10000))
        << "the editor's OK left it open: " << seen();
    ASSERT_NE(x.waitFor(kVariableData, 10000), 0u)
        << "the variable-data window did not come back: " << seen();
    Pause(800);

    // 关联Excel数据 with no office running: the office starts and shows its start centre; the
    // user opens the workbook from the file manager (which hands it to the running office),
    // turns back to the data-source dialog, presses 刷新, clicks the workbook and OK.
    const xcb_window_t dialog = linkExcelData(vardata);
    ASSERT_NE(dialog, 0u) << "关联Excel数据 showed no data-source dialog: " << seen();
    ASSERT_NE(waitForOfficeWindow(120000), 0u) << "关联Excel数据 showed no office: " << seen();
    ASSERT_FALSE(OfficesOnPipe(pipe).isEmpty()) << "the office is not the one the program started";
    OwnOffice fileManager;
    ASSERT_TRUE(fileManager.start(OfficeProgram(QStringLiteral("soffice")), {workbook}));
    ASSERT_NE(x.waitFor(QStringLiteral("records.xlsx - LibreOffice Calc"), 60000), 0u)
        << "the workbook did not open in the office: " << seen();
    Pause(800);
    ASSERT_TRUE(turnTo(dialog)) << seen();
    refresh(dialog);
    Pause(1500);
    const QRect source = x.geometry(dialog);
    x.click(QPoint(source.center().x(), source.top() + kFirstWorkbookY));
    Pause(1500);
    SaveShot(x, QStringLiteral("mainjob-by-hand-data-source"));
    clickOk(dialog);
    ASSERT_TRUE(WaitUntil([&] { return x.find(kDataSource) == 0; }, 10000)) << seen();
    // The window manager gives the keyboard to the office's window as the dialog goes: the
    // user turns back to the variable-data window.
    ASSERT_TRUE(turnTo(vardata)) << seen();

    // 批量 on the never-saved sample: one box asks for a save, the user answers it, and no
    // second one follows once the program has done with the answer (the busy pointer it
    // shows while it calls on the office gone).
    x.pointTo(at(vardata, kBatch));
    Pause(300);
    idlePointer = x.pointerPicture();
    x.click(at(vardata, kBatch));
    ASSERT_TRUE(WaitUntil([&] { return !messageBoxes().empty(); }, 30000))
        << "批量 asked nothing: " << seen();
    SaveShot(x, QStringLiteral("mainjob-by-hand-save-first"));
    const std::vector<xcb_window_t> asked = messageBoxes();
    ASSERT_EQ(asked.size(), 1u) << seen();
    ASSERT_NO_FATAL_FAILURE(waitForFocus(asked.front()));
    x.keys({kEnter});
    ASSERT_TRUE(WaitUntil([&] { return messageBoxes() != asked; }, 5000)) << "the box took no answer: " << seen();
    ASSERT_TRUE(WaitUntil([&] { return pointerStaysIdle(); }, 60000)) << "the program still waits: " << seen();
    ASSERT_TRUE(x.caughtUp(host)) << "the program did not answer: " << seen();
    ASSERT_TRUE(messageBoxes().empty()) << "批量 asked again: " << seen();
    EXPECT_EQ(x.name(host), QStringLiteral("示例名片* - CorelDRAW 2021"));

    // 另存为 in the host's 文件 menu (opened by a click, its entry taken by the keyboard from
    // the bottom: 关闭, 另存为...), the name typed.
    const QString saved = folder + QStringLiteral("/名片.qvd");
    ASSERT_TRUE(turnTo(host)) << seen();
    x.click(x.geometry(host).topLeft() + QPoint(21, 11));
    Pause(800);
    x.keys({0xff52 /*Up*/});
    Pause(200);
    x.keys({0xff52 /*Up*/});
    Pause(200);
    x.keys({kEnter});
    ASSERT_NO_FATAL_FAILURE(nameTheFile(saved));
    ASSERT_TRUE(WaitUntil([&] { return x.name(host) == QStringLiteral("名片.qvd - CorelDRAW 2021"); }, 20000))
        << "另存为 did not save the drawing: " << seen();
    const Drawing before = readDrawing(saved);
    ASSERT_EQ(before.problem.toStdString(), "");
    EXPECT_EQ(joined(before.copies), "") << "the batch that asked for a save laid copies out";
    EXPECT_EQ(joined(before.pageNames), joined(kCardNames));

    // 批量 again: the copies, one per record, without a word (none once the program has
    // done with the batch).
    ASSERT_TRUE(turnTo(vardata)) << seen();
    x.pointTo(at(vardata, kBatch));
    Pause(300);
    idlePointer = x.pointerPicture();
    x.click(at(vardata, kBatch));
    ASSERT_TRUE(hostShows(true)) << "批量 changed nothing: " << seen();
    ASSERT_TRUE(WaitUntil([&] { return pointerStaysIdle(); }, 60000)) << "the program still waits: " << seen();
    ASSERT_TRUE(x.caughtUp(host)) << "the program did not answer: " << seen();
    SaveShot(x, QStringLiteral("mainjob-by-hand-batched"));
    ASSERT_TRUE(messageBoxes().empty()) << "批量 asked again after the save: " << seen();
    const Drawing batched = saveAndRead(saved);
    ASSERT_EQ(batched.problem.toStdString(), "");
    EXPECT_EQ(joined(batched.copies), joined(kRecords));

    // One undo: the page as it was before the batch.
    x.keys({kCtrl, 0x007a /*z*/});
    ASSERT_TRUE(hostShows(true)) << "Ctrl+Z undid nothing: " << seen();
    const Drawing undone = saveAndRead(saved);
    ASSERT_EQ(undone.problem.toStdString(), "");
    EXPECT_EQ(joined(undone.copies), "");
    EXPECT_EQ(joined(undone.pageNames), joined(kCardNames)) << "张明's name is not back on its card";
    EXPECT_TRUE(undone.pages == before.pages) << "one undo left the page otherwise than before the batch";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
