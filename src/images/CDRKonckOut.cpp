// The mask cut-out window: load, unload, layout, the timer's state refresh, the limit
// boxes and drops on the source thumbnail.
#include "images/CDRKonckOut.h"

#include "automation/draw/Document.h"
#include "automation/draw/Page.h"
#include "common/B_Internet.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/clsFile.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "images/KnockoutDrops.h"
#include "images/PictureDownloadDialog.h"
#include "platform/Door.h"
#include "platform/core/ProgramFolder.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// The source thumbnail takes drops of picture files and picture addresses.
class DropLabel : public QLabel {
public:
    explicit DropLabel(QWidget* parent) : QLabel(parent) { setAcceptDrops(true); }
    std::function<void(const QMimeData*)> dropped;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasUrls() || e->mimeData()->hasText()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        if (dropped) dropped(e->mimeData());
        e->acceptProposedAction();
    }
};

QLabel* thumbnailBox(QLabel* box) {
    box->setFixedSize(65, 65);
    box->setFrameShape(QFrame::Box);
    box->setScaledContents(true);
    return box;
}

qint32 numberOf(const QLineEdit* box) { return box->text().toInt(); }

} // namespace

CDRKonckOut::CDRKonckOut(QWidget* parent) : QWidget(parent) {
    setWindowTitle(u"蒙版抠图"_s);
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    CreateControls();

    // Load.
    Updating = true;
    MinTrans->setText(u"0"_s);
    MaxTrans->setText(u"255"_s);
    FeatherValue->setRange(0, 2000);
    FeatherValue->setValue(500);
    WorkFolder = platform::WorkFolderPath(QString::fromUtf16(platform::WorkFolder::KnockOut));
    clsFile files;
    if (!files.IsFolderExists(WorkFolder)) files.CreatAFolder(WorkFolder);
    ProgressBar->hide();
    SetSwatch(0, QColor(255, 255, 255));
    SetSwatch(1, QColor(31, 26, 23));
    CorAssign[0]->setEnabled(false);
    CorAssign[1]->setEnabled(false);
    Timer1->setInterval(100);
    Timer1->start();
    Updating = false;

    RegisterToolWindow(this, QString::fromUtf16(FormName));
    SetFormTopMost(this, true);
}

CDRKonckOut::~CDRKonckOut() {
    // Unload: the shapes are let go and this window's work files deleted.
    Timer1->stop();
    SourceBitmap = draw::Shape();
    MaskBitmap = draw::Shape();
    DeleteWorkFiles();
}

