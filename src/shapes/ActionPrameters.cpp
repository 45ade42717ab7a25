// The parameters dialog: OK by the rules of the operation, the text filters, the option
// clicks and the two "取" buttons.
#include "shapes/ActionPrameters.h"

#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"
#include "common/B_Math.h"
#include "common/BoxRule.h"
#include "common/DoubleText.h"
#include "host/A_CheckAppRun.h"
#include "host/OpenForms.h"
#include "platform/Door.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {
// The whole-number value of a filtered box ("" and "0" alike); the filters leave digits only.
int digitsValue(const QString& text) { return text.toInt(); }
} // namespace

ActionPrameters::ActionPrameters(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(u"ActionPrameters"_s);
    setWindowTitle(QString());
    CreateControls();
    ConnectHandlers();
}

void ActionPrameters::ConnectHandlers() {
    connect(CommandFinish, &QPushButton::clicked, this, [this] { CommandFinish_Click(); });
    connect(Angle, &QLineEdit::returnPressed, this, [this] { CommandFinish_Click(); });
    connect(CommandGetsize, &QPushButton::clicked, this, [this] { CommandGetsize_Click(); });
    connect(CommandGetRotation, &QPushButton::clicked, this, [this] { CommandGetRotation_Click(); });
    for (int i = 0; i < 9; ++i)
        connect(OptionRefPoint[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionRefPoint_Click(i); });
    for (int i = 0; i < 2; ++i) {
        connect(OptionScanMethod[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionScanMethod_Click(i); });
        connect(OptionDistribute[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionDistribute_Click(i); });
        connect(OptionSetSizeMode[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionSetSizeMode_Click(i); });
    }
    for (int i = 0; i < 7; ++i)
        connect(OptionScale[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptionScale_Click(i); });

    const auto decimal = [](const QString& t) { return FilterNumberText(t, false, true); };
    const auto size = [](const QString& t) {
        const QString s = FilterNumberText(t, false, true);
        return s == u"0" ? u"1"_s : s;
    };
    const auto digits = [](const QString& t) { return FilterNumberText(t, false, false); };
    auto watch = [this](QLineEdit* box, std::function<QString(const QString&)> rule) {
        SetBoxRule(box, Quietly([this, box, rule] { Filter(box, rule); }));
    };
    watch(Angle, decimal);
    watch(TextGap, decimal);
    watch(TWidth, size);
    watch(THeight, size);
    watch(Resolution, digits);
    watch(CorRC, [](const QString& t) {
        const QString s = FilterNumberText(t, false, false);
        return digitsValue(s) == 0 ? u"10"_s : s;
    });
    for (QLineEdit* cor : TextCor)
        watch(cor, [](const QString& t) {
            const QString s = FilterNumberText(t, false, false);
            return digitsValue(s) > 100 ? u"100"_s : s;
        });
    watch(CornerRound, [](const QString& t) {
        const QString s = FilterNumberText(t, false, false);
        return digitsValue(s) > 100 ? u"100"_s : s;
    });
    watch(Overprintblacklimit, [](const QString& t) {
        const QString s = FilterNumberText(t, false, false);
        const int v = digitsValue(s);
        return v > 100 || v < 80 ? u"95"_s : s;
    });
}

void ActionPrameters::Filter(QLineEdit* Box, const std::function<QString(const QString&)>& Rule) {
    if (FilterBusy)
        return;
    const QString filtered = Rule(Box->text());
    if (filtered == Box->text())
        return;
    FilterBusy = true;
    Box->setText(filtered);
    FilterBusy = false;
}

bool ActionPrameters::ShowModal() {
    Cancelled = false;
    setResult(QDialog::Rejected);
    if (!ModalHook) {
        exec();
    } else {
        setModal(true);
        show();
        ModalHook(*this);
        if (isVisible())
            Cancel();
    }
    return !Cancelled && result() == QDialog::Accepted;
}

