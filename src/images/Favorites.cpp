/*
 * The favourites tool window has three modes chosen by radio buttons: browsing the category and
 * site tiles, adding a category, and adding a site. Each mode shows its own grids and hides the
 * others; in both add modes the edit frame is shown as well. Each user action runs through
 * platform::RunDoor under a caption. A site's picture comes from the clipboard as a 50×50 JPEG
 * thumbnail, or from the capture form when the clipboard holds no picture. A grey placeholder JPEG
 * stands in when there is none. The database connection is closed both on the close event and in
 * the destructor.
 */
#include "images/Favorites.h"

#include "common/B_ClipboardFunctions.h"
#include "common/B_GDIFunctions.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/OpenForms.h"
#include "host/WindowRegistry.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// Sets the object name and hands back the same pointer, so that creating and naming a widget fit
// in one expression.
template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// The placeholder shown (and stored) when no picture was taken: a plain tile of our own.
QImage NoLogoPicture() {
    // A 50×50 light grey tile with a darker border and a cross, the same size as the picture box.
    QImage img(50, 50, QImage::Format_RGB32);
    img.fill(QColor(235, 235, 235));
    QPainter p(&img);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(0, 0, 49, 49);
    p.drawLine(10, 10, 39, 39);
    p.drawLine(39, 10, 10, 39);
    return img;
}

// Encodes the picture as JPEG at quality 80 into memory, without touching a file.
QByteArray JpegBytes(const QImage& img) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 80);
    return bytes;
}

QString WorkFolder() {
    return platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::Favorites));
}

} // namespace

Favorites::Favorites(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("收藏夹"));
    CreateControls();

    // Load.
    GridClass->SetRows(3);
    GridClass->SetCols(1);
    // Row 0 and column 0 get zero size, which hides them; the class grid then shows two rows of 30
    // pixels.
    GridClass->SetRowHeight(0, 0);
    GridClass->SetColWidth(0, 0);
    GridClass->SetRowHeight(1, 30);
    GridClass->SetRowHeight(2, 30);
    // Grid1 has a hidden column 0 plus ten tile columns of 50 pixels each.
    Grid1->SetCols(11);
    Grid1->SetRows(1);
    Grid1->SetRowHeight(0, 0);
    Grid1->SetColWidth(0, 0);
    for (int c = 1; c <= 10; ++c)
        Grid1->SetColWidth(c, 50);
    // The placeholder's bytes are kept, so an add without a taken picture still has a JPEG to
    // store.
    ShowPlaceholder();
    // setChecked does not emit clicked, so the handler is called directly to set up browse mode.
    OptionAddType[2]->setChecked(true);
    OptionAddType_Click(2);
    QDir().mkpath(WorkFolder());
    // The tile loading is skipped once CloseSoon has been requested during the set-up above.
    if (!m_closing)
        LoadClassTiles();
    RegisterToolWindow(this, QString::fromUtf16(FormName));
    SetFormTopMost(this, true);
}

Favorites::~Favorites() {
    // closeEvent also closes the connection, so after a normal close this is a second call.
    CloseDataBase(FavConnection, FavRecordset);
}

