// The colour replacer's palettes: reaching the host, the palette list, the swatch grid,
// a swatch pressed or dropped on a slot, and the ink palettes no control asks for.
#include "colour/ColorReplacer.h"

#include "automation/draw/Application.h"
#include "automation/draw/Bitmap.h"
#include "automation/draw/Document.h"
#include "automation/draw/HostError.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "common/B_StrFunctions.h"
#include "common/FlexGrid.h"
#include "host/A_CheckAppRun.h"
#include "platform/Door.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>

#include <exception>
#include <functional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

constexpr int kBitmapType = 5;
constexpr int kDuotoneMode = 6;
// The host version from which bitmaps have duotone inks to read.
constexpr int kInksFromVersion = 13;

// The fixed palettes the list offers with "专色": names and the host's numbers, shown only.
struct FixedPaletteEntry {
    const char16_t* name;
    int number;
};
constexpr FixedPaletteEntry kFixedPalettes[] = {
    {u"PANTONE Coated", 36},         {u"PANTONE Uncoated", 37},      {u"PANTONE Process CoatedEuro", 38},
    {u"PANTONE Process", 2},         {u"PANTONE Matte", 35},         {u"PANTONE Metallic", 30},
    {u"PANTONE PastelCoated", 31},   {u"PANTONE PastelUncoated", 32}, {u"PANTONE HexCoated", 33},
    {u"PANTONE HexUncoated", 34},    {u"SVG", 40},                   {u"TOYO", 10},
    {u"TRUMATCH", 1},                {u"Uniform", 7},                {u"UserInks", 16},
    {u"WebSafe", 25},                {u"Lab", 13},                   {u"HKS", 23},
    {u"FOCOLTONE", 8},               {u"DIC", 11},
};

const QString kEntrySeparator = u" | "_s;

bool isClosedPalette(const draw::HostError& e) { return e.code() == draw::HostError::ClosedPalette; }

// One statement of the swatch operations: a closed palette ends the whole operation,
// any other failure only this statement.
template <class F> void statement(F&& f) {
    try {
        f();
    } catch (const draw::HostError& e) {
        if (isClosedPalette(e)) throw;
    } catch (const std::exception&) {
    }
}

} // namespace

bool ColorReplacer::EnsureReplacerReady() {
    if (!CheckAppRun(true)) return false;
    // The slots are shown once the host has been reached, as if their colours were made
    // then; before, the labels keep their design-time captions.
    if (!m_slotsShown) {
        m_slotsShown = true;
        ShowFindColor();
        ShowReplacementColor();
    }
    if (CDRApp.Palettes().Count() > 0) FillPaletteList();
    // The list names the palette it made current; an empty grid under it would look as if
    // that palette had no colours. A grid that shows a palette keeps it.
    if (Grid1Tag.isEmpty() && !CurrentPalette.IsNull()) FillSwatchGrid(CurrentPalette);
    return true;
}

void ColorReplacer::FillPaletteList() {
    cb1->clear();
    cb1->addItem(u"从选区"_s);
    cb1->addItem(u"从文档"_s);
    cb1->setCurrentIndex(-1);
    // Before the host has been reached there are no open palettes to list.
    if (!CDRApp.IsNull() && CDRApp.IsAlive()) {
        for (const draw::Palette& palette : CDRApp.Palettes().items()) {
            const QString name = palette.Name();
            cb1->addItem(name);
            if (name.contains(u"CMYK"_s)) {
                CurrentPalette = palette;
                cb1->setCurrentIndex(cb1->count() - 1);
            }
        }
    }
    if (chSpotPals->isChecked())
        for (const FixedPaletteEntry& e : kFixedPalettes)
            cb1->addItem(QString::fromUtf16(e.name) + kEntrySeparator + QString::number(e.number));
}

void ColorReplacer::chSpotPals_Click() { FillPaletteList(); }

draw::Palette ColorReplacer::lastOpenPaletteContaining(const QString& text) const {
    draw::Palette found;
    for (const draw::Palette& palette : CDRApp.Palettes().items())
        if (palette.Name().contains(text)) found = palette;
    return found;
}