void ActionPrameters::CommandFinish_Click() {
    if (!ApplyBoxRulesIn(this))
        return;
    const QString m = Method;
    if (m == u"转换位图" || m == u"转换裁剪框内部位图") {
        FrameConvertBMP->hide();
    } else if (m == u"替换对象") {
        FrameSubstituteShapes->hide();
    } else if (m == u"统一尺寸") {
        const bool width = !TWidth->text().isEmpty(), height = !THeight->text().isEmpty();
        const int option = Chosen(OptionScale);
        const bool ok = (option == 0 || option == 4) ? width
                        : (option == 1 || option == 5) ? height
                                                       : width && height;
        if (!ok)
            return;
        FrameChangeSize->hide();
    } else if (m == u"图片置入裁剪框") {
        // The frame stays until the next preparation.
    } else if (m == u"设置角度") {
        FrameRotate->hide();
    } else if (m == u"设置矩形角半径" || m == u"圆角/扇形角/倒角") {
        FrameRect->hide();
    } else if (m == u"随机颜色") {
        FrameRandomColor->hide();
    } else if (m == u"顺序编号") {
        FrameNumbering->hide();
    } else {
        return;
    }
    Method.clear();
    done(QDialog::Accepted);
}

void ActionPrameters::Cancel() {
    Cancelled = true;
    done(QDialog::Rejected);
}

void ActionPrameters::reject() { Cancel(); }

void ActionPrameters::closeEvent(QCloseEvent* event) {
    // Hidden, never destroyed: the settings stay for the next run.
    event->ignore();
    Cancel();
}

void ActionPrameters::CommandGetsize_Click() {
    platform::IgnoreErrors([this] {
        const draw::ShapeRange selection = CDRActiveDoc.SelectionRange();
        if (selection.Count() == 0)
            return;
        const draw::Shape first = selection.Shapes(1);
        TWidth->setText(QString::number(first.SizeWidth(), 'f', 2));
        THeight->setText(QString::number(first.SizeHeight(), 'f', 2));
    });
}

void ActionPrameters::CommandGetRotation_Click() {
    if (!CheckAppRun(true))
        return;
    platform::IgnoreErrors([this] {
        const draw::ShapeRange selection = CDRApp.ActiveSelectionRange();
        if (selection.Count() == 0)
            return;
        Angle->setText(DoubleToText(selection.Shapes(1).RotationAngle()));
    });
}

void ActionPrameters::OptionRefPoint_Click(int Index) {
    if (Index >= 0 && Index < 9 && OptionRefPoint[size_t(Index)]->isChecked())
        RefP = Index;
}

void ActionPrameters::OptionScanMethod_Click(int Index) {
    FrameDistribute->setVisible(Index == 0 && OptionScanMethod[0]->isChecked());
    FrameSizeChange->setVisible(Index == 1 && OptionScanMethod[1]->isChecked());
}

void ActionPrameters::OptionDistribute_Click(int Index) {
    Label5->setText(Index == 1 ? u"间距"_s : u"中心距"_s);
}

void ActionPrameters::ShowSizeBoxes(bool Width, bool Height) {
    LabelWidth->setVisible(Width);
    TWidth->setVisible(Width);
    LabelHeight->setVisible(Height);
    THeight->setVisible(Height);
}

void ActionPrameters::OptionScale_Click(int Index) {
    switch (Index) {
    case 0: // 等宽等比
        CheckAutoRotate->hide();
        CheckAutoRotate->setChecked(false);
        ShowSizeBoxes(true, false);
        break;
    case 4: // 只变宽
        ShowSizeBoxes(true, false);
        break;
    case 1: // 等高等比
        ShowSizeBoxes(false, true);
        CheckAutoRotate->hide();
        CheckAutoRotate->setChecked(false);
        break;
    case 5: // 只变高
        ShowSizeBoxes(false, true);
        break;
    case 2: // 内嵌等比
    case 3: // 外包等比
        ShowSizeBoxes(Method == u"统一尺寸", Method == u"统一尺寸");
        CheckAutoRotate->show();
        break;
    case 6: // 变宽高
        ShowSizeBoxes(true, true);
        break;
    default:
        break;
    }
}

void ActionPrameters::OptionSetSizeMode_Click(int Index) {
    if (Index == 0) {
        CommandGetsize_Click();
    } else {
        TWidth->setText(u"1"_s);
        THeight->setText(u"1"_s);
    }
    switch (Chosen(OptionScale)) {
    case 0:
    case 4: ShowSizeBoxes(true, false); break;
    case 1:
    case 5: ShowSizeBoxes(false, true); break;
    case 6: ShowSizeBoxes(Method == u"统一尺寸", Method == u"统一尺寸"); break;
    default: ShowSizeBoxes(false, false); break;
    }
}

} // namespace qv
