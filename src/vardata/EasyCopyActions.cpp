/*
 * Applies a template's prepared action rows to one copy of the layout for one data record.
 * PrepareActionRows parses each row once: its element names, its lines with their types and
 * fields, and, for a row whose first line is a "CDR对象" action, candidate shapes found on the page
 * by StaticID. ApplyActionRows then runs an Applier over ctx.Rows in order. For each row the
 * Applier finds the named elements inside the copy and runs the row's lines in order. An action
 * that shows a message returns false and ends the whole run, while a code that cannot be drawn is
 * only recorded in ctx.CodeFailures.
 */
#include "vardata/EasyCopyActions.h"

#include "automation/draw/HostError.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "automation/draw/Text.h"
#include "codes/B_BarCode.h"
#include "codes/clsQRCode.h"
#include "common/B_CDRFucntions.h"
#include "common/B_FileFunctions.h"
#include "common/DoubleText.h"
#include "platform/Ui.h"
#include "vardata/ActionLineFields.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace qv::vardata {

namespace {

constexpr int kTextShape = 6;
// Suffix added to every missing-column message.
const QString kMissing = QStringLiteral("缺失，请补充!");
// Field text that leaves a position or angle axis unchanged.
const QString kNoChange = QStringLiteral("---");

void Say(const QString& text) {
    platform::ui().MsgBox(text, platform::vbOKOnly);
}

// Trims before parsing; the result is TextToDouble's.
bool IsNumberText(const QString& t, double& v) {
    return TextToDouble(t.trimmed(), v);
}

// The x and y edge of a reference point 1..9 of a box (anything else: the centre).
template <class Box> double PointX(const Box& b, int p) {
    // Points 1, 7 and 8 take the right edge and 3, 4 and 5 the left, so 2, 6, 9 and any other
    // value take the centre; PointY splits 1..3 top and 5..7 bottom in the same way.
    switch (p) {
    case 1: case 7: case 8: return b.RightX();
    case 3: case 4: case 5: return b.LeftX();
    default: return b.CenterX();
    }
}
template <class Box> double PointY(const Box& b, int p) {
    switch (p) {
    case 1: case 2: case 3: return b.TopY();
    case 5: case 6: case 7: return b.BottomY();
    default: return b.CenterY();
    }
}

// Any value that is not an integer from 1 to 9 becomes 9, which PointX and PointY read as the
// centre. Example: "" or "12" gives 9.
int PointNumber(const QString& field) {
    bool ok = false;
    const int p = field.trimmed().toInt(&ok);
    return ok && p >= 1 && p <= 9 ? p : 9;
}

// The record value of `column`; false when the sheet has no such column.
bool RecordValue(const ActionContext& ctx, const QString& column, int record, QVariant& value) {
    const auto it = ctx.Columns ? ctx.Columns->constFind(column) : ColumnTable::const_iterator();
    if (!ctx.Columns || it == ctx.Columns->constEnd())
        return false;
    // record is 1-based, so record 1 reads element 0. A record past the column's end gives an
    // invalid QVariant but still returns true: the column exists and the value is empty.
    value = record - 1 < it->size() ? it->at(record - 1) : QVariant();
    return true;
}

// A picture path from a cell: "\" separators as "/", a relative path against the folder.
QString PicturePath(const QString& value, const QString& folder) {
    QString p = value.trimmed();
    p.replace(u'\\', u'/');
    // Example: "pics\a.png" with folder "/data" becomes "/data/pics/a.png"; absolute paths, or an
    // empty folder, leave the path as it is.
    if (!p.isEmpty() && QFileInfo(p).isRelative() && !folder.isEmpty())
        p = QDir(folder).filePath(p);
    return p;
}

// Centres S on E with one move: a code's curve has many nodes, and every change of it
// costs a pass over them.
void CentreOn(const draw::Shape& S, const draw::Shape& E) {
    const draw::Rect e = E.BoundingBox(), s = S.BoundingBox();
    // The shift is the difference of the two box centres; when both parts are zero the move is
    // skipped.
    const double dx = (e.Left() + e.Right()) / 2 - (s.Left() + s.Right()) / 2;
    const double dy = (e.Top() + e.Bottom()) / 2 - (s.Top() + s.Bottom()) / 2;
    if (dx != 0 || dy != 0)
        S.Move(dx, dy);
}

// Puts the new shape S where element E stands: inside E's PowerClip (rectangles,
// ellipses, curves, polygons) or centred on E in its place, named like it, E deleted.
void PutInPlace(const draw::Shape& S, const draw::Shape& E, draw::ShapeRange& copy) {
    const int type = E.Type();
    if (type >= 1 && type <= 4) {
        S.AddToPowerClip(E, true);
        // S now lives inside E, which the copy holds already.
        if (const int i = copy.IndexOf(S); i > 0)
            copy.Remove(i);
        return;
    }
    // Otherwise S takes E's centre, stands just in front of E and gets E's name, so later lines
    // that look the element up by name in the copy reach S.
    CentreOn(S, E);
    S.OrderFrontOf(E);
    S.SetName(E.Name());
    E.Delete();
}

// Runs one record's actions against one copy. It holds the context, the 1-based record number and
// the copy range by reference, so shapes that one action adds or removes are seen by the next.
class Applier {
public:
    Applier(ActionContext& ctx, int record, draw::ShapeRange& copy) : c(ctx), i(record), copy(copy) {}

