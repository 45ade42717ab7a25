// The favourites window over a real settings database in a temporary program folder,
// with sites and categories holding real JPEG, PNG and BMP bytes. The desktop's opener
// is replaced by a hook that records the address; the clipboard is the offscreen one.
#include "common/FlexGrid.h"
#include "common/FlexGridModel.h"
#include "host/WindowRegistry.h"
#include "images/Favorites.h"
#include "platform/ShellOpen.h"
#include "platform/core/ProgramFolder.h"
#include "support/ProgramFolderFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

using namespace qv;

namespace {

// Turns UTF-8 literals into QString so Chinese names and messages compare exactly.
QString q(const char* s) { return QString::fromUtf8(s); }

// Encodes a 20 × 20 picture of one colour in the named format into memory, giving real icon bytes
// for the JPEG, PNG and BMP readers.
QByteArray PictureBytes(const char* format, QColor colour = Qt::red) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

class FavoritesTest : public test::ProgramFolderFixture {
protected:
    // The hook records each address the window would open and reports success, so no browser
    // starts; the clipboard is emptied so no picture from an earlier test reaches GetIcon_Click.
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        platform::SetShellOpenHook([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        // QPointer is null when the window has already closed itself, and deleting null does
        // nothing; clearing the registry keeps factories registered in one test, such as the
        // capture window's, from reaching the next.
        delete window.data();
        ClearFormRegistry();
        // An empty hook restores the desktop opener before the program folder is taken down.
        platform::SetShellOpenHook({});
        ProgramFolderFixture::TearDown();
    }

    void addClass(const QString& name, const QByteArray& icon) {
        // Each category's description is its name with a fixed suffix.
        execSql(q("INSERT INTO FavoritesClass (Class, DesCription, Icon) VALUES (?, ?, ?)"),
                {name, name + q("的网址"), icon});
    }
    // A null QVariant frequency is stored as SQL NULL, which a first open turns into 1.
    void addSite(const QString& cls, const QString& url, const QString& desc, const QByteArray& icon,
                 const QVariant& frequency) {
        execSql(q("INSERT INTO Favorites (Class, Url, DesCription, Icon, Frequency) VALUES (?, ?, ?, ?, ?)"),
                {cls, url, desc, icon, frequency});
    }
    Favorites* open() {
        // Loads the window through the form registry, where InvokeFormMethod and LoadedForm later
        // find it by the same name.
        RegisterFormFactory(q("Favorites"), [] { return new Favorites; });
        window = static_cast<Favorites*>(LoadForm(q("Favorites")));
        return window.data();
    }
    // The addresses of the site tiles row pair by row pair, "" where no tile is.
    QStringList tileRow(int pair) const {
        QStringList out;
        for (int c = 1; c <= 10; ++c)
            out << window->Grid1->CellTag(2 * pair, c);
        return out;
    }
    void edit(FlexGrid* grid, int row, int col, const QString& text) {
        // Writing through the model with EditRole stands for typing into the cell; the tests read
        // the database afterwards to see the window stored the change.
        grid->Cells()->setData(grid->Cells()->index(row, col), text, Qt::EditRole);
    }
    QVariant frequencyOf(const QString& url) {
        return queryValue(q("SELECT Frequency FROM Favorites WHERE Url = ?"), {url});
    }
    void chooseView(int index) {
        // Checks the option button and calls its click handler directly, so the view changes
        // without an event loop.
        window->OptionAddType[index]->setChecked(true);
        window->OptionAddType_Click(index);
    }

    QPointer<Favorites> window;
    QStringList opened;
};

TEST(FavoriteWebAddressTest, OnlyWebAddressesOpen) {
    const struct {
        const char* stored;
        const char* opens; // "" refused
    } cases[] = {
        {"https://example.com/a?b=1", "https://example.com/a?b=1"},
        {"HTTP://Example.com", "http://example.com"},
        {"www.example.com", "http://www.example.com"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"file:///etc/passwd", ""},
        {"/etc/passwd", ""},
        {"~/notes.txt", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"javascript:alert(1)", ""},
        {"mailto:someone@example.com", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = FavoriteWebAddress(q(c.stored));
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), q(c.opens)) << c.stored;
    }
}

// Frequencies are NULL for s0 and 10 × i for the rest, so s10 leads and s1 ends the first ten, and
// s0's NULL sorts last into the second pair. The broken-icon site has the highest count, 1000, yet
// takes no tile.
TEST_F(FavoritesTest, SiteTilesTenToARowMostUsedFirstAndUnreadablePicturesTakeNoPlace) {
    addClass(q("设计"), PictureBytes("PNG"));
    addClass(q("坏图"), QByteArray("not a picture"));
    addClass(q("字体"), PictureBytes("BMP"));
    const char* formats[] = {"JPG", "PNG", "BMP"};
    for (int i = 0; i < 11; ++i)
        addSite(q("设计"), q("https://s%1.example.com").arg(i), q("站%1").arg(i), PictureBytes(formats[i % 3]),
                i == 0 ? QVariant() : QVariant(i * 10));
    addSite(q("设计"), q("https://broken.example.com"), q("坏"), QByteArray("xx"), 1000);
    addSite(q("字体"), q("https://font.example.com"), q("字"), PictureBytes("JPG"), 1);
    open();

    // Category tiles: a column per record, the unreadable one empty, ComboClass without it.
    ASSERT_GE(window->GridClass->Cols(), 4);
    const int other = 1; // the shipped "其它"
    EXPECT_EQ(window->GridClass->CellText(2, other), q("其它"));
    EXPECT_EQ(window->GridClass->CellText(2, 2), q("设计"));
    // The category with unreadable icon bytes keeps its column but shows neither name nor picture.
    EXPECT_TRUE(window->GridClass->CellText(2, 3).isEmpty());
    EXPECT_TRUE(window->GridClass->CellImage(1, 3).isEmpty());
    EXPECT_EQ(window->GridClass->CellText(2, 4), q("字体"));
    QStringList combo;
    for (int i = 0; i < window->ComboClass->count(); ++i)
        combo << window->ComboClass->itemText(i);
    EXPECT_EQ(combo, (QStringList{q("其它"), q("设计"), q("字体")}));

    // Clicking the picture row of column 2 selects that category and fills Grid1 with its sites.
    window->GridClass_Click(1, 2);
    EXPECT_EQ(window->SelectedClass, q("设计"));
    QStringList first = tileRow(1);
    EXPECT_EQ(first.first(), q("https://s10.example.com"));
    EXPECT_EQ(first.last(), q("https://s1.example.com"));
    EXPECT_FALSE(first.contains(q("https://broken.example.com")));
    EXPECT_EQ(tileRow(2), (QStringList{q("https://s0.example.com"), q(""), q(""), q(""), q(""), q(""), q(""), q(""),
                                       q(""), q("")}));
    EXPECT_FALSE(window->Grid1->CellImage(3, 1).isEmpty());
    EXPECT_EQ(window->Grid1->CellText(4, 1), q("站0"));
    EXPECT_EQ(window->Grid1->RowHeight(1), 50);
    EXPECT_EQ(window->Grid1->RowHeight(2), 25);

    // Another category replaces the tiles.
    window->GridClass_Click(2, 4);
    EXPECT_EQ(tileRow(1).first(), q("https://font.example.com"));
    EXPECT_TRUE(tileRow(1).at(1).isEmpty());
}

// show() and one event pass give the grid real geometry before cells are measured. Five columns
// are column 0 plus the shipped category and the three added.
TEST_F(FavoritesTest, EveryCategoryNameReadsWholeOnItsTile) {
    addClass(q("设计"), PictureBytes("PNG"));
    addClass(q("常用网站与工具"), PictureBytes("JPG"));
    addClass(q("W"), PictureBytes("BMP"));
    open();
    window->show();
    QCoreApplication::processEvents();
    FlexGrid* g = window->GridClass;
    ASSERT_EQ(g->Cols(), 5);
    const QFontMetrics metrics(g->font());
    // The margin is the style's focus-frame margin plus one, on each side of the text.
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    for (int c = 1; c < g->Cols(); ++c) {
        const QString name = g->CellText(2, c);
        SCOPED_TRACE(name.toStdString());
        const QRect cell = g->visualRect(g->model()->index(2, c));
        // On one line, not wrapped or cut: its width and one line's height in the cell.
        EXPECT_LE(metrics.horizontalAdvance(name) + 2 * margin, cell.width());
        const QRect wrapped = metrics.boundingRect(cell.adjusted(margin, 0, -margin, 0),
                                                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name);
        // A word-wrapped bounding box under one and a half line heights means the name stayed on
        // one line.
        EXPECT_LT(wrapped.height(), metrics.height() * 3 / 2);
        EXPECT_LE(metrics.height(), cell.height());
        // The tiles stay 30 pixels where the name is narrower.
        EXPECT_GE(g->ColWidth(c), 30);
        // Names that fit with 3 pixels to spare keep the 30-pixel minimum exactly; wider names
        // widen their column to fit.
        if (metrics.horizontalAdvance(name) + 2 * margin + 3 <= 30) {
            EXPECT_EQ(g->ColWidth(c), 30);
        }
    }
    EXPECT_EQ(g->CellText(2, 1), q("其它"));
    EXPECT_EQ(g->RowHeight(1), 30);
    EXPECT_EQ(g->RowHeight(2), 30);
}

// The starting order is a (5), www (1), then b (NULL) last.
TEST_F(FavoritesTest, OpeningASiteCountsItAndOpensOnlyWebAddresses) {
    addClass(q("设计"), PictureBytes("PNG"));
    addSite(q("设计"), q("https://a.example.com/x?y=1"), q("A"), PictureBytes("JPG"), 5);
    addSite(q("设计"), q("https://b.example.com"), q("B"), PictureBytes("JPG"), QVariant());
    addSite(q("设计"), q("www.example.com"), q("C"), PictureBytes("JPG"), 1);
    open();
    window->GridClass_Click(1, 2);
    ASSERT_EQ(tileRow(1).mid(0, 3),
              (QStringList{q("https://a.example.com/x?y=1"), q("www.example.com"), q("https://b.example.com")}));

    // The empty count becomes 1, then 2; the description cell and the picture cell both open.
    window->Grid1_Click(1, 3);
    window->Grid1_Click(2, 3);
    EXPECT_EQ(frequencyOf(q("https://b.example.com")).toInt(), 2);
    window->Grid1_Click(2, 2);
    EXPECT_EQ(opened, (QStringList{q("https://b.example.com"), q("https://b.example.com"), q("http://www.example.com")}));
    EXPECT_EQ(frequencyOf(q("www.example.com")).toInt(), 2);

    // Two more opens move b (4) ahead of www (2) but not of a (5) at the next fill.
    window->Grid1_Click(1, 3);
    window->Grid1_Click(1, 3);
    // Counts are now a 5, b 4, www 2; the tiles reorder only when LoadSiteTiles refills them.
    window->LoadSiteTiles();
    EXPECT_EQ(tileRow(1).mid(0, 3),
              (QStringList{q("https://a.example.com/x?y=1"), q("https://b.example.com"), q("www.example.com")}));

    // An empty cell opens nothing.
    opened.clear();
    // Column 9 holds no site, so its empty tag opens nothing.
    window->Grid1_Click(2, 9);
    EXPECT_TRUE(opened.isEmpty());
}

// Each refused address shows one message, answered by the queued vbOK, and neither opens nor
// raises its count of 3.
TEST_F(FavoritesTest, AddressesThatAreNoWebSitesOpenNothingAndCountNothing) {
    addClass(q("设计"), PictureBytes("PNG"));
    const char* bad[] = {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)"};
    for (const char* url : bad)
        addSite(q("设计"), q(url), q(url), PictureBytes("JPG"), 3);
    open();
    window->GridClass_Click(1, 2);
    for (int c = 1; c <= 3; ++c) {
        // An answer is queued before every click because each refusal shows a message box.
        ui->answer(platform::vbOK);
        window->Grid1_Click(2, c);
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(ui->messages().size(), 3);
    for (const char* url : bad)
        EXPECT_EQ(frequencyOf(q(url)).toInt(), 3) << url;
}

// In the site view the address is checked before the description; in the category view the
// description comes before the category name. Each case queues an answer for the message it
// raises.
TEST_F(FavoritesTest, AddChecksItsFieldsInOrder) {
    open();
    const struct {
        int view;
        const char *cls, *desc, *url;
        const char* message;
    } cases[] = {
        {0, "", "描述", "", "请输入网址!"},
        {0, "", "", "https://x.example.com", "请输入描述!"},
        {1, "", "", "", "请输入描述!"},
        {1, "", "描述", "", "请输入类别!"},
    };
    for (const auto& c : cases) {
        chooseView(c.view);
        window->TextClass->setText(q(c.cls));
        window->TextDesCription->setText(q(c.desc));
        window->TextUrl->setText(q(c.url));
        ui->answer(platform::vbOK);
        window->CommandAdd_Click();
        EXPECT_EQ(ui->messages().last(), q(c.message)) << c.message;
    }
    // With no category at all the site has none to go under.
    execSql(q("DELETE FROM FavoritesClass"));
    window->LoadClassTiles();
    chooseView(0);
    window->TextDesCription->setText(q("描述"));
    window->TextUrl->setText(q("https://x.example.com"));
    ui->answer(platform::vbOK);
    window->CommandAdd_Click();
    EXPECT_EQ(ui->messages().last(), q("请选择类别!"));
    EXPECT_EQ(queryValue(q("SELECT COUNT(*) FROM Favorites")).toInt(), 0);
}

// The picture is padded with zero bytes to exactly 8192, so the stored Icon can be compared byte
// for byte with what was shown.
TEST_F(FavoritesTest, AddStoresThePictureWholeAndRefusesAnExistingAddress) {
    open();
    chooseView(0);
    QByteArray exact = PictureBytes("BMP");
    exact.append(QByteArray(8192 - exact.size(), '\0'));
    ASSERT_EQ(exact.size(), 8192);
    window->ShowPictureBytes(exact);
    window->ComboClass->setCurrentText(q("其它"));
    window->TextDesCription->setText(q("站"));
    window->TextUrl->setText(q("https://x.example.com"));
    window->CommandAdd_Click();
    EXPECT_EQ(queryValue(q("SELECT Icon FROM Favorites WHERE Url = ?"), {q("https://x.example.com")}).toByteArray(), exact);
    // The new site appears as the last row of GridAll with its address in column 3, and the
    // address field and the picture are cleared after a successful add.
    EXPECT_EQ(window->GridAll->CellText(window->GridAll->Rows() - 1, 3), q("https://x.example.com"));
    EXPECT_TRUE(window->TextUrl->text().isEmpty());
    EXPECT_TRUE(window->AddedPicture().isNull());

    // The same address again: the message, nothing stored, the fields emptied.
    window->TextDesCription->setText(q("又一个"));
    window->TextUrl->setText(q("https://x.example.com"));
    ui->answer(platform::vbOK);
    window->CommandAdd_Click();
    // Exactly one message in all, so the first add raised none.
    EXPECT_EQ(ui->messages(), QStringList{q("记录已经存在！")});
    EXPECT_EQ(queryValue(q("SELECT COUNT(*) FROM Favorites")).toInt(), 1);
    EXPECT_TRUE(window->TextUrl->text().isEmpty());
    EXPECT_TRUE(window->TextDesCription->text().isEmpty());

    // An empty picture file: the message and no picture, the site still added.
    window->ShowPictureBytes(QByteArray());
    window->TextDesCription->setText(q("空"));
    window->TextUrl->setText(q("https://empty.example.com"));
    ui->answer(platform::vbOK);
    window->CommandAdd_Click();
    EXPECT_EQ(ui->messages().last(), q("没有缩略图!"));
    EXPECT_TRUE(queryValue(q("SELECT Icon IS NULL FROM Favorites WHERE Url = ?"), {q("https://empty.example.com")}).toBool());
}

// Every value keeps its apostrophes through add, list edits, rename and delete, and each is read
// back by a parameterised query.
TEST_F(FavoritesTest, ApostrophesAreKeptThroughAddEditRenameAndDelete) {
    open();
    chooseView(1);
    window->TextClass->setText(q("Bob's"));
    window->TextDesCription->setText(q("it's"));
    window->CommandAdd_Click();
    EXPECT_EQ(queryValue(q("SELECT DesCription FROM FavoritesClass WHERE Class = ?"), {q("Bob's")}).toString(), q("it's"));

    chooseView(0);
    window->ComboClass->setCurrentText(q("Bob's"));
    window->TextDesCription->setText(q("O'Neil"));
    window->TextUrl->setText(q("https://example.com/?q='x'"));
    window->CommandAdd_Click();
    ASSERT_EQ(queryValue(q("SELECT Class FROM Favorites WHERE Url = ?"), {q("https://example.com/?q='x'")}).toString(),
              q("Bob's"));

    // Edit the description, then the address, then the description by the new address.
    chooseView(0);
    // Row 1 of GridAll is the only site, tagged with its address in column 3.
    int row = 1;
    ASSERT_EQ(window->GridAll->CellTag(row, 3), q("https://example.com/?q='x'"));
    edit(window->GridAll, row, 2, q("O'Neil's"));
    edit(window->GridAll, row, 3, q("https://example.com/'y'"));
    // The second description edit lands on the site only if the row now goes by the new address.
    edit(window->GridAll, row, 2, q("D'Arcy"));
    EXPECT_EQ(queryValue(q("SELECT DesCription FROM Favorites WHERE Url = ?"), {q("https://example.com/'y'")}).toString(),
              q("D'Arcy"));
    EXPECT_TRUE(ui->messages().isEmpty());

    // Rename the category: its sites follow; then delete it: they move to "其它".
    chooseView(1);
    // Finds the category's row in the category view; the assert stops the test if the name is not
    // listed.
    for (row = 1; row < window->GridAll->Rows() && window->GridAll->CellText(row, 1) != q("Bob's"); ++row) {
    }
    ASSERT_LT(row, window->GridAll->Rows());
    edit(window->GridAll, row, 1, q("Bob's 'new'"));
    // The sites follow the rename, and exactly one category row carries the new name.
    EXPECT_EQ(queryValue(q("SELECT Class FROM Favorites")).toString(), q("Bob's 'new'"));
    EXPECT_EQ(queryValue(q("SELECT COUNT(*) FROM FavoritesClass WHERE Class = ?"), {q("Bob's 'new'")}).toInt(), 1);

    window->GridAll->setCurrentCell(row, 1);
    // Deleting a category moves its sites to the shipped category and drops it from the class
    // tiles.
    window->CommandDelete_Click();
    EXPECT_EQ(queryValue(q("SELECT Class FROM Favorites")).toString(), q("其它"));
    EXPECT_EQ(queryValue(q("SELECT COUNT(*) FROM FavoritesClass WHERE Class = ?"), {q("Bob's 'new'")}).toInt(), 0);
    chooseView(2);
    for (int c = 1; c < window->GridClass->Cols(); ++c)
        EXPECT_NE(window->GridClass->CellText(2, c), q("Bob's 'new'"));
    // The moved site is reachable under "其它".
    window->GridClass_Click(1, 1);
    EXPECT_EQ(tileRow(1).first(), q("https://example.com/'y'"));

    // Deleting the site from the list.
    chooseView(0);
    // In the site view the current row decides what CommandDelete_Click removes.
    window->GridAll->setCurrentCell(1, 2);
    window->CommandDelete_Click();
    EXPECT_EQ(queryValue(q("SELECT COUNT(*) FROM Favorites")).toInt(), 0);
}

// A trigger that aborts every UPDATE on Favorites makes the list edit fail at the database.
TEST_F(FavoritesTest, AFailedListEditIsReported) {
    addSite(q("其它"), q("https://a.example.com"), q("A"), PictureBytes("JPG"), 1);
    open();
    chooseView(0);
    // The settings database goes read-only under the window.
    execSql(q("CREATE TRIGGER refuse BEFORE UPDATE ON Favorites BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    ui->answer(platform::vbOK);
    edit(window->GridAll, 1, 2, q("B"));
    ASSERT_EQ(ui->messages().size(), 1);
    // The database refused the change (a constraint, here a trigger): said in Chinese, the
    // database's own English words only on the error output.
    EXPECT_EQ(ui->messages().first(), q("更新第1行数据时发生错误：\r\n数据库中已有相同的记录，或数据不符合要求"));
}

// A 400 × 300 clipboard picture becomes a 50 × 50 thumbnail with no file left in the work folder,
// and the clipboard is emptied after use.
TEST_F(FavoritesTest, ClipboardPictureGivesTheThumbnailAndLeavesNoFiles) {
    open();
    QImage big(400, 300, QImage::Format_RGB32);
    big.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(big);
    window->GetIcon_Click();
    EXPECT_EQ(window->AddedPicture().size(), QSize(50, 50));
    EXPECT_TRUE(QDir(platform::WorkFolderPath(q("Favorites"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

// With nothing on the clipboard, GetIcon_Click opens the registered capture window and passes it
// the method name and the window's IconFile, a path inside the work folder.
TEST_F(FavoritesTest, WithoutAPictureTheCaptureWindowOpensAndItsHandOffShowsTheThumbnail) {
    QPointer<QWidget> capture;
    RegisterFormFactory(q("ScreenCapture"), [&capture] {
        capture = new QWidget;
        return capture.data();
    });
    open();
    window->GetIcon_Click();
    ASSERT_TRUE(capture);
    EXPECT_TRUE(capture->isVisible());
    EXPECT_EQ(capture->property("Method").toString(), q("Favorites"));
    EXPECT_EQ(capture->property("FName").toString(), window->IconFile);
    EXPECT_TRUE(window->IconFile.startsWith(platform::WorkFolderPath(q("Favorites")) + u'/'));
    EXPECT_TRUE(window->AddedPicture().isNull());

    // The capture's hand-off: the picture on the clipboard, then the window called by name.
    QImage shot(120, 80, QImage::Format_RGB32);
    shot.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(shot);
    // The capture's return path: with a picture on the clipboard, calling GetIcon_Click by name
    // through the registry makes the thumbnail.
    EXPECT_TRUE(InvokeFormMethod(q("Favorites"), "GetIcon_Click"));
    EXPECT_EQ(window->AddedPicture().size(), QSize(50, 50));
    delete capture.data();
}

// With no picture and no capture factory, since teardown cleared the registry, the user gets one
// message and no thumbnail.
TEST_F(FavoritesTest, WithoutAPictureOrACaptureWindowTheUserIsTold) {
    open();
    ui->answer(platform::vbOK);
    window->GetIcon_Click();
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(window->AddedPicture().isNull());
}

// With the database removed the window closes itself after opening; qWaitFor allows two seconds
// for the QPointer to go null, and the registry then holds no loaded form by that name.
TEST_F(FavoritesTest, AnUnreachableDatabaseClosesTheWindowItself) {
    removeDatabase();
    RegisterFormFactory(q("Favorites"), [] { return new Favorites; });
    QPointer<QWidget> w = OpenForm(q("Favorites"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 2000));
    EXPECT_EQ(LoadedForm(q("Favorites")), nullptr);
}

} // namespace