void ColorReplacer::cb1_Click() {
    if (!CheckAppRun(true)) return;
    QString text = cb1->currentText();
    if (const qsizetype at = text.indexOf(kEntrySeparator); at >= 0) text = text.left(at);
    if (text.contains(u"从选区"_s)) {
        CurrentPalette = CDRApp.Palettes().CreateFromSelection(u"选区色盘"_s + GetTimeString());
    } else if (text.contains(u"从文档"_s)) {
        CurrentPalette = CDRApp.Palettes().CreateFromDocument(u"文档色盘"_s + GetTimeString());
    } else if (const draw::Palette open = lastOpenPaletteContaining(text); !open.IsNull()) {
        CurrentPalette = open;
    }
    if (!CurrentPalette.IsNull()) FillSwatchGrid(CurrentPalette);
}

void ColorReplacer::FillSwatchGrid(const draw::Palette& palette) {
    try {
        bool shown = false;
        statement([&] { shown = Grid1Tag == palette.Name(); });
        if (shown) return;
        Grid1->SetAutoRedraw(false);
        int count = 0;
        statement([&] { count = palette.ColorCount(); });
        statement([&] {
            Grid1->SetRows(1);
            Grid1->SetCols(SwatchColumns + 1);
            Grid1->SetRows(2 + count / SwatchColumns);
        });
        statement([&] {
            const int width = (Grid1->width() - 30) / SwatchColumns;
            for (int col = 1; col <= SwatchColumns; ++col) {
                Grid1->SetColWidth(col, width);
                Grid1->SetColumnLocked(col, true);
            }
        });
        statement([&] {
            Grid1->SetCellText(1, 1, u"无"_s);
            Grid1->SetCellBackColor(1, 1, QColor(255, 255, 255));
        });
        // The colours from cell (1, 2) on, row by row; the grid reads them as it draws.
        m_swatches.assign(size_t(count) + 1, QColor());
        draw::Color work;
        statement([&] {
            const draw::Collection<draw::Color> colours = palette.Colors();
            for (int i = 0; i < colours.Count() && i < count; ++i)
                statement([&] {
                    work.CopyAssign(colours.items()[i]);
                    work.ConvertToRGB();
                    m_swatches[size_t(i) + 1] = QColor(work.RGBRed(), work.RGBGreen(), work.RGBBlue());
                });
        });
        statement([&] { Grid1Tag = palette.Name(); });
        SwatchPalette = palette;
        Grid1->SetAutoRedraw(true);
        Grid1->Refresh();
    } catch (const draw::HostError& e) {
        if (!isClosedPalette(e)) throw;
        Grid1->SetAutoRedraw(true);
        platform::ui().MsgBox(u"调色板被关闭"_s);
        chSpotPals_Click();
    }
}

QColor ColorReplacer::swatchColour(int row, int col) const {
    const qsizetype at = qsizetype(row - 1) * SwatchColumns + (col - 1);
    return at > 0 && at < qsizetype(m_swatches.size()) ? m_swatches[size_t(at)] : QColor();
}

void ColorReplacer::Grid1_MouseDown(Qt::MouseButton button, int x, int y) {
    const FlexGrid::Hit hit = Grid1->HitTest(QPoint(x, y));
    if (hit.valid()) {
        PressedSwatchRow = hit.row;
        PressedSwatchCol = hit.col;
    }
    // The left button fills the find slot, any other the replacement slot.
    if (PressedSwatchRow != 0 && PressedSwatchCol != 0)
        PickSwatchColor(PressedSwatchRow, PressedSwatchCol, button == Qt::LeftButton);
}