void Favorites::CreateControls() {
    auto* root = new QVBoxLayout(this);
    auto* options = new QHBoxLayout;
    const char16_t* captions[3] = {u"收藏网址", u"添加分类", u"浏览网址"};
    // This order sets the order on screen (browse, add site, add category), while each button
    // keeps its array slot, which is the index OptionAddType_Click receives.
    for (int i : {2, 0, 1}) {
        OptionAddType[i] = named(new QRadioButton(QString::fromUtf16(captions[i]), this),
                                 QStringLiteral("OptionAddType%1").arg(i));
        options->addWidget(OptionAddType[i]);
        connect(OptionAddType[i], &QRadioButton::clicked, this, [this, i] {
            platform::RunDoor(OptionAddType[i]->text(), [this, i] { OptionAddType_Click(i); });
        });
    }
    options->addStretch();
    root->addLayout(options);

    GridClass = named(new FlexGrid(this), QStringLiteral("GridClass"));
    GridClass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridClass->setFixedHeight(70);
    Grid1 = named(new FlexGrid(this), QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAll = named(new FlexGrid(this), QStringLiteral("GridAll"));
    root->addWidget(GridClass);
    root->addWidget(Grid1, 1);
    root->addWidget(GridAll, 1);
    connect(GridClass, &FlexGrid::cellClicked, this, [this](int r, int c) {
        platform::RunDoor(QStringLiteral("收藏夹"), [this, r, c] { GridClass_Click(r, c); });
    });
    connect(Grid1, &FlexGrid::cellClicked, this, [this](int r, int c) {
        platform::RunDoor(QStringLiteral("收藏夹"), [this, r, c] { Grid1_Click(r, c); });
    });
    connect(GridAll, &FlexGrid::CellChange, this, [this](int r, int c) {
        platform::RunDoor(QStringLiteral("收藏夹"), [this, r, c] { GridAll_CellChange(r, c); });
    });
    // The user sorts the list by a click on a column's heading, alternating the direction.
    connect(GridAll, &FlexGrid::cellClicked, this, [this](int r, int c) {
        // Only clicks on the heading row sort, and column 0 is excluded. A new column sorts
        // ascending first; clicking the same column again flips the direction. For example,
        // clicking column 2 three times gives ascending, descending, ascending.
        if (r != 0 || c < 1)
            return;
        const bool descending = GridAll->property("qvSortCol").toInt() == c && !GridAll->property("qvSortDesc").toBool();
        GridAll->SortRows(c, descending);
        GridAll->setProperty("qvSortCol", c);
        GridAll->setProperty("qvSortDesc", descending);
    });

    Frame1 = named(new QGroupBox(QStringLiteral("编辑类别和网站"), this), QStringLiteral("Frame1"));
    auto* form = new QGridLayout(Frame1);
    LabelClass = named(new QLabel(QStringLiteral("类别："), Frame1), QStringLiteral("LabelClass"));
    LabelDesCription = named(new QLabel(QStringLiteral("描述："), Frame1), QStringLiteral("LabelDesCription"));
    LabelUrl = named(new QLabel(QStringLiteral("网址："), Frame1), QStringLiteral("LabelUrl"));
    TextClass = named(new QLineEdit(Frame1), QStringLiteral("TextClass"));
    ComboClass = named(new QComboBox(Frame1), QStringLiteral("ComboClass"));
    TextDesCription = named(new QLineEdit(Frame1), QStringLiteral("TextDesCription"));
    TextUrl = named(new QLineEdit(Frame1), QStringLiteral("TextUrl"));
    GetIcon = named(new QLabel(Frame1), QStringLiteral("GetIcon"));
    GetIcon->setText(QStringLiteral("📷"));
    GetIcon->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so its mouse release is caught in eventFilter instead.
    GetIcon->installEventFilter(this);
    PictureAdd = named(new QLabel(Frame1), QStringLiteral("PictureAdd"));
    PictureAdd->setFixedSize(50, 50);
    PictureAdd->setScaledContents(true);
    CommandAdd = named(new QPushButton(QStringLiteral("添加"), Frame1), QStringLiteral("CommandAdd"));
    CommandDelete = named(new QPushButton(QStringLiteral("删除选中数据"), Frame1), QStringLiteral("CommandDelete"));
    // TextClass and ComboClass share one place: only one of them shows.
    auto* classPlace = new QHBoxLayout;
    classPlace->addWidget(TextClass);
    classPlace->addWidget(ComboClass);
    form->addWidget(LabelClass, 0, 0);
    form->addLayout(classPlace, 0, 1);
    form->addWidget(LabelDesCription, 1, 0);
    form->addWidget(TextDesCription, 1, 1);
    form->addWidget(LabelUrl, 2, 0);
    form->addWidget(TextUrl, 2, 1);
    form->addWidget(GetIcon, 0, 2);
    form->addWidget(PictureAdd, 1, 2, 2, 1);
    form->addWidget(CommandAdd, 3, 1);
    form->addWidget(CommandDelete, 3, 2);
    root->addWidget(Frame1);
    connect(CommandAdd, &QPushButton::clicked, this,
            [this] { platform::RunDoor(CommandAdd->text(), [this] { CommandAdd_Click(); }); });
    connect(CommandDelete, &QPushButton::clicked, this,
            [this] { platform::RunDoor(CommandDelete->text(), [this] { CommandDelete_Click(); }); });

    MenuDelete = named(new QMenu(QStringLiteral("删除"), this), QStringLiteral("MenuDelete"));
    MenuDelete->addAction(QStringLiteral("删除当前网址"));
    resize(560, 480);
}

bool Favorites::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GetIcon && event->type() == QEvent::MouseButtonRelease) {
        platform::RunDoor(QStringLiteral("收藏夹"), [this] { GetIcon_Click(); });
        // The release is consumed so the label does nothing further with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool Favorites::CategoriesView() const { return OptionAddType[1]->isChecked(); }
bool Favorites::SitesView() const { return OptionAddType[0]->isChecked(); }

void Favorites::OptionAddType_Click(int Index) {
    // Index 1 adds a category: a free text name and no URL. Index 0 adds a site: an existing
    // category from the combo box plus a URL.
    if (Index == 1) {
        TextClass->show();
        ComboClass->hide();
        TextUrl->hide();
        LabelUrl->hide();
    } else if (Index == 0) {
        ComboClass->show();
        TextUrl->show();
        LabelUrl->show();
        TextClass->hide();
    }
    // Browse mode swaps the edit frame and the list grid for the two tile grids.
    const bool browse = Index == 2;
    Frame1->setVisible(!browse);
    GridAll->setVisible(!browse);
    GridClass->setVisible(browse);
    Grid1->setVisible(browse);
    if (Index == 1) {
        // Loading is true only while a list loads, and it is reset after every branch.
        Loading = true;
        LoadClassList();
    } else if (Index == 0) {
        Loading = true;
        LoadSiteList();
    } else {
        LoadClassTiles();
        LoadSiteTiles();
    }
    Loading = false;
}

// Null while the placeholder is shown; m_pictureBytes still holds the placeholder's JPEG then.
QImage Favorites::AddedPicture() const { return m_picture; }

void Favorites::ShowPlaceholder() {
    m_picture = QImage();
    m_pictureBytes = JpegBytes(NoLogoPicture());
    PictureAdd->setPixmap(QPixmap::fromImage(NoLogoPicture()));
}

void Favorites::ShowPictureBytes(const QByteArray& Bytes) {
    m_pictureBytes = Bytes;
    // Bytes that do not decode leave m_picture null and clear the picture box.
    m_picture = QImage::fromData(Bytes);
    PictureAdd->setPixmap(QPixmap::fromImage(m_picture));
}

void Favorites::GetIcon_Click() {
    const QString folder = WorkFolder();
    QDir().mkpath(folder);
    // One timestamp names both the full image and its thumbnail, so the two files pair up.
    const QString stamp = GetTimeString();
    IconFile = folder + u'/' + stamp + QStringLiteral(".jpg");
    const QString thumbFile = folder + u'/' + stamp + QStringLiteral("_thmb.jpg");
    // The clipboard is tried first. Without a picture there, the capture form is opened and told
    // IconFile through its properties. The message appears only when that form is also
    // unavailable.
    if (!SaveClipboardImage(IconFile)) {
        if (!OpenCapture())
            platform::ui().MsgBox(QStringLiteral("剪贴板中没有图片，截图窗口也不可用，请先复制一张图片！"),
                                  platform::vbExclamation);
        return;
    }
    auto readAll = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // A 50×50 thumbnail matches the picture box; if making it fails, the full image's bytes are
    // used instead.
    if (SaveImageThumbnail(IconFile, thumbFile, 50, 50)) {
        ShowPictureBytes(readAll(thumbFile));
        QFile::remove(thumbFile);
    } else {
        ShowPictureBytes(readAll(IconFile));
    }
    // Only the bytes are kept: the temporary files are deleted.
    if (QFile::exists(IconFile))
        QFile::remove(IconFile);
    // Clearing the clipboard stops the same picture from being taken again by the next click.
    if (QClipboard* cb = QGuiApplication::clipboard())
        cb->clear();
}

bool Favorites::OpenCapture() {
    const QString name = QString::fromUtf16(CaptureFormName);
    if (!HasFormFactory(name))
        return false;
    QWidget* capture = LoadForm(name);
    if (!capture)
        return false;
    // The properties are set after LoadForm and before OpenForm, so the form has them when it
    // opens.
    capture->setProperty("Method", QStringLiteral("Favorites"));
    capture->setProperty("FName", IconFile);
    OpenForm(name);
    return true;
}

void Favorites::CloseSoon() {
    // m_closing makes repeated requests harmless; the close itself waits for the event loop
    // through a zero timer.
    if (m_closing)
        return;
    m_closing = true;
    QTimer::singleShot(0, this, &QWidget::close);
}

// Any click on the window drops its top-most state; the base handler runs first.
void Favorites::Form_Click() { SetFormTopMost(this, false); }

void Favorites::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    Form_Click();
}

void Favorites::closeEvent(QCloseEvent* event) {
    CloseDataBase(FavConnection, FavRecordset);
    QWidget::closeEvent(event);
}

} // namespace qv