void CDRKonckOut::CreateControls() {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FrameCDRKnockou = new QFrame(this);
    FrameCDRKnockou->setObjectName(u"FrameCDRKnockou"_s);
    layout->addWidget(FrameCDRKnockou);
    auto* grid = new QGridLayout(FrameCDRKnockou);
    grid->setContentsMargins(8, 8, 8, 12);

    auto* ori = new DropLabel(FrameCDRKnockou);
    ori->dropped = [this](const QMimeData* data) {
        const KnockoutDrop drop = ReadKnockoutDrop(data);
        platform::RunDoor(u"蒙版抠图"_s, [&] { DropOnImageOri(drop); });
    };
    ImageOri = thumbnailBox(ori);
    ImageMask = thumbnailBox(new QLabel(FrameCDRKnockou));
    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, FrameCDRKnockou);
        b->setObjectName(name);
        return b;
    };
    GetOriBmp = button(u"GetOriBmp"_s, u"取原图"_s);
    CreateMask = button(u"CreateMask"_s, u"取蒙版"_s);
    InvertMask = button(u"InvertMask"_s, u"蒙版反向"_s);
    FeatherMask = button(u"FeatherMask"_s, u"羽化"_s);
    EdgeFeather = button(u"EdgeFeather"_s, u"抠图"_s);
    CorAssign[0] = button(u"CorAssign0"_s, u"白场"_s);
    CorAssign[1] = button(u"CorAssign1"_s, u"黑场"_s);
    FeatherValue = new QScrollBar(Qt::Horizontal, FrameCDRKnockou);
    FeatherValue->setObjectName(u"FeatherValue"_s);
    MinTrans = new QLineEdit(FrameCDRKnockou);
    MinTrans->setObjectName(u"MinTrans"_s);
    MaxTrans = new QLineEdit(FrameCDRKnockou);
    MaxTrans->setObjectName(u"MaxTrans"_s);
    ImageOri->setObjectName(u"ImageOri"_s);
    ImageMask->setObjectName(u"ImageMask"_s);

    grid->addWidget(ImageOri, 0, 0, 2, 1);
    grid->addWidget(ImageMask, 0, 1, 2, 1);
    grid->addWidget(GetOriBmp, 0, 2);
    grid->addWidget(CreateMask, 0, 3);
    grid->addWidget(InvertMask, 1, 2);
    grid->addWidget(FeatherMask, 1, 3);
    grid->addWidget(CorAssign[0], 2, 0);
    grid->addWidget(CorAssign[1], 2, 1);
    grid->addWidget(FeatherValue, 2, 2, 1, 2);
    grid->addWidget(new QLabel(u"透明度下限"_s, FrameCDRKnockou), 3, 0);
    grid->addWidget(MinTrans, 3, 1);
    grid->addWidget(new QLabel(u"透明度上限"_s, FrameCDRKnockou), 3, 2);
    grid->addWidget(MaxTrans, 3, 3);
    grid->addWidget(EdgeFeather, 4, 0, 1, 4);

    // The bar lies outside the grid: its width is the progress.
    ProgressBar = new QLabel(FrameCDRKnockou);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    ProgressBar->setAutoFillBackground(true);
    QPalette p = ProgressBar->palette();
    p.setColor(QPalette::Window, QColor(128, 255, 128));
    ProgressBar->setPalette(p);
    ProgressBar->setGeometry(8, 0, 0, 6);
    Timer1 = new QTimer(this);

    auto door = [this](void (CDRKonckOut::*handler)()) {
        return [this, handler] { platform::RunDoor(u"蒙版抠图"_s, [&] { (this->*handler)(); }); };
    };
    connect(GetOriBmp, &QPushButton::clicked, this, door(&CDRKonckOut::GetOriBmp_Click));
    connect(CreateMask, &QPushButton::clicked, this, door(&CDRKonckOut::CreateMask_Click));
    connect(InvertMask, &QPushButton::clicked, this, door(&CDRKonckOut::InvertMask_Click));
    connect(FeatherMask, &QPushButton::clicked, this, door(&CDRKonckOut::FeatherMask_Click));
    // The cut-out reads the two limit boxes as their rules leave them.
    connect(EdgeFeather, &QPushButton::clicked, this, [this, run = door(&CDRKonckOut::EdgeFeather_Click)] {
        if (ApplyBoxRules({MinTrans, MaxTrans}))
            run();
    });
    for (int i = 0; i < 2; ++i)
        connect(CorAssign[size_t(i)], &QPushButton::clicked, this,
                [this, i] { platform::RunDoor(u"蒙版抠图"_s, [&] { CorAssign_Click(i); }); });
    SetBoxRule(MinTrans, Quietly(door(&CDRKonckOut::MinTrans_Change)));
    SetBoxRule(MaxTrans, Quietly(door(&CDRKonckOut::MaxTrans_Change)));
    connect(FeatherValue, &QScrollBar::valueChanged, this, door(&CDRKonckOut::FeatherValue_Change));
    connect(Timer1, &QTimer::timeout, this, door(&CDRKonckOut::RefreshState));
    // A click on the frame reaches mousePressEvent too (a frame leaves its clicks to its
    // parent): both put the window on top again.
    adjustSize();
    setFixedSize(sizeHint());
    ProgressBar->move(8, height() - 9);
}

void CDRKonckOut::mousePressEvent(QMouseEvent* event) {
    SetFormTopMost(this, false);
    QWidget::mousePressEvent(event);
}

void CDRKonckOut::SetSwatch(int Index, const QColor& Colour) {
    CorAssignColour[size_t(Index)] = Colour;
    const QColor text = qGray(Colour.rgb()) < 128 ? Qt::white : Qt::black;
    CorAssign[size_t(Index)]->setStyleSheet(
        u"background-color: %1; color: %2;"_s.arg(Colour.name(), text.name()));
}