    ActionOutcome Row(const PreparedActionRow& row) {
        // Collects the shapes in the copy named by the row, skipping empty names and names not
        // found; a row that finds none is done without effect.
        draw::ShapeRange R;
        for (const QString& name : row.Names) {
            if (name.isEmpty())
                continue;
            const draw::Shape s = copy.FindShape(name, 0, 0, true);
            if (!s.IsNull())
                R.Add(s);
        }
        if (R.Count() == 0)
            return ActionOutcome::Done;
        for (int n = 0; n < row.Lines.size(); ++n) {
            const QString& line = row.Lines[n];
            // Types and fields come from the prepared vectors, or from parsing the line when those
            // are shorter; a line of unknown type is skipped.
            const QString type = n < row.Types.size() ? row.Types[n] : ActionLineType(line);
            const QStringList f = n < row.Fields.size() ? row.Fields[n] : ActionLineFields(line);
            bool go = true;
            if (type == QStringLiteral("可变文本"))
                go = Text(line, R, n + 1);
            else if (type == QStringLiteral("可变位图"))
                go = Bitmap(f, R);
            else if (type == QStringLiteral("二维码"))
                go = QRCode(f, R);
            else if (type == QStringLiteral("条形码"))
                go = BarCode(f, R);
            else if (type == QStringLiteral("CDR对象"))
                go = DocObject(f, R, row);
            else if (type == QStringLiteral("改变尺寸"))
                go = Size(f, R);
            else if (type == QStringLiteral("改变位置"))
                go = Position(f, R);
            else if (type == QStringLiteral("改变角度"))
                go = Angle(f, R);
            if (!go)
                return ActionOutcome::EndRun;
        }
        return ActionOutcome::Done;
    }

private:
    // Field k, or empty when the line is shorter, so absent fields read as empty.
    static QString Field(const QStringList& f, int k) { return k < f.size() ? f[k] : QString(); }

    // On a missing column, shows prefix, the quoted column and kMissing, and returns false, which
    // ends the run.
    bool Value(const QString& column, const QString& prefix, QVariant& v) {
        if (RecordValue(c, column, i, v))
            return true;
        Say(prefix + QuotedInMessage(column) + kMissing);
        return false;
    }