void ColorReplacer::PickSwatchColor(int row, int col, bool toFind) {
    try {
        if (row * col == 1) {
            statement([&] { setNoColour(toFind); });
            return;
        }
        const int n = (row - 1) * SwatchColumns + col;
        int count = 0;
        statement([&] { count = SwatchPalette.Colors().Count(); });
        if (n > count + 1) return;
        statement([&] { slotIsNone(toFind) = false; });
        statement([&] { slotColour(toFind).CopyAssign(SwatchPalette.Color(n - 1)); });
        statement([&] { showSlot(toFind); });
    } catch (const draw::HostError& e) {
        if (!isClosedPalette(e)) throw;
        platform::ui().MsgBox(u"调色板已关闭"_s);
        chSpotPals_Click();
    }
}

void ColorReplacer::dropSwatch(bool toFind) {
    if (PressedSwatchRow * PressedSwatchCol == 0) return;
    PickSwatchColor(PressedSwatchRow, PressedSwatchCol, toFind);
    PressedSwatchRow = PressedSwatchCol = 0;
}

void ColorReplacer::cmFind_Drop() { dropSwatch(true); }
void ColorReplacer::cmReplace_Drop() { dropSwatch(false); }

namespace {
// The inks of the duotone bitmaps among the shapes into the palette, every failure
// ignored.
void addDuotoneInks(const draw::Palette& palette, const draw::ShapeRange& shapes) {
    for (const draw::Shape& shape : shapes.items()) {
        bool duotone = false;
        platform::IgnoreErrors([&] { duotone = shape.Type() == kBitmapType && shape.Bitmap().Mode() == kDuotoneMode; });
        if (!duotone) continue;
        int inks = 0;
        platform::IgnoreErrors([&] { inks = shape.Bitmap().Duotone().InkCount(); });
        for (int i = 1; i <= inks; ++i)
            platform::IgnoreErrors([&] { palette.AddColor(shape.Bitmap().Duotone().Inks(i).Color()); });
    }
}
} // namespace

namespace {
// The palette `create` makes, with the inks of the duotone bitmaps among the ranges
// `bitmaps` answers added from host version 13 on; every failure ignored.
draw::Palette inkPalette(const std::function<draw::Palette()>& create,
                         const std::function<void(const std::function<void(const draw::ShapeRange&)>&)>& bitmaps) {
    draw::Palette palette;
    platform::IgnoreErrors([&] { palette = create(); });
    bool inks = false;
    platform::IgnoreErrors([&] { inks = CDRApp.VersionMajor() >= kInksFromVersion; });
    if (inks)
        platform::IgnoreErrors(
            [&] { bitmaps([&](const draw::ShapeRange& shapes) { addDuotoneInks(palette, shapes); }); });
    return palette;
}
} // namespace

draw::Palette ColorReplacer::CreateSelectionInkPalette() {
    return inkPalette(
        [] { return CDRApp.Palettes().CreateFromSelection(u"选区调色板:"_s + CDRActiveDoc.Name(), true); },
        [](const auto& add) { add(CDRApp.ActiveSelectionRange()); });
}

draw::Palette ColorReplacer::CreateDocumentInkPalette() {
    return inkPalette([] { return CDRApp.Palettes().CreateFromDocument(u"文档调色板"_s + CDRActiveDoc.Name(), true); },
                      [](const auto& add) {
                          for (const draw::Page& page : CDRActiveDoc.Pages())
                              platform::IgnoreErrors(
                                  [&] { add(page.Shapes().FindShapes(draw::FindArgs{.Type = kBitmapType})); });
                      });
}

QString ColorReplacer::HexPad(qint32 value, qint32 length) {
    const QString hex = QString::number(quint32(value), 16).toUpper();
    if (length <= 0) return {};
    return hex.rightJustified(length, u'0').right(length);
}

qint32 ColorReplacer::HexToWord(const QString& text) {
    bool ok = false;
    const quint32 raw = text.toUInt(&ok, 16);
    if (!ok || text.isEmpty() || text.size() > 8 || text.startsWith(u'+') || text.startsWith(u'-'))
        throw std::invalid_argument("不是十六进制数");
    // Up to four digits the number is a 16-bit word, longer ones a 32-bit number.
    qint32 value = text.size() <= 4 ? qint32(qint16(quint16(raw))) : qint32(raw);
    if (value < 0) value += 65536;
    return value;
}

} // namespace qv
