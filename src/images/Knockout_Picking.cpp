// The cut-out editor's colour picking (states 5 and 6), the two colour-difference
// tolerances and the two alpha limits.
#include "images/Knockout.h"

#include "common/B_ColorFunctions.h"
#include "common/B_GDIFunctions.h"
#include "images/B_CIEDEFunctions.h"
#include "images/KnockoutPreviewBox.h"
#include "images/RoundHalfEven.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <cmath>

namespace qv {

namespace {

// The box's text as a number; false for an empty or non-numeric text.
bool BoxNumber(const QLineEdit* box, double& value) {
    bool ok = false;
    value = box->text().trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// A tolerance as a plain text (as many digits as single precision holds).
QString PlainText(float value) {
    return QString::number(double(value), 'g', 7);
}

// A whole number for the limit comparisons (halves to even), held to 32 bits.
qint32 WholeNumber(double v) {
    return RoundHalfEven(std::clamp(v, -2e9, 2e9));
}

} // namespace

// ---- Starting and ending a pick ----

void Knockout::PickColor_Click(int Index) {
    if (Index < 0 || Index > 4)
        return;
    m.PickRef = m.PickNear = m.PickFar = m.PickWhite = m.PickBlack = false;
    m.PickChain = Index == 0 || Index == 3;
    m.PickStep = m.PickChain ? 1 : 0;
    switch (Index) {
    case 0:
        m.PickRef = true;
        break;
    case 1:
        m.PickNear = true;
        break;
    case 2:
        m.PickFar = true;
        break;
    case 3:
        m.PickWhite = true;
        break;
    case 4:
        m.PickBlack = true;
        break;
    }
    m.ToolState = Index <= 2 ? 5 : 6;
    ToolStateControl();
    ShowSourceForPicking();
}

void Knockout::PickChainKey() {
    bool colours;
    if (m.ToolState == 7) {
        // Without a colour tool chosen there is nothing to pick for.
        if (CalcState_ColorDif->isChecked())
            colours = true;
        else if (CalcState_MaskCalc->isChecked())
            colours = false;
        else
            return;
    } else if (m.ToolState == 5 || m.ToolState == 6) {
        colours = m.ToolState == 5;
    } else {
        return;
    }
    m.PickRef = m.PickNear = m.PickFar = m.PickWhite = m.PickBlack = false;
    m.PickStep = 1;
    m.PickChain = true;
    (colours ? m.PickRef : m.PickWhite) = true;
    m.ToolState = colours ? 5 : 6;
    ShowSourceForPicking();
    ToolStateControl();
}

void Knockout::PickingCancel() {
    m.PickStep = 0;
    m.PickChain = m.PickRef = m.PickNear = m.PickFar = m.PickWhite = m.PickBlack = false;
    m.ToolState = 7;
    ToolStateControl();
}

void Knockout::ShowSourceForPicking() {
    {
        // One redraw below serves the switch too.
        const QSignalBlocker quiet(KORst);
        KORst->setChecked(false);
    }
    RedrawPreview();
    ImagePreview->update();
}

// ---- Moves and releases ----

QString Knockout::PickingHint() const {
    const bool deleting = RealTimeAreaType->currentText() == QStringLiteral("删除色");
    if (m.ToolState == 5) {
        bool ref = m.PickRef, nearColour = m.PickNear, farColour = m.PickFar;
        if (m.PickStep >= 1) {
            ref = m.PickStep == 1;
            nearColour = m.PickStep == 2;
            farColour = m.PickStep == 3;
        }
        if (ref)
            return deleting ? QStringLiteral("参考删除色") : QStringLiteral("参考保留色");
        if (nearColour)
            return deleting ? QStringLiteral("有效删除色") : QStringLiteral("有效保留色");
        if (farColour)
            return deleting ? QStringLiteral("保留色") : QStringLiteral("删除色");
    } else if (m.ToolState == 6) {
        bool white = m.PickWhite, black = m.PickBlack;
        if (m.PickStep >= 1) {
            white = m.PickStep == 1;
            black = m.PickStep == 2;
        }
        if (white)
            return QStringLiteral("白场");
        if (black)
            return QStringLiteral("黑场");
    }
    return {};
}

void Knockout::DrawHintAt(float X, float Y, const QString& Text) {
    RedrawPreview();
    if (m.GraphicsPreview && !Text.isEmpty()) {
        qint32 x, y;
        GetRealXY(X, Y, x, y, true);
        QPainter painter(m.GraphicsPreview->Target());
        DrawPreviewHint(painter, x, y, Text, m.View.ViewScale, m.View.ViewLeft, m.View.ViewTop);
    }
    ImagePreview->update();
}

void Knockout::PickingMouseMove(float X, float Y) {
    DrawHintAt(X, Y, PickingHint());
}

void Knockout::PickingMouseUp(float X, float Y) {
    // The colour is read from the picture as shown, not from the hint the last move
    // wrote at the pointer.
    RedrawPreview();
    if (m.ToolState == 5) {
        switch (m.PickStep) {
        case 1:
            m.PickStep = 2;
            PickColorByCoordinate(X, Y);
            m.PickNear = true;
            ShowSourceForPicking();
            break;
        case 2:
            m.PickStep = 3;
            PickColorByCoordinate(X, Y);
            m.PickFar = true;
            ShowSourceForPicking();
            break;
        case 3:
            m.PickStep = 0;
            PickColorByCoordinate(X, Y);
            m.PickRef = m.PickNear = m.PickFar = false;
            m.ToolState = 7;
            RedrawPreview();
            m.PickChain = false;
            ToolStateControl();
            ChooseOption(KnockoutOption::ColorDif);
            break;
        default:
            PickColorByCoordinate(X, Y);
            m.ToolState = 7;
            m.PickChain = m.PickRef = m.PickNear = m.PickFar = false;
            ToolStateControl();
            break;
        }
    } else if (m.ToolState == 6) {
        switch (m.PickStep) {
        case 1:
            m.PickStep = 2;
            PickColorByCoordinate(X, Y);
            m.PickBlack = true;
            ShowSourceForPicking();
            break;
        case 2:
            m.PickStep = 0;
            PickColorByCoordinate(X, Y);
            m.PickWhite = m.PickBlack = false;
            m.ToolState = 7;
            RedrawPreview();
            m.PickChain = false;
            ToolStateControl();
            ChooseOption(KnockoutOption::MaskCalc);
            break;
        default:
            PickColorByCoordinate(X, Y);
            m.ToolState = 7;
            m.PickChain = m.PickWhite = m.PickBlack = false;
            ToolStateControl();
            break;
        }
    }
    RedrawPreview();
    ImagePreview->update();
}

void Knockout::PickColorByCoordinate(float vx, float vy) {
    // What the preview shows at the point, as last drawn: the picture over white while
    // colours are picked (state 5), over the background for the levels (state 6).
    const qint32 colour = ImagePreview->PointColor(RoundHalfEven(vx), RoundHalfEven(vy));
    if (colour < 0)
        return;
    if (m.ToolState == 5) {
        if (m.PickRef) {
            m.RefColorArgb = RgbToArgb(colour, 255);
            SetSwatchColor(RefColor, colour);
            UpdateTolerances();
            m.PickRef = false;
        } else if (m.PickNear) {
            const QString mode = ChooseDifferenceMode(SwatchColor(RefColor), colour);
            ColorDiffSel->setCurrentText(mode == QStringLiteral("L") ? QStringLiteral("亮度差")
                                                                     : QStringLiteral("彩度差"));
            SetSwatchColor(NearColor, colour);
            UpdateTolerances();
            m.PickNear = false;
        } else if (m.PickFar) {
            SetSwatchColor(FarColor, colour);
            UpdateTolerances();
            m.PickFar = false;
        }
    } else if (m.ToolState == 6) {
        // The levels are read by the mask-value tools when they run: nothing to compute.
        if (m.PickWhite) {
            SetSwatchColor(MinTransAssign, colour);
            m.PickWhite = false;
        } else if (m.PickBlack) {
            SetSwatchColor(MaxTransAssign, colour);
            m.PickBlack = false;
        }
    }
}

// ---- Tolerances ----

void Knockout::UpdateTolerances() {
    qint32 rr, rg, rb, nr, ng, nb, fr, fg, fb;
    SplitRgb(SwatchColor(RefColor), rr, rg, rb);
    SplitRgb(SwatchColor(NearColor), nr, ng, nb);
    SplitRgb(SwatchColor(FarColor), fr, fg, fb);
    const QString formula = ColorDiffSel->currentText();

    float nearDifference = 0;
    ColorDifferenceByName(formula, nr, ng, nb, rr, rg, rb, nearDifference);
    m.NearTolerance = nearDifference;
    {
        const QSignalBlocker quiet(RealTimeCFN);
        RealTimeCFN->setText(QString::number(double(m.NearTolerance), 'f', 3));
    }
    // The box's Change reads the shown value back: that is the value in force.
    RealTimeCFN_Change();

    float farDifference = 0;
    ColorDifferenceByName(formula, fr, fg, fb, rr, rg, rb, farDifference);
    m.FarTolerance = farDifference >= m.NearTolerance ? farDifference : m.NearTolerance + 0.001f;
    {
        const QSignalBlocker quiet(RealTimeCFF);
        RealTimeCFF->setText(QString::number(double(m.FarTolerance), 'f', 3));
    }
    RealTimeCFF_Change();
}

void Knockout::RealTimeCFN_Change() {
    double v;
    if (!BoxNumber(RealTimeCFN, v)) {
        RealTimeCFN->setText(QStringLiteral("0"));
        v = 0;
    }
    m.NearTolerance = float(v);
    if (m.NearTolerance > m.FarTolerance) {
        m.FarTolerance = m.NearTolerance + 0.001f;
        RealTimeCFF->setText(PlainText(m.FarTolerance));
    }
}

void Knockout::RealTimeCFF_Change() {
    double v;
    if (!BoxNumber(RealTimeCFF, v)) {
        // The value in force is the one the box now shows.
        RealTimeCFF->setText(PlainText(m.NearTolerance + 0.001f));
        if (!BoxNumber(RealTimeCFF, v))
            return;
    }
    m.FarTolerance = float(v);
    // A far tolerance typed below the near one stays in the box; the one in force is
    // just above the near one.
    if (m.NearTolerance > m.FarTolerance)
        m.FarTolerance = m.NearTolerance + 0.001f;
}

// ---- Limits ----

void Knockout::MinTrans_Change() {
    double v;
    if (!BoxNumber(MinTrans, v) || WholeNumber(v) < 0) {
        if (MinTrans->text() != QStringLiteral("0"))
            MinTrans->setText(QStringLiteral("0"));
        return;
    }
    double maximum;
    if (BoxNumber(MaxTrans, maximum) && WholeNumber(v) > WholeNumber(maximum))
        MinTrans->setText(MaxTrans->text());
}

void Knockout::MaxTrans_Change() {
    // A correction is checked again, a few times at most: limits typed outside every rule
    // (a minimum above 255) would otherwise bounce between two texts.
    for (int pass = 0; pass < 4; ++pass) {
        const QString shown = MaxTrans->text();
        QString ruled = shown;
        double v, minimum;
        if (!BoxNumber(MaxTrans, v))
            ruled = QStringLiteral("255");
        else if (BoxNumber(MinTrans, minimum) && WholeNumber(v) < WholeNumber(minimum))
            ruled = MinTrans->text();
        else if (WholeNumber(v) >= 256)
            ruled = QStringLiteral("255");
        if (ruled == shown)
            return;
        MaxTrans->setText(ruled);
    }
}

// ---- Lists ----

void Knockout::RealTimeAreaType_Click() {
    LabelNear->setText(RealTimeAreaType->currentText() == QStringLiteral("删除色") ? QStringLiteral("全删除容差")
                                                                                   : QStringLiteral("全保留容差"));
    LabelFar->setText(QStringLiteral("半透明容差"));
    UpdateTolerances();
}

void Knockout::ColorDiffSel_Click() {
    UpdateTolerances();
}

} // namespace qv