    bool Text(const QString& line, const draw::ShapeRange& R, int lineNo) {
        // Parses the text after the first comma; no comma or a failed parse skips the line. Each
        // range puts the record value in place of its Text when that is found in the story, and
        // otherwise sets the whole story, so later ranges work on what earlier ones left.
        const int comma = line.indexOf(u',');
        VariableTextFields t;
        if (comma < 0 || !ReadVariableText(line.mid(comma + 1), t))
            return true;
        const draw::Shape E = R.FirstShape();
        for (const TextRange& range : t.Ranges) {
            QVariant v;
            if (!Value(range.Column, QStringLiteral("可变文本对应列数据: "), v))
                return false;
            // Checked after the column lookup, so a missing column is reported first; with no
            // ranges at all, a non-text element is not reported.
            if (E.Type() != kTextShape) {
                Say(QStringLiteral("非文本对象不能进行文本替换，请检查动作：") + QString::number(lineNo));
                return false;
            }
            QString value = CellValueText(v);
            // Line breaks become carriage returns before going into the story.
            value.replace(u'\n', u'\r');
            draw::TextRange story = E.Text().Story();
            if (!range.Text.isEmpty() && story.Find(range.Text, 0, true) >= 0)
                story.Replace(range.Text, value, true);
            else
                story.SetText(value);
        }
        if (E.Type() != kTextShape)
            return true;
        // Limits apply only when they are positive numbers. With flag "0" the size is kept
        // proportional: 40x20 with height limit 10 becomes 20x10, then width limit 15 makes it
        // 15x7.5. Any other flag, empty included, changes only the oversized side.
        double maxW = 0, maxH = 0;
        const bool limitW = IsNumberText(t.WidthLimit, maxW) && maxW > 0;
        const bool limitH = IsNumberText(t.HeightLimit, maxH) && maxH > 0;
        const bool deform = t.DeformFlag.trimmed() != QStringLiteral("0");
        if (limitH && E.SizeHeight() > maxH) {
            if (deform)
                E.SetSizeHeight(maxH);
            else
                E.SetSize(E.SizeWidth() * maxH / E.SizeHeight(), maxH);
        }
        if (limitW && E.SizeWidth() > maxW) {
            if (deform)
                E.SetSizeWidth(maxW);
            else
                E.SetSize(maxW, E.SizeHeight() * maxW / E.SizeWidth());
        }
        return true;
    }

    bool Bitmap(const QStringList& f, const draw::ShapeRange& R) {
        // Field 1 names the column, and its value is a picture path against PictureFolder; an
        // empty path or a missing file skips the line without a message.
        QVariant v;
        if (!Value(Field(f, 1), QStringLiteral("可变位图对应列数据: "), v))
            return false;
        const QString path = PicturePath(CellValueText(v), c.PictureFolder);
        if (path.isEmpty() || !IsFilePathExists(path))
            return true;
        // Field 2 "外部链接图" imports the picture linked; anything else imports it embedded.
        const bool linked = Field(f, 2) == QStringLiteral("外部链接图");
        const draw::Shape S = ImportPictureToDocument(c.Doc, path, QString(), false, 50, linked);
        if (S.IsNull())
            return true;
        copy.Add(S);
        const draw::Shape E = R.FirstShape();
        const double sw = S.SizeWidth(), sh = S.SizeHeight();
        const double ew = E.SizeWidth(), eh = E.SizeHeight();
        // Field 3 "内嵌" fits S inside E's box, anything else makes it cover the box, with S's
        // aspect ratio kept either way. Example: for E 100x50 and S 30x30, fitting gives 50x50 and
        // covering gives 100x100. A zero side skips the resize.
        if (sw > 0 && sh > 0 && ew > 0 && eh > 0) {
            const bool eNarrower = ew / eh < sw / sh;
            const bool inside = Field(f, 3) == QStringLiteral("内嵌");
            if (eNarrower == inside)
                S.SetSize(ew, ew * sh / sw);
            else
                S.SetSize(eh * sw / sh, eh);
        }
        PutInPlace(S, E, copy);
        return true;
    }

    bool QRCode(const QStringList& f, const draw::ShapeRange& R) {
        QVariant v;
        if (!Value(Field(f, 1), QStringLiteral("二维码对应列数据: "), v))
            return false;
        const draw::Shape E = R.FirstShape();
        draw::Shape S;
        try {
            // Built from the record text and fields 2 to 6 at E's size; a HostError leaves S null,
            // which PlaceCode records as a failure for this record.
            S = c.QR().GeneralQR(CellValueText(v), Field(f, 6), 0, 100, Field(f, 3).toInt(), Field(f, 4).toInt(),
                                 QRMaskFromChoice(Field(f, 5).toInt()), ColourFieldText(Field(f, 2)),
                                 E.SizeWidth(), E.SizeHeight());
        } catch (const draw::HostError&) {
            S = draw::Shape();
        }
        PlaceCode(S, E);
        return true;
    }

