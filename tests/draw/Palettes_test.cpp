// The host's palettes (open palettes, palettes of a selection's or a document's colours,
// closing), its fixed palette, the inks of duotone bitmaps and the colour dialog.
#include "DrawTestSupport.h"

#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::test {
namespace {

// Palettes are compared as lists of colour texts, which keeps their order.
class Palettes : public DrawTest {
protected:
    QStringList colourTexts(const Palette& p) const {
        QStringList out;
        for (const Color& c : p.Colors()) out << c.ToString();
        return out;
    }
    Color cmyk(int c, int m, int y, int k) const { return app.CreateCMYKColor(c, m, y, k); }
};

TEST_F(Palettes, TheDefaultPaletteIsOpenFromTheStart) {
    // Each test starts with only the default palette open.
    ASSERT_EQ(app.Palettes().Count(), 1);
    const Palette p = app.Palettes().Item(1);
    EXPECT_TRUE(p.Name().contains(u"CMYK"_s));
    // Black to white in tenths, then C, M, Y in steps of 20 without black: 11 + 215.
    ASSERT_EQ(p.ColorCount(), 226);
    // Indices start at 1: 1 is full black and 11 is white. Then C, M and Y each take 0, 20 … 100
    // with Y changing fastest, so 12 is (0,0,20,0) and 226 is (100,100,100,0); 6 × 6 × 6 = 216,
    // less one, gives 215.
    EXPECT_TRUE(p.Color(1).IsSame(cmyk(0, 0, 0, 100)));
    EXPECT_TRUE(p.Color(11).IsSame(cmyk(0, 0, 0, 0)));
    EXPECT_TRUE(p.Color(12).IsSame(cmyk(0, 0, 20, 0)));
    EXPECT_TRUE(p.Color(226).IsSame(cmyk(100, 100, 100, 0)));
    // Only 1 to 226 are valid; 0 and 227 throw.
    EXPECT_THROW(p.Color(0), HostError);
    EXPECT_THROW(p.Color(227), HostError);
    // The colours handed out are copies: changing one leaves the palette alone.
    Color first = p.Color(1);
    first.CMYKAssign(1, 2, 3, 4);
    EXPECT_TRUE(p.Color(1).IsSame(cmyk(0, 0, 0, 100)));
}

TEST_F(Palettes, SelectionAndDocumentPalettesHoldEachColourOnceInTheOrderTheShapesUseThem) {
    Shape a = rect(u"a"_s, 0, 0, 10, 10);
    a.Fill().ApplyUniformFill(cmyk(0, 100, 100, 0));
    a.Outline().SetWidth(0.5);
    a.Outline().Color().CopyAssign(cmyk(100, 0, 0, 0));
    Shape b = rect(u"b"_s, 20, 0, 30, 10);
    b.Fill().ApplyFountainFill(cmyk(0, 0, 100, 0), cmyk(0, 100, 100, 0));
    b.Outline().SetNoOutline();
    Shape c = rect(u"c"_s, 40, 0, 50, 10);
    c.Fill().ApplyPatternFill(app.CreateRGBColor(1, 2, 3), cmyk(100, 0, 0, 0));
    c.Outline().SetNoOutline();
    Shape inGroup = rect(u"g"_s, 60, 0, 70, 10);
    inGroup.Fill().ApplyUniformFill(app.CreateRGBColor(9, 9, 9));
    inGroup.Outline().SetNoOutline();
    ShapeRange({inGroup}).Group();
    Page second = doc.AddPages(1);
    second.Activate();
    Shape onSecond = doc.ActiveLayer().CreateRectangle(0, 10, 10, 0);
    onSecond.Fill().ApplyUniformFill(cmyk(1, 1, 1, 1));
    onSecond.Outline().SetNoOutline();

    doc.Pages().Item(1).Activate();
    // b is selected before a, so b's fountain colours come first, then a's outline cyan; a's red
    // fill is already in the list and is left out.
    ShapeRange({b, a}).CreateSelection();
    const Palette fromSelection = app.Palettes().CreateFromSelection(u"sel"_s);
    EXPECT_EQ(colourTexts(fromSelection),
              (QStringList{cmyk(0, 0, 100, 0).ToString(), cmyk(0, 100, 100, 0).ToString(),
                           cmyk(100, 0, 0, 0).ToString()}));

    const Palette fromDocument = app.Palettes().CreateFromDocument(u"doc"_s);
    const QStringList all = colourTexts(fromDocument);
    // Six distinct colours: red, cyan, yellow, the two RGB colours and (1,1,1,1). Cyan is used by
    // a's outline and c's pattern but appears once.
    EXPECT_EQ(all.size(), 6);
    EXPECT_TRUE(all.contains(app.CreateRGBColor(9, 9, 9).ToString())) << "group members count";
    EXPECT_EQ(all.last(), cmyk(1, 1, 1, 1).ToString()) << "pages in order";
    EXPECT_EQ(all.count(cmyk(100, 0, 0, 0).ToString()), 1);

    // New palettes come last and stay open; one of the same name without overwrite is
    // another palette, with overwrite the open one takes the new colours.
    EXPECT_EQ(app.Palettes().Count(), 3);
    // The default palette plus "sel" and "doc" make three.
    EXPECT_EQ(app.Palettes().Item(3), fromDocument);
    app.Palettes().CreateFromSelection(u"sel"_s);
    EXPECT_EQ(app.Palettes().Count(), 4);
    doc.ClearSelection();
    // With overwrite, the open "doc" palette is refilled from the now empty selection, so it is
    // the same palette, has no colours, and the count stays at 4.
    const Palette again = app.Palettes().CreateFromSelection(u"doc"_s, true);
    EXPECT_EQ(again, fromDocument);
    EXPECT_EQ(fromDocument.ColorCount(), 0);
    EXPECT_EQ(app.Palettes().Count(), 4);
}

TEST_F(Palettes, AClosedPaletteRefusesEveryMemberWithItsOwnCode) {
    Palette p = app.Palettes().Create(u"mine"_s);
    p.AddColor(cmyk(1, 2, 3, 4));
    EXPECT_EQ(p.ColorCount(), 1);
    // A null Color is refused, and the count stays at 1.
    EXPECT_THROW(p.AddColor(Color()), HostError) << "no colour is no palette colour";
    p.Close();
    EXPECT_EQ(app.Palettes().Count(), 1);
    // Every member, Close included, must throw the ClosedPalette code.
    const std::vector<std::function<void()>> members = {
        [&] { p.Name(); },     [&] { p.ColorCount(); }, [&] { p.Colors(); },
        [&] { p.Color(1); },   [&] { p.AddColor(cmyk(0, 0, 0, 1)); }, [&] { p.Close(); },
    };
    for (const auto& member : members) {
        try {
            member();
            ADD_FAILURE() << "a closed palette answered";
        } catch (const HostError& e) {
            EXPECT_EQ(e.code(), HostError::ClosedPalette);
        }
    }
    const Palette standard = app.Palettes().Item(1);
    // After Quit even the default palette refuses.
    app.Quit();
    EXPECT_THROW(standard.Name(), HostError);
}

TEST_F(Palettes, TheFixedPaletteGivesNamedSpotColoursAndRefusesOthers) {
    Color c;
    c.FixedAssign(KnownFixedPalette, 5);
    EXPECT_EQ(c.Type(), ColorPantone);
    EXPECT_TRUE(c.IsSpot());
    EXPECT_EQ(c.Name(), u"FOCOLTONE 1005"_s);
    EXPECT_EQ(c.CMYKCyan(), 35);
    EXPECT_EQ(c.CMYKYellow(), 85);
    EXPECT_EQ(c.CMYKBlack(), 45);
    Color d;
    d.FixedAssign(KnownFixedPalette, 6);
    EXPECT_FALSE(c.IsSame(d));
    EXPECT_GE(FixedPaletteColorCount(KnownFixedPalette), 6);
    // Palette 36 has no colours, and assigning from it throws.
    EXPECT_EQ(FixedPaletteColorCount(36), 0);
    EXPECT_THROW(c.FixedAssign(36, 5), HostError);
    // Fixed indices start at 1, so 0 and count + 1 are both refused.
    EXPECT_THROW(c.FixedAssign(KnownFixedPalette, 0), HostError);
    EXPECT_THROW(c.FixedAssign(KnownFixedPalette, FixedPaletteColorCount(KnownFixedPalette) + 1), HostError);
    EXPECT_EQ(c.Name(), u"FOCOLTONE 1005"_s) << "a refused assignment changes nothing";
}

TEST_F(Palettes, DuotoneInksAreReadAndKeptInTheNativeFile) {
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::gray);
    Shape bm = layer.CreateBitmap(img, 0, 10, 10, 0);
    // Inks exist only after SetDuotone; a plain RGB picture throws.
    EXPECT_THROW(bm.Bitmap().Duotone(), HostError) << "an RGB picture has no inks";
    bm.Bitmap().SetDuotone({cmyk(0, 0, 0, 100), cmyk(0, 100, 100, 0)});
    EXPECT_EQ(bm.Bitmap().Mode(), 6);
    EXPECT_EQ(bm.Bitmap().Duotone().InkCount(), 2);
    EXPECT_TRUE(bm.Bitmap().Duotone().Inks(2).Color().IsSame(cmyk(0, 100, 100, 0)));
    // Inks are numbered from 1, so 3 is out of range for two inks, and an empty ink list is
    // refused.
    EXPECT_THROW(bm.Bitmap().Duotone().Inks(3), HostError);
    EXPECT_THROW(bm.Bitmap().SetDuotone({}), HostError);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"duotone"_s + QString::fromUtf16(NativeExtension));
    doc.SaveAs(file);
    const Document opened = app.OpenDocument(file);
    // The duotone must survive a save and reopen, searched for through groups as well.
    const Shape back = opened.ActivePage().Shapes().FindShape(FindArgs{.Type = 5, .Recursive = true});
    ASSERT_FALSE(back.IsNull());
    ASSERT_EQ(back.Bitmap().Duotone().InkCount(), 2);
    EXPECT_TRUE(back.Bitmap().Duotone().Inks(1).Color().IsSame(cmyk(0, 0, 0, 100)));

    // SetDuotone is one undo step, so one Undo leaves mode 6.
    doc.Undo();
    EXPECT_NE(bm.Bitmap().Mode(), 6) << "one undo step";
}

TEST_F(Palettes, TheColourDialogStartsOnTheColourAndAssignsRgb) {
    QColor shown;
    // The hook receives the colour's current value as a QColor and returns a new one, or nothing
    // to cancel.
    SetColorDialog([&](const QColor& initial) -> std::optional<QColor> {
        shown = initial;
        return QColor(10, 20, 30);
    });
    Color c = cmyk(0, 100, 100, 0);
    EXPECT_TRUE(c.UserAssignEx());
    // cmyk(0,100,100,0) is shown as pure red (255,0,0).
    EXPECT_EQ(shown, QColor(255, 0, 0));
    EXPECT_TRUE(c.IsSame(app.CreateRGBColor(10, 20, 30)));

    SetColorDialog([](const QColor&) { return std::optional<QColor>(); });
    EXPECT_FALSE(c.UserAssignEx());
    EXPECT_TRUE(c.IsSame(app.CreateRGBColor(10, 20, 30))) << "cancel changes nothing";
    // Clears the hook so later tests see no dialog.
    SetColorDialog({});
    EXPECT_FALSE(c.UserAssignEx()) << "no dialog installed answers as cancelled";
}

} // namespace
} // namespace qv::draw::test
