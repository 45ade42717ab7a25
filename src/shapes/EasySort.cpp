#include "shapes/EasySort.h"

#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "platform/Twips.h"
#include "shapes/C_EasySort.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qv {

QStringList EasySort::Samples() {
    return {u"星期一|周一|星期二|周二|星期三|周三|星期四|周四|星期五|周五|星期六|周六|星期日|星期天|周日"_s,
            u"差|及格|良好|优秀|优异"_s,
            u"一|二|三|四|五|六|七|八|九|十"_s,
            u"一月|二月|三月|四月|五月|六月|七月|八月|九月|十月|十一月|十二月"_s,
            u"甲|乙|丙|丁|戊|己|庚|辛|壬|癸"_s};
}

EasySort::EasySort(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(u"超级排序"_s);
    CreateControls();
    // Attaches the host as the window opens; the commands ask again for themselves.
    (void)CheckAppRun(true);
    Method->addItems(SortKeyMethods());
    ASCDSC->addItems({u"升序"_s, u"降序"_s});
    TextQueueSample->addItems(Samples());
    TextQueueSample->setCurrentIndex(2);
    Method->setCurrentIndex(0);
    Method_Click();
    SetFormTopMost(this, true);
    RegisterToolWindow(this, QString::fromUtf16(FormName));
}

EasySort::~EasySort() = default;

void EasySort::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    Label5 = new QLabel(u"注意：排序前先群组"_s, this);
    layout->addWidget(Label5);
    RstLabel = new QLabel(u"参与排序的对象必须是一列或一行"_s, this);
    RstLabel->setAlignment(Qt::AlignCenter);
    RstLabel->setFrameShape(QFrame::Box);
    RstLabel->setStyleSheet(u"color: rgb(255, 0, 0);"_s);
    RstLabel->setMinimumHeight(36);
    RstLabel->installEventFilter(this);
    layout->addWidget(RstLabel);
    CommandGroup = new QPushButton(u"框选群组"_s, this);
    layout->addWidget(CommandGroup);

    auto* choices = new QGridLayout;
    Label1 = new QLabel(u"排序依据"_s, this);
    Method = new QComboBox(this);
    Label2 = new QLabel(u"排序方法"_s, this);
    ASCDSC = new QComboBox(this);
    choices->addWidget(Label1, 0, 0);
    choices->addWidget(Method, 0, 1);
    choices->addWidget(Label2, 1, 0);
    choices->addWidget(ASCDSC, 1, 1);
    choices->setColumnStretch(1, 1);
    layout->addLayout(choices);

    CommandGetRefShape = new QPushButton(u"框选单个对象的排序依据区域"_s, this);
    layout->addWidget(CommandGetRefShape);

    FrameTextSerial = new QGroupBox(this);
    auto* frame = new QGridLayout(FrameTextSerial);
    Label3 = new QLabel(u"文本序列以垂线|分割"_s, FrameTextSerial);
    TextQueue = new QLineEdit(FrameTextSerial);
    Label4 = new QLabel(u"示例:"_s, FrameTextSerial);
    TextQueueSample = new QComboBox(FrameTextSerial);
    // The samples are long; the list shows them whole when it opens.
    TextQueueSample->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    TextQueueSample->setMinimumContentsLength(12);
    frame->addWidget(Label3, 0, 0, 1, 2);
    frame->addWidget(TextQueue, 1, 0, 1, 2);
    frame->addWidget(Label4, 2, 0);
    frame->addWidget(TextQueueSample, 2, 1);
    frame->setColumnStretch(1, 1);
    FrameTextSerial->setVisible(false);
    layout->addWidget(FrameTextSerial);
    layout->addStretch(1);

    connect(CommandGroup, &QPushButton::clicked, this, [this] { CommandGroup_Click(); });
    connect(CommandGetRefShape, &QPushButton::clicked, this, [this] { CommandGetRefShape_Click(); });
    connect(Method, &QComboBox::currentIndexChanged, this, [this] { Method_Click(); });
    connect(TextQueueSample, &QComboBox::activated, this, [this] { TextQueueSample_Click(); });
}

void EasySort::Method_Click() {
    const bool sequence = Method->currentText() == u"文本序列"_s;
    FrameTextSerial->setVisible(sequence);
    const int height = platform::TwipsToPixels(sequence ? SequenceHeightTwips : HeightTwips);
    // The layout keeps every control whole where the fonts need more room than that.
    if (QLayout* l = layout())
        l->activate();
    resize(width(), std::max(height, minimumSizeHint().height()));
}

void EasySort::TextQueueSample_Click() {
    if (TextQueue->text().isEmpty())
        TextQueue->setText(TextQueueSample->currentText());
}

void EasySort::Form_Click() {
    SetFormTopMost(this, false);
}

void EasySort::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    QWidget::mousePressEvent(event);
}

bool EasySort::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RstLabel && event->type() == QEvent::MouseButtonPress)
        Form_Click();
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