    bool BarCode(const QStringList& f, const draw::ShapeRange& R) {
        QVariant v;
        if (!Value(Field(f, 1), QStringLiteral("条形码对应列数据: "), v))
            return false;
        const QString type = Field(f, 2);
        const QString colour = ColourFieldText(Field(f, 3));
        QString text = CellValueText(v);
        const draw::Shape E = R.FirstShape();
        const double w = E.SizeWidth(), h = E.SizeHeight();
        draw::Shape S;
        try {
            // Field 2 chooses the generator; an unknown type skips the line without recording a
            // failure.
            if (type == QStringLiteral("Code128A") || type == QStringLiteral("Code128B") ||
                type == QStringLiteral("Code128C") || type == QStringLiteral("EAN128"))
                S = MakeCode128(text, type, colour, w, h);
            else if (type == QStringLiteral("Code39"))
                S = MakeCode39(text, type, colour, w, h);
            else if (type == QStringLiteral("Codabar"))
                S = MakeCodabar(text, colour, w, h);
            else
                return true;
        } catch (const draw::HostError&) {
            S = draw::Shape();
        }
        PlaceCode(S, E);
        return true;
    }

    bool DocObject(const QStringList& f, const draw::ShapeRange& R, const PreparedActionRow& row) {
        QVariant v;
        if (!Value(Field(f, 1), QStringLiteral("CDR对象对应的Excel列数据: "), v))
            return false;
        double n = 0;
        // The record value is a 1-based index into row.Candidates: a non-integer, a value out of
        // range or a row without candidates skips the line. Example: value 2 with three candidates
        // duplicates the second.
        if (!row.HasCandidates || !CellValueNumber(v, n) || n != std::floor(n) || n < 1 ||
            n > row.Candidates.Count())
            return true;
        const draw::Shape E = R.FirstShape();
        const draw::Shape S = row.Candidates.Shapes(int(n)).Duplicate();
        copy.Add(S);
        const double sw = S.SizeWidth(), sh = S.SizeHeight();
        const double ew = E.SizeWidth(), eh = E.SizeHeight();
        // Sized to cover E with S's aspect ratio kept, then moved to E's layer, centred on E, put
        // in front of it and given its name before E is deleted.
        if (sw > 0 && sh > 0 && eh > 0) {
            if (ew / eh >= sw / sh)
                S.SetSize(ew, ew * sh / sw);
            else
                S.SetSize(eh * sw / sh, eh);
        }
        S.MoveToLayer(E.Layer());
        CentreOn(S, E);
        S.OrderFrontOf(E);
        S.SetName(E.Name());
        E.Delete();
        return true;
    }

    // A size field: a number other than 0 is itself; "0" the range's own size; a column
    // its record value when that is a number, else the range's own size.
    double SizeField(const QString& field, double own, bool& isOwn) {
        double x = 0;
        isOwn = false;
        // Example: "0" gives own with isOwn set, "25" gives 25, and a column whose value is 12
        // gives 12. A missing column or a non-numeric value gives own without any message, unlike
        // Value.
        if (IsNumberText(field, x))
            return x != 0 ? x : (isOwn = true, own);
        QVariant v;
        if (RecordValue(c, field.trimmed(), i, v) && CellValueNumber(v, x))
            return x;
        isOwn = true;
        return own;
    }