qint32 CDRKonckOut::SwatchColour(int Index) const {
    const QColor& c = CorAssignColour[size_t(Index)];
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void CDRKonckOut::ShowThumbnail(QLabel* Label, const QString& Path) {
    Label->setPixmap(QPixmap(Path));
    Label->show();
}

void CDRKonckOut::DeleteWorkFiles() {
    for (const QString& path : std::as_const(WorkFiles)) QFile::remove(path);
    WorkFiles.clear();
}

// ---- The limit boxes ----

void CDRKonckOut::MinTrans_Change() {
    if (Updating) return;
    Updating = true;
    MinTrans->setText(FilterNumberText(MinTrans->text(), false, false));
    if (numberOf(MinTrans) < 0) MinTrans->setText(u"0"_s);
    if (numberOf(MinTrans) > numberOf(MaxTrans)) MinTrans->setText(MaxTrans->text());
    Updating = false;
}

void CDRKonckOut::MaxTrans_Change() {
    if (Updating) return;
    Updating = true;
    MaxTrans->setText(FilterNumberText(MaxTrans->text(), false, false));
    if (numberOf(MaxTrans) < numberOf(MinTrans)) MaxTrans->setText(MinTrans->text());
    if (numberOf(MaxTrans) >= 256) MaxTrans->setText(u"255"_s);
    Updating = false;
}

void CDRKonckOut::FeatherValue_Change() {
    // Writes its own value back, nothing else.
    FeatherValue->setValue(FeatherValue->value());
}

void CDRKonckOut::CheckMinTrans() {
    bool ok = false;
    const int v = MinTrans->text().toInt(&ok);
    if (!ok || v < 0) MinTrans->setText(u"0"_s);
    else if (v > numberOf(MaxTrans)) MinTrans->setText(MaxTrans->text());
}

void CDRKonckOut::CheckMaxTrans() {
    bool ok = false;
    const int v = MaxTrans->text().toInt(&ok);
    if (!ok || v >= 256) MaxTrans->setText(u"255"_s);
    else if (v < numberOf(MinTrans)) MaxTrans->setText(MinTrans->text());
}

void CDRKonckOut::CheckFeatherValue() {
    if (FeatherValue->value() < 10 || FeatherValue->value() > 2000) FeatherValue->setValue(10);
}

// ---- The state ----

void CDRKonckOut::RefreshState() {
    if (CDRApp.IsNull() || !CDRApp.IsAlive() || CDRActiveDoc.IsNull() || !CDRActiveDoc.IsAlive()) {
        EdgeFeather->setEnabled(false);
        ImageOri->hide();
        ImageMask->hide();
        CorAssign[0]->setEnabled(false);
        CorAssign[1]->setEnabled(false);
        return;
    }
    const draw::Page page = CDRActiveDoc.ActivePage();
    // Static ids are unique in the run and the window holds the shape it took under each
    // id, so the shape with that id is on the active page exactly when the held shape
    // still lives there: a look at the shape instead of a search through every shape of
    // the page ten times a second.
    auto onPage = [&](qint32 id, const draw::Shape& held) {
        if (id <= 0 || held.IsNull() || !held.IsAlive() || held.StaticID() != id) return false;
        return held.Page() == page;
    };
    if (SourceStaticID == 0) {
        ImageOri->hide();
        CreateMask->setEnabled(false);
    } else if (!onPage(SourceStaticID, SourceBitmap)) {
        ImageOri->hide();
        CreateMask->setEnabled(false);
        SourceStaticID = -1;
    } else {
        ImageOri->show();
        CreateMask->setEnabled(true);
    }
    if (MaskStaticID != 0 && onPage(MaskStaticID, MaskBitmap)) {
        ImageMask->show();
        CorAssign[0]->setEnabled(true);
        CorAssign[1]->setEnabled(true);
    } else {
        ImageMask->hide();
        if (MaskStaticID != 0) MaskStaticID = -1;
        CorAssign[0]->setEnabled(false);
        CorAssign[1]->setEnabled(false);
        WhitePointOffset = QPointF(-1, -1);
        BlackPointOffset = QPointF(-1, -1);
    }
    EdgeFeather->setEnabled(!ImageOri->isHidden() && !ImageMask->isHidden());
}

// ---- Drops ----

void CDRKonckOut::DropOnImageOri(const KnockoutDrop& Drop) {
    if (!CheckAppRun(true)) return;
    try {
        switch (Drop.What) {
        case KnockoutDrop::Kind::Text:
            // The window stays usable while the picture comes; the document is attached
            // again when it has come, as the user may have switched meanwhile.
            DownloadPictureWithProgress(this, Drop.Text, [this](const QString& path) {
                if (path.isEmpty()) return;
                WorkFiles << path;
                platform::RunDoor(u"蒙版抠图"_s, [&] {
                    if (CheckAppRun(true)) ImportDroppedFile(path);
                });
            });
            return;
        case KnockoutDrop::Kind::Files:
            for (const QString& file : Drop.Files)
                if (!GetPictureExtName(file).isEmpty()) {
                    ImportDroppedFile(file);
                    return;
                }
            return;
        case KnockoutDrop::Kind::None: return;
        }
    } catch (const std::exception&) {
        // A drop that fails ends silently.
    }
}

} // namespace qv
