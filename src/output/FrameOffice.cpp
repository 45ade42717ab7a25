#include "output/FrameOffice.h"

#include "common/BoxRule.h"
#include "output/PageCounts.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace qv {

namespace {

// The label's back colour: the button face normally, red while the ranges cannot print.
void paintLabel(QLabel* label, bool accepted) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, accepted ? QApplication::palette(label).color(QPalette::Button) : QColor(255, 0, 0));
    label->setPalette(palette);
}

} // namespace

FrameOffice::FrameOffice(QWidget* parent) : QGroupBox(QStringLiteral("Word-Excel-PPT  高级打印设置"), parent) {
    setObjectName(QStringLiteral("FrameOffice"));
    resize(platform::TwipsToPixels(5055), platform::TwipsToPixels(1575));

    const auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    WordAdv = static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("Word"), this), "WordAdv"));
    LabelWordPages = static_cast<QLabel*>(named(new QLabel(QStringLiteral("页码:"), this), "LabelWordPages"));
    LabelWordPages->setAutoFillBackground(true);
    WordPages = static_cast<QLineEdit*>(named(new QLineEdit(this), "WordPages"));
    LabelWordNUp = static_cast<QLabel*>(named(new QLabel(QStringLiteral("多版:"), this), "LabelWordNUp"));
    WordNUp = static_cast<QComboBox*>(named(new QComboBox(this), "WordNUp"));
    WordNUp->addItems({QStringLiteral("1版"), QStringLiteral("2版"), QStringLiteral("4版"), QStringLiteral("6版"),
                       QStringLiteral("8版"), QStringLiteral("16版")});

    PPTAdv = static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("PPT"), this), "PPTAdv"));
    LabelPPTContent = static_cast<QLabel*>(named(new QLabel(QStringLiteral("内容及排版:"), this), "LabelPPTContent"));
    ComboPPTContent = static_cast<QComboBox*>(named(new QComboBox(this), "ComboPPTContent"));
    ComboPPTContent->addItems({QStringLiteral("1张讲义"), QStringLiteral("2张讲义"), QStringLiteral("3张讲义"),
                               QStringLiteral("4张讲义"), QStringLiteral("6张讲义"), QStringLiteral("9张讲义"),
                               QStringLiteral("幻灯片"), QStringLiteral("备注页"), QStringLiteral("大纲")});
    LabelPPTColor = static_cast<QLabel*>(named(new QLabel(QStringLiteral("颜色:"), this), "LabelPPTColor"));
    ComboPPTColor = static_cast<QComboBox*>(named(new QComboBox(this), "ComboPPTColor"));
    ComboPPTColor->addItems({QStringLiteral("灰度"), QStringLiteral("黑白"), QStringLiteral("彩色")});

    ExcelAdv = static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("Excel"), this), "ExcelAdv"));
    ExcelBW = static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("黑白打印"), this), "ExcelBW"));
    IgnorePrintArea =
        static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("按工作表中已定义的打印区域"), this), "IgnorePrintArea"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(2);
    grid->addWidget(WordAdv, 0, 0);
    grid->addWidget(LabelWordPages, 0, 1);
    grid->addWidget(WordPages, 0, 2);
    grid->addWidget(LabelWordNUp, 0, 3);
    grid->addWidget(WordNUp, 0, 4);
    grid->addWidget(PPTAdv, 1, 0);
    grid->addWidget(LabelPPTContent, 1, 1);
    grid->addWidget(ComboPPTContent, 1, 2);
    grid->addWidget(LabelPPTColor, 1, 3);
    grid->addWidget(ComboPPTColor, 1, 4);
    grid->addWidget(ExcelAdv, 2, 0);
    // The print-area box's caption is the longest: it starts under the first combo box.
    grid->addWidget(ExcelBW, 2, 1);
    grid->addWidget(IgnorePrintArea, 2, 2, 1, 3);

    // The state at load.
    WordAdv->setChecked(false);
    WordNUp->setCurrentText(QStringLiteral("1版"));
    PPTAdv->setChecked(true);
    ComboPPTContent->setCurrentText(QStringLiteral("9张讲义"));
    ComboPPTColor->setCurrentText(QStringLiteral("黑白"));
    ExcelAdv->setChecked(true);
    ExcelBW->setChecked(true);
    IgnorePrintArea->setChecked(true);
    WordAdv_Click();
    PPTAdv_Click();
    ExcelAdv_Click();
    paintLabel(LabelWordPages, true);

    connect(WordAdv, &QCheckBox::clicked, this, &FrameOffice::WordAdv_Click);
    connect(PPTAdv, &QCheckBox::clicked, this, &FrameOffice::PPTAdv_Click);
    connect(ExcelAdv, &QCheckBox::clicked, this, &FrameOffice::ExcelAdv_Click);
    // What is typed is judged at every key (the label and the print button say whether the
    // pages can be printed) and cleaned when the box is left or the print reads it.
    connect(WordPages, &QLineEdit::textChanged, this, &FrameOffice::WordPages_Change);
    SetBoxRule(WordPages, RewriteRule(WordPages, [](const QString& text) {
        bool accepted = true;
        return FilterPageRanges(text, accepted);
    }));
}

void FrameOffice::WordAdv_Click() {
    WordPages->setEnabled(WordAdv->isChecked());
    WordNUp->setEnabled(WordAdv->isChecked());
}

void FrameOffice::PPTAdv_Click() {
    ComboPPTContent->setEnabled(PPTAdv->isChecked());
    ComboPPTColor->setEnabled(PPTAdv->isChecked());
}

void FrameOffice::ExcelAdv_Click() {
    ExcelBW->setEnabled(ExcelAdv->isChecked());
    IgnorePrintArea->setEnabled(ExcelAdv->isChecked());
}

void FrameOffice::WordPages_Change() {
    paintLabel(LabelWordPages, true);
    bool accepted = true;
    FilterPageRanges(WordPages->text(), accepted);
    m_accepted = accepted;
    if (!accepted)
        paintLabel(LabelWordPages, false);
    emit PagesAcceptedChanged(accepted);
}

} // namespace qv