    bool Size(const QStringList& f, const draw::ShapeRange& R) {
        // Mode 3 fits R between two reference shapes found in the copy, along R's longer side
        // (width when it is wider than tall). Example: points at x 10 and 110 with gap 5 give
        // width 90 and left edge 15.
        const QString mode = Field(f, 1).trimmed();
        if (mode == QStringLiteral("3")) {
            const draw::Shape A = copy.FindShape(Field(f, 5), 0, 0, true);
            const draw::Shape B = copy.FindShape(Field(f, 7), 0, 0, true);
            if (Field(f, 5).isEmpty() || Field(f, 7).isEmpty() || A.IsNull() || B.IsNull()) {
                Say(QStringLiteral("改变尺寸对应的两个参考对象缺失，请检查文档!"));
                return false;
            }
            const int pa = PointNumber(Field(f, 6)), pb = PointNumber(Field(f, 8));
            const double ax = PointX(A, pa), ay = PointY(A, pa);
            const double bx = PointX(B, pb), by = PointY(B, pb);
            double gap = 0;
            IsNumberText(Field(f, 9), gap);
            if (R.SizeWidth() > R.SizeHeight()) {
                R.SetSizeWidth(std::fabs(std::fabs(ax - bx) - 2 * gap));
                R.SetLeftX(std::min(ax, bx) + gap);
            } else {
                R.SetSizeHeight(std::fabs(std::fabs(ay - by) - 2 * gap));
                R.SetTopY(std::max(ay, by) - gap);
            }
            return true;
        }
        // The other modes stretch R about its anchor point. Mode 0 reads the fields as target
        // sizes (width 50 to 100 gives factor 2), mode 1 as factors, and mode 2 takes this
        // record's size from c.Placements.
        const int anchor = PointNumber(Field(f, 2));
        const double x = PointX(R, anchor), y = PointY(R, anchor);
        const double rw = R.SizeWidth(), rh = R.SizeHeight();
        bool ownW = false, ownH = false;
        const double W = SizeField(Field(f, 3), rw, ownW);
        const double H = SizeField(Field(f, 4), rh, ownH);
        if (mode == QStringLiteral("0")) {
            const double sx = W == 0 || rw == 0 ? 1 : W / rw;
            const double sy = H == 0 || rh == 0 ? 1 : H / rh;
            R.StretchEx(x, y, sx, sy);
        } else if (mode == QStringLiteral("1")) {
            // A factor the field does not give keeps that side: the side's own length
            // would be no factor at all.
            const double sx = ownW || W == 0 ? 1 : W;
            const double sy = ownH || H == 0 ? 1 : H;
            R.StretchEx(x, y, sx, sy);
        } else if (mode == QStringLiteral("2")) {
            // Index i - 1 because records are 1-based; a record beyond the list leaves R as it is.
            if (c.Placements && i - 1 < c.Placements->size() && !c.Placements->isEmpty()) {
                const CopyPlacement& p = c.Placements->at(i - 1);
                R.SetSize(p.Width, p.Height);
            }
        }
        return true;
    }

    // A position or angle field: a number; "---" none; a column its record value when
    // that is a number, else none. False (after the message) for a missing column.
    bool AxisField(const QString& field, const QString& prefix, bool& set, double& value) {
        set = false;
        if (field.trimmed() == kNoChange)
            return true;
        if (IsNumberText(field, value)) {
            set = true;
            return true;
        }
        QVariant v;
        if (!Value(field.trimmed(), prefix, v))
            return false;
        // A value that is not a number leaves set false, so that axis stays unchanged without any
        // message.
        set = CellValueNumber(v, value);
        return true;
    }

    bool Position(const QStringList& f, const draw::ShapeRange& R) {
        const QString prefix = QStringLiteral("改变位置对应的列数据: ");
        bool setX = false, setY = false;
        double X = 0, Y = 0;
        if (!AxisField(Field(f, 5), prefix, setX, X) || !AxisField(Field(f, 6), prefix, setY, Y))
            return false;
        // With both axes unchanged, the reference is not even looked up.
        if (!setX && !setY)
            return true;
        const QString refName = Field(f, 1);
        draw::Shape ref = refName.isEmpty() ? draw::Shape() : copy.FindShape(refName, 0, 0, true);
        // The reference comes from the copy, or, when c.NoLayout is set, from TemplateRange; with
        // no reference the line has no effect.
        if (ref.IsNull() && c.NoLayout && !refName.isEmpty())
            ref = c.TemplateRange.FindShape(refName, 0, 0, true);
        if (ref.IsNull())
            return true;
        double tx = 0, ty = 0;
        // Field 4 "0" adds the values to reference point field 2; any other value reads them as
        // fractions of the reference box from its left and bottom. Example: left 10, width 200 and
        // X 0.5 give tx 110.
        if (Field(f, 4).trimmed() == QStringLiteral("0")) {
            const int rp = PointNumber(Field(f, 2));
            tx = PointX(ref, rp) + X;
            ty = PointY(ref, rp) + Y;
        } else {
            tx = ref.LeftX() + ref.SizeWidth() * X;
            ty = ref.BottomY() + ref.SizeHeight() * Y;
        }
        bool ok = false;
        // The destination point of R must be 1..9, otherwise the line is skipped, unlike
        // PointNumber, which falls back to 9.
        const int dest = Field(f, 3).trimmed().toInt(&ok);
        if (!ok || dest < 1 || dest > 9)
            return true;
        if (setX) {
            if (dest == 1 || dest == 7 || dest == 8)
                R.SetRightX(tx);
            else if (dest == 3 || dest == 4 || dest == 5)
                R.SetLeftX(tx);
            else
                R.SetCenterX(tx);
        }
        if (setY) {
            if (dest == 1 || dest == 2 || dest == 3)
                R.SetTopY(ty);
            else if (dest == 5 || dest == 6 || dest == 7)
                R.SetBottomY(ty);
            else
                R.SetCenterY(ty);
        }
        return true;
    }

