/*
 * Builds a demonstration document in code: a page of eight business cards, a price table, a
 * generated picture, some filled shapes and a grouped badge. MakeSampleDocument switches the
 * document to unit 3 so that every literal coordinate below is read in that unit, and draws
 * everything on the active layer. Afterwards it restores the original unit, clears the selection,
 * replaces the undo state and clears the dirty flag. card places one card's shapes relative to the
 * card's bottom-left corner.
 */
#include "automation/draw/window/SampleDocument.h"

#include "automation/draw/DrawHost.h"
#include "automation/draw/internal/Nodes.h"

#include <QLinearGradient>
#include <QPainter>

namespace qv::draw {

using namespace Qt::StringLiterals;

namespace {

// Card size in the working unit. Both the layout loop and the offsets inside card derive from it.
constexpr double CardWidth = 90, CardHeight = 54;

// One card's name, job title and background colour as red, green and blue components.
struct Person {
    const char16_t* name;
    const char16_t* title;
    int r, g, b;
};

const Person People[] = {
    {u"张明", u"设计总监", 230, 240, 250}, {u"李静", u"客户经理", 250, 236, 220},
    {u"王磊", u"印务主管", 228, 245, 228}, {u"赵雪", u"财务", 245, 230, 245},
    {u"陈晨", u"销售代表", 255, 250, 215}, {u"刘洋", u"工程师", 225, 240, 240},
    {u"周婷", u"行政助理", 240, 235, 225}, {u"孙浩", u"总经理", 235, 235, 250},
};

// Draws a 240 × 160 landscape in memory: a vertical sky gradient, a sun and two overlapping hills.
// The dots-per-metre values give the image its resolution.
QImage samplePicture() {
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, QColor(70, 140, 220));
    sky.setColorAt(1, QColor(200, 230, 250));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(180, 45), 22, 22);
    p.setBrush(QColor(60, 150, 80));
    p.drawPolygon(QPolygonF{{0, 160}, {70, 80}, {140, 160}});
    p.setBrush(QColor(40, 120, 60));
    p.drawPolygon(QPolygonF{{90, 160}, {170, 95}, {240, 160}});
    p.end();
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// Draws one card at (left, bottom): a rounded background in the person's colour, the name 16 below
// the top edge, the title 24 below it, address text between bottom + 4 and bottom + 22, and a red
// dot near the top right.
void card(const Application& app, const Layer& layer, double left, double bottom, const Person& who) {
    Shape back = layer.CreateRectangle2(left, bottom, CardWidth, CardHeight, 3, 3, 3, 3);
    back.SetName(u"名片底"_s);
    back.ApplyUniformFill(app.CreateRGBColor(who.r, who.g, who.b));
    back.Outline().SetWidth(0.25);
    Shape name = layer.CreateArtisticText(left + 8, bottom + CardHeight - 16, QString::fromUtf16(who.name), 0, 0,
                                          u"Noto Sans CJK SC"_s, 18, 1);
    name.SetName(u"姓名"_s);
    Shape title = layer.CreateArtisticText(left + 8, bottom + CardHeight - 24, QString::fromUtf16(who.title), 0, 0,
                                           u"Noto Sans CJK SC"_s, 10);
    title.SetName(u"职务"_s);
    title.Text().Story().Fill().ApplyUniformFill(app.CreateRGBColor(90, 90, 90));
    Shape address = layer.CreateParagraphText(left + 8, bottom + 22, left + CardWidth - 6, bottom + 4,
                                              u"地址：上海市浦东新区世纪大道 100 号\r电话：021-5555 0100"_s, 0, 0,
                                              u"Noto Sans CJK SC"_s, 7);
    address.SetName(u"地址"_s);
    Shape mark = layer.CreateEllipse2(left + CardWidth - 14, bottom + CardHeight - 14, 6);
    mark.SetName(u"标志"_s);
    mark.ApplyUniformFill(app.CreateRGBColor(200, 40, 40));
    mark.Outline().SetNoOutline();
}

} // namespace

