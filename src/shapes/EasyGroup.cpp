#include "shapes/EasyGroup.h"

#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "host/OpenForms.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

QLabel* pictureLabel(int which, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(EasyGroupPicture(which));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

EasyGroup::EasyGroup(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(u"EasyGroup"_s);
    m_settingControls = true;
    CreateControls();
    for (QLineEdit* box : Tolerances())
        box->setText(u"0"_s);
    OptionRect->setChecked(true);
    Touch->setChecked(true);
    OptionScanH->setChecked(true);
    ImageMultiple->setVisible(false);
    m_settingControls = false;
    SetFormTopMost(this, true);
    RegisterToolWindow(this, QString::fromUtf16(FormName));
}

EasyGroup::~EasyGroup() = default;

void EasyGroup::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    UnlockedShp = new QCheckBox(u"排除锁定对象"_s, this);
    ExcludeMasterPage = new QCheckBox(u"排除主页面(主页对象可在其它页面看到)"_s, this);
    layout->addWidget(UnlockedShp);
    layout->addWidget(ExcludeMasterPage);

    // Box grouping.
    auto* boxFrame = new QGroupBox(this);
    auto* box = new QGridLayout(boxFrame);
    Touch = new QCheckBox(u"与框选线接触即被群组"_s, boxFrame);
    OptionScanH = new QRadioButton(u"横向扫描"_s, boxFrame);
    OptionScanV = new QRadioButton(u"纵向扫描"_s, boxFrame);
    Picture3 = pictureLabel(3, boxFrame);
    GroupByDrawRectCMD = new QPushButton(u"自由框选群组"_s, boxFrame);
    box->addWidget(Touch, 0, 0, 1, 2);
    box->addWidget(OptionScanH, 1, 0);
    box->addWidget(OptionScanV, 1, 1);
    box->addWidget(Picture3, 0, 2, 2, 1);
    box->addWidget(GroupByDrawRectCMD, 2, 0, 1, 3);
    layout->addWidget(boxFrame);

    // Intersection and containment.
    auto* pageFrame = new QGroupBox(this);
    auto* pages = new QVBoxLayout(pageFrame);
    auto* range = new QHBoxLayout;
    AllPage = new QCheckBox(u"所有页面"_s, pageFrame);
    AddPageRect = new QCheckBox(u"群组前页面加框"_s, pageFrame);
    range->addWidget(AllPage);
    range->addWidget(AddPageRect);
    range->addStretch(1);
    pages->addLayout(range);

    // The boxes stand at the sides of the picture they grow.
    auto* sides = new QGridLayout;
    GRPRCL = new QLineEdit(pageFrame);
    GRPRCT = new QLineEdit(pageFrame);
    GRPRCR = new QLineEdit(pageFrame);
    GRPRCB = new QLineEdit(pageFrame);
    for (QLineEdit* e : Tolerances())
        e->setMaximumWidth(60);
    Picture1 = pictureLabel(1, pageFrame);
    sides->addWidget(new QLabel(u"容差"_s, pageFrame), 0, 0);
    sides->addWidget(GRPRCT, 0, 1, Qt::AlignHCenter);
    sides->addWidget(GRPRCL, 1, 0);
    sides->addWidget(Picture1, 1, 1);
    sides->addWidget(GRPRCR, 1, 2);
    sides->addWidget(GRPRCB, 2, 1, Qt::AlignHCenter);
    pages->addLayout(sides);

    auto* basis = new QGridLayout;
    OptionRect = new QRadioButton(u"矩形相交"_s, pageFrame);
    OptionVisual = new QRadioButton(u"视觉相交"_s, pageFrame);
    Picture2 = pictureLabel(2, pageFrame);
    basis->addWidget(new QLabel(u"相交依据："_s, pageFrame), 0, 0, 1, 2);
    basis->addWidget(OptionRect, 1, 0);
    basis->addWidget(OptionVisual, 1, 1);
    basis->addWidget(Picture2, 0, 2, 2, 1);
    pages->addLayout(basis);

    auto* multiple = new QHBoxLayout;
    Multiple = new QCheckBox(u"包含未搭接"_s, pageFrame);
    ImageMultiple = pictureLabel(4, pageFrame);
    multiple->addWidget(Multiple);
    multiple->addWidget(ImageMultiple);
    multiple->addStretch(1);
    pages->addLayout(multiple);

    auto* commands = new QHBoxLayout;
    GroupIntersectCMD = new QPushButton(u"相交群组"_s, pageFrame);
    GroupIncludeCMD = new QPushButton(u"包含群组"_s, pageFrame);
    commands->addWidget(GroupIntersectCMD);
    commands->addWidget(GroupIncludeCMD);
    pages->addLayout(commands);
    layout->addWidget(pageFrame);

    RstLabel = new QLabel(this);
    RstLabel->setAlignment(Qt::AlignCenter);
    RstLabel->setMinimumHeight(36);
    layout->addWidget(RstLabel);
    layout->addStretch(1);

    const std::array<QLineEdit*, 4> boxes = Tolerances();
    for (int i = 0; i < 4; ++i)
        SetBoxRule(boxes[size_t(i)], Quietly([this, i] { GRPRC_Change(i); }));
    connect(ExcludeMasterPage, &QCheckBox::toggled, this, [this] { ExcludeMasterPage_Click(); });
    connect(Multiple, &QCheckBox::toggled, this, [this] { Multiple_Click(); });
    connect(GroupByDrawRectCMD, &QPushButton::clicked, this, [this] { GroupByDrawRectCMD_Click(); });
    // The two page commands read the tolerance boxes.
    connect(GroupIntersectCMD, &QPushButton::clicked, this, [this] {
        if (ApplyBoxRulesIn(this))
            GroupIntersectCMD_Click();
    });
    connect(GroupIncludeCMD, &QPushButton::clicked, this, [this] {
        if (ApplyBoxRulesIn(this))
            GroupIncludeCMD_Click();
    });
}

void EasyGroup::GRPRC_Change(int Index) {
    if (m_settingControls || Index < 0 || Index > 3)
        return;
    QLineEdit* box = Tolerances()[size_t(Index)];
    const QString filtered = FilterNumberText(box->text(), true, true);
    m_settingControls = true;
    if (filtered != box->text())
        box->setText(filtered);
    box->setCursorPosition(int(filtered.size()));
    m_settingControls = false;
}

void EasyGroup::ExcludeMasterPage_Click() {
    if (m_settingControls || ExcludeMasterPage->isChecked())
        return;
    const auto answer = platform::ui().MsgBox(u"包含主页面群组会导致后续页面丢失主页面信息，是否继续"_s,
                                              platform::vbYesNo | platform::vbQuestion);
    if (answer == platform::vbNo) {
        m_settingControls = true;
        ExcludeMasterPage->setChecked(true);
        m_settingControls = false;
    }
}

void EasyGroup::Multiple_Click() {
    ImageMultiple->setVisible(Multiple->isChecked());
}

void EasyGroup::Form_Click() {
    SetFormTopMost(this, false);
}

void EasyGroup::ShowEasyGroupTop() {
    SetFormTopMost(this, false);
}

void EasyGroup::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

} // namespace qv