    bool Angle(const QStringList& f, const draw::ShapeRange& R) {
        bool set = false;
        double angle = 0;
        if (!AxisField(Field(f, 1), QStringLiteral("改变角度列数据: "), set, angle))
            return false;
        // Rotates only by a non-zero number.
        if (set && angle != 0)
            R.Rotate(angle);
        return true;
    }

    // A code that could not be drawn is told at the end of the run; the element stays.
    void PlaceCode(const draw::Shape& S, const draw::Shape& E) {
        if (S.IsNull()) {
            CodeFailed();
            return;
        }
        copy.Add(S);
        PutInPlace(S, E, copy);
    }

    void CodeFailed() {
        // Checks only the last entry, since one record's failures are added one after another, so
        // each record appears once.
        if (c.CodeFailures.isEmpty() || c.CodeFailures.last() != i)
            c.CodeFailures << i;
    }

    ActionContext& c;
    int i;
    draw::ShapeRange& copy;
};

} // namespace

QString CellValueText(const QVariant& value) {
    // Invalid or null gives empty text; numbers go through DoubleToText, booleans give "TRUE" or
    // "FALSE", and anything else gives toString.
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Float)
        return DoubleToText(value.toDouble());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return value.toString();
}

bool CellValueNumber(const QVariant& value, double& number) {
    // Strings are parsed after trimming and booleans never count as numbers; number is left
    // untouched when the conversion fails.
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString)
        return TextToDouble(value.toString().trimmed(), number);
    if (value.typeId() == QMetaType::Bool)
        return false;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (ok)
        number = d;
    return ok;
}

QVector<PreparedActionRow> PrepareActionRows(const QList<QPair<QString, QString>>& rows, const draw::Page& page) {
    QVector<PreparedActionRow> out;
    out.reserve(rows.size());
    // Each pair holds the comma-separated element names and the action cell.
    for (const auto& [names, cell] : rows) {
        PreparedActionRow row;
        row.Names = names.split(u',');
        row.Lines = ActionTextLines(cell);
        for (const QString& line : row.Lines) {
            row.Types << ActionLineType(line);
            row.Fields << ActionLineFields(line);
        }
        if (!row.Lines.isEmpty() && ActionLineType(row.Lines.first()) == QStringLiteral("CDR对象")) {
            // Candidate ids come from fields 3 onward of the first line; zero or non-integer ids
            // are skipped, and a null page gives no candidates while HasCandidates stays true.
            row.HasCandidates = true;
            const QStringList f = ActionLineFields(row.Lines.first());
            for (int k = 3; k < f.size(); ++k) {
                bool ok = false;
                const qint32 id = f[k].trimmed().toInt(&ok);
                if (!ok || id == 0 || page.IsNull())
                    continue;
                const draw::Shape s = page.Shapes().FindShape(QString(), 0, id, true);
                if (!s.IsNull())
                    row.Candidates.Add(s);
            }
        }
        out.push_back(row);
    }
    return out;
}

ActionContext::ActionContext() = default;
ActionContext::~ActionContext() = default;

clsQRCode& ActionContext::QR() {
    // Created on first use and then reused for the rest of the context's life.
    if (!m_qr)
        m_qr = std::make_unique<clsQRCode>();
    return *m_qr;
}

ActionOutcome ApplyActionRows(ActionContext& ctx, int record, draw::ShapeRange& copy) {
    Applier a(ctx, record, copy);
    // Rows run in order, and the first EndRun stops the remaining ones.
    for (const PreparedActionRow& row : ctx.Rows)
        if (a.Row(row) == ActionOutcome::EndRun)
            return ActionOutcome::EndRun;
    return ActionOutcome::Done;
}

} // namespace qv::vardata
