// The font window's controls and their places (pixels).
#include "common/FlexGrid.h"
#include "text/FontManagement.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

namespace {
constexpr int kWidth = 330;
constexpr int kHeight = 660;

template <typename W>
W* place(W* w, const char16_t* name, int x, int y, int width, int height) {
    w->setObjectName(QString::fromUtf16(name));
    w->setGeometry(x, y, width, height);
    return w;
}
} // namespace

void FontManagement::CreateControls() {
    setFixedSize(kWidth, kHeight);

    SearchFonts = place(new QLineEdit(this), u"SearchFonts", 8, 8, 160, 24);
    SearchFonts->setPlaceholderText(QStringLiteral("回车查找"));
    const char16_t* options[] = {u"中", u"英", u"全"};
    for (int i = 0; i < 3; ++i) {
        OptionCNEN[i] = place(new QRadioButton(QString::fromUtf16(options[i]), this), u"OptionCNEN", 176 + 50 * i,
                              8, 48, 24);
        OptionCNEN[i]->setProperty("Index", i);
    }
    OptionCNEN[0]->setChecked(true);
    RefreshFonts = place(new QPushButton(QStringLiteral("刷新"), this), u"RefreshFonts", 8, 38, 80, 26);
    CommandInstallFont =
        place(new QPushButton(QStringLiteral("安装字体"), this), u"CommandInstallFont", 96, 38, 96, 26);

    Grid2 = place(new FlexGrid(this), u"Grid2", 8, 70, kWidth - 16, 110);

    FrameFont = place(new QFrame(this), u"FrameFont", 8, 186, kWidth - 16, 62);
    FrameFont->setFrameShape(QFrame::StyledPanel);
    CheckSetFontSize = place(new QCheckBox(QStringLiteral("字号"), FrameFont), u"CheckSetFontSize", 8, 4, 60, 24);
    TextFontSize = place(new QLineEdit(QStringLiteral("12"), FrameFont), u"TextFontSize", 72, 4, 56, 24);
    LabelPt = place(new QLabel(QStringLiteral("pt"), FrameFont), u"LabelPt", 132, 4, 24, 24);
    TextFontSize->hide();
    LabelPt->hide();
    CheckFontUnderline =
        place(new QCheckBox(QStringLiteral("下划线"), FrameFont), u"CheckFontUnderline", 8, 32, 80, 24);
    CheckFontBold = place(new QCheckBox(QStringLiteral("加粗"), FrameFont), u"CheckFontBold", 96, 32, 64, 24);
    CheckFontItalic = place(new QCheckBox(QStringLiteral("斜体"), FrameFont), u"CheckFontItalic", 168, 32, 64, 24);

    Grid1 = place(new FlexGrid(this), u"Grid1", 0, 254, kWidth, kHeight - 254);

    // Beyond the right edge: nothing reads them.
    CheckLabel = place(new QCheckBox(QStringLiteral("匹配标签"), this), u"CheckLabel", kWidth + 10, 8, 90, 24);
    CheckDescription =
        place(new QCheckBox(QStringLiteral("匹配描述"), this), u"CheckDescription", kWidth + 10, 38, 90, 24);
}

} // namespace qv