Document MakeSampleDocument(const Application& application) {
    Application app = application;
    Document doc = app.CreateDocument();
    doc.SetName(u"示例名片"_s);
    // The original unit, restored once everything is built.
    const int unit = doc.Unit();
    doc.SetUnit(3);
    doc.ActivePage().SetSize(210, 297);
    const Layer layer = doc.ActiveLayer();

    // Two columns of four cards from the top of the sheet.
    for (int i = 0; i < 8; ++i) {
        // Even i goes in the left column and odd i in the right, and the row advances every two
        // cards, with a 10 top margin and 4 between rows. Card 0: left 12, bottom 297 − 10 − 54 =
        // 233. Card 3: left 108, bottom 297 − 10 − 108 − 4 = 175. Card 7: bottom 59.
        const double left = 12 + (i % 2) * (CardWidth + 6);
        const double bottom = 297 - 10 - (i / 2 + 1) * CardHeight - (i / 2) * 4;
        card(app, layer, left, bottom, People[i]);
    }

    // Below the cards: a price table, a picture, coloured shapes and a group.
    Shape table = layer.CreateCustomShape(u"Table"_s, 12, 56, 92, 16, 3, 4);
    table.SetName(u"价目表"_s);
    const QString cells[4][3] = {{u"品名"_s, u"数量"_s, u"单价"_s},
                                 {u"名片"_s, u"100"_s, u"30"_s},
                                 {u"海报"_s, u"10"_s, u"80"_s},
                                 {u"画册"_s, u"5"_s, u"120"_s}};
    const Table t = table.Custom();
    // Cells are addressed 1-based as (column, row), so cells[row-1][col-1] puts the first array
    // row in table row 1. That row then gets a light blue fill.
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 3; ++col) {
            const Shape text = t.Cell(col, row).TextShape();
            text.Text().Story().SetText(cells[row - 1][col - 1]);
            text.Text().Story().SetFont(u"Noto Sans CJK SC"_s);
            text.Text().Story().SetSize(9);
        }
    for (int col = 1; col <= 3; ++col) t.Cell(col, 1).Fill().ApplyUniformFill(app.CreateRGBColor(210, 225, 245));

    const QImage picture = samplePicture();
    Shape photo = layer.CreateBitmap(picture, 100, 56, 148, 24);
    photo.SetName(u"风景"_s);

    Shape star = layer.CreatePolygon(154, 56, 176, 34, 5, 1);
    star.SetName(u"星形"_s);
    star.ApplyUniformFill(app.CreateRGBColor(250, 200, 0));
    Shape circle = layer.CreateEllipse2(188, 45, 10);
    circle.SetName(u"圆"_s);
    circle.Fill().ApplyFountainFill(app.CreateRGBColor(0, 120, 220), app.CreateRGBColor(255, 255, 255), 1, 90);
    Shape square = layer.CreateRectangle2(154, 12, 18, 18);
    square.SetName(u"方块"_s);
    square.ApplyUniformFill(app.CreateRGBColor(0, 160, 90));

    Shape badge = layer.CreateEllipse2(190, 20, 9);
    badge.ApplyUniformFill(app.CreateRGBColor(220, 60, 60));
    badge.Outline().SetNoOutline();
    Shape badgeText = layer.CreateArtisticText(190, 18, u"新"_s, 0, 0, u"Noto Sans CJK SC"_s, 16, 1, -2, 0, 3);
    badgeText.Text().Story().Fill().ApplyUniformFill(app.CreateRGBColor(255, 255, 255));
    // The circle and its text are grouped so they move together. The group, not its members,
    // carries the name.
    Shape group = ShapeRange(QList<Shape>{badge, badgeText}).Group();
    group.SetName(u"徽章"_s);

    doc.SetUnit(unit);
    doc.ClearSelection();
    // A fresh sample, as if opened from a file: nothing to save and nothing to undo.
    doc.live().undo = internal::UndoState{};
    doc.SetDirty(false);
    return doc;
}

} // namespace qv::draw
