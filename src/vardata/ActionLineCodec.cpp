/*
 * Builds and parses the comma-separated action lines of a variable-data template from
 * ActionEditorChoices. Each encoder writes a type word and its fields in a fixed order; each
 * decoder checks the text's fields before writing anything into the choices, so a failed decode
 * leaves them as they were. The QR choices are ChoiceLists filled by the constructor, and their
 * list positions are stored rather than their texts, except for the encoding. Property lines come
 * from their own choice structs and are added to Grid1 at most once per type.
 */
#include "vardata/ActionLineCodec.h"

#include "common/B_Picture_Base64.h"
#include "vardata/ActionLineFields.h"

namespace qv::vardata {

namespace {

const QString kComma = QStringLiteral(",");

// Unticked and empty limits are both written as 0, which the decoder reads as no limit.
QString LimitText(bool ticked, const QString& value) {
    return ticked && !value.isEmpty() ? value : QStringLiteral("0");
}

// Reads a stored list position; false for text that is no whole number.
bool PositionOf(const QString& field, int& pos) {
    bool ok = false;
    // Spaces around the number are allowed, e.g. " 3 " gives 3; pos is 0 when the text does not
    // parse.
    pos = field.trimmed().toInt(&ok);
    return ok;
}

// Index 0 is never looked at; with nothing ticked 9 is written, the same as ticking button 9.
int FirstTicked(const bool (&points)[10]) {
    for (int i = 1; i <= 9; ++i)
        if (points[i])
            return i;
    return 9;
}

} // namespace

bool ChoiceList::Choose(int index) {
    // Items.size() bounds the position; -1 is the only negative accepted.
    if (index < -1 || index >= Items.size())
        return false;
    ListIndex = index;
    Text = index < 0 ? QString() : Items[index];
    return true;
}

void ChoiceList::SetText(const QString& text) {
    Text = text;
    // Exact, case-sensitive match; with no match the position is -1 and the typed text is kept.
    ListIndex = int(Items.indexOf(text));
}

QStringList QRVersionItems() {
    // Position 0 is Automatic, so position v holds version v.
    QStringList l{QStringLiteral("Automatic")};
    for (int v = 1; v <= 40; ++v)
        l << QString::number(v);
    return l;
}

QStringList QRLevelItems() {
    return {QStringLiteral("L - 7%"), QStringLiteral("M - 15%"), QStringLiteral("Q - 25%"),
            QStringLiteral("H - 30%")};
}

QStringList QRMaskItems() {
    // Position m + 1 holds mask m.
    QStringList l{QStringLiteral("Automatic")};
    for (int m = 0; m <= 7; ++m)
        l << QString::number(m);
    return l;
}

QStringList QREncodingItems() {
    return {QStringLiteral("ANSI"), QStringLiteral("UTF-8")};
}

ActionEditorChoices::ActionEditorChoices() {
    QRSetCombo[0].Items = QRVersionItems();
    QRSetCombo[1].Items = QRLevelItems();
    QRSetCombo[2].Items = QRMaskItems();
    QRSetCombo[3].Items = QREncodingItems();
    // Defaults: Automatic version, level L, Automatic mask, UTF-8.
    QRSetCombo[0].Choose(0);
    QRSetCombo[1].Choose(0);
    QRSetCombo[2].Choose(0);
    QRSetCombo[3].Choose(1);
}

QString EncodeStoryRange(const ActionEditorChoices& c) {
    if (c.GridText.isEmpty())
        return {};
    QStringList pairs;
    pairs.reserve(c.GridText.size());
    for (const TextRange& r : c.GridText)
        pairs << r.Text + kComma + r.Column;
    // The deform flag is written even when neither size limit is set; e.g. one range ("A", "1")
    // with no limits gives the type word, "A,1", kRangeSeparator and "0,0,0".
    const QString limits = LimitText(c.CheckSizeLimit[0], c.SizeWH[0]) + kComma +
                           LimitText(c.CheckSizeLimit[1], c.SizeWH[1]) + kComma +
                           (c.CheckSizeLimit[2] ? QStringLiteral("1") : QStringLiteral("0"));
    return QStringLiteral("可变文本,") + pairs.join(kRangeSeparator) + kRangeSeparator + limits;
}

QString EncodeBitmap(const ActionEditorChoices& c) {
    return QStringLiteral("可变位图,") + c.ComboBitmapData + kComma + c.ComboBitmapType + kComma + c.ComboScaleBMP;
}

QString EncodeCodeData(const ActionEditorChoices& c) {
    const QString colour = ColourTextField(c.CodeColor);
    if (c.ComboCodeType != QLatin1String("QRCode"))
        return QStringLiteral("条形码,") + c.ComboCodeData + kComma + c.ComboCodeType + kComma + colour;
    // QR fields: data, colour, version position, level position + 1, mask position, encoding text;
    // the defaults write 0, 1, 0 and UTF-8. A level with no entry chosen writes 0, which decodes
    // back to none.
    return QStringLiteral("二维码,") + c.ComboCodeData + kComma + colour + kComma +
           QString::number(c.QRSetCombo[0].ListIndex) + kComma + QString::number(c.QRSetCombo[1].ListIndex + 1) +
           kComma + QString::number(c.QRSetCombo[2].ListIndex) + kComma + c.QRSetCombo[3].Text;
}

QString EncodeCDRShapeStr(const ActionEditorChoices& c) {
    return QStringLiteral("CDR对象,") + c.ComboCDRShape + kComma + c.CDRShapePicBase64 + kComma + c.ShpRngIDStr;
}

QString EncodeActionStr(const ActionEditorChoices& c) {
    return c.Grid1.join(kCrLf);
}

bool DecodeStoryRange(const QString& t, ActionEditorChoices& c) {
    if (t.isEmpty())
        return true;
    VariableTextFields fields;
    if (!ReadVariableText(t, fields))
        return false;
    // Ranges are appended to those already in GridText.
    c.GridText.append(fields.Ranges);
    const QString limits[2] = {fields.WidthLimit, fields.HeightLimit};
    for (int i = 0; i < 2; ++i) {
        // Any text but "0" ticks the limit; an unticked limit leaves SizeWH as it was.
        const bool set = limits[i] != QLatin1String("0");
        c.CheckSizeLimit[i] = set;
        c.SizeWHVisible[i] = set;
        if (set)
            c.SizeWH[i] = limits[i];
    }
    c.DeformVisible = c.CheckSizeLimit[0] || c.CheckSizeLimit[1];
    c.CheckSizeLimit[2] = fields.DeformFlag != QLatin1String("0");
    return true;
}

bool DecodeBitmap(const QString& t, ActionEditorChoices& c) {
    if (t.isEmpty())
        return true;
    // Fields past the third are ignored.
    const QStringList f = t.split(kComma);
    if (f.size() < 3)
        return false;
    c.ComboBitmapData = f[0];
    c.ComboBitmapType = f[1];
    c.ComboScaleBMP = f[2];
    return true;
}

bool DecodeQRCodeData(const QString& t, ActionEditorChoices& c) {
    if (t.isEmpty())
        return true;
    const QStringList f = t.split(kComma);
    if (f.size() < 6)
        return false;
    int version = 0, level = 0, mask = 0;
    if (!PositionOf(f[2], version) || !PositionOf(f[3], level) || !PositionOf(f[4], mask))
        return false;
    // Works on copies so that a position no entry has can fail the decode with nothing in c
    // changed.
    ChoiceList lists[3] = {c.QRSetCombo[0], c.QRSetCombo[1], c.QRSetCombo[2]};
    // The level was written one higher, so 1 chooses L and 0 chooses none.
    if (!lists[0].Choose(version) || !lists[1].Choose(level - 1) || !lists[2].Choose(mask))
        return false;
    c.ComboCodeType = QStringLiteral("QRCode");
    c.ComboCodeData = f[0];
    c.CodeColor = ColourFieldText(f[1]);
    for (int i = 0; i < 3; ++i)
        c.QRSetCombo[i] = lists[i];
    // The encoding text is kept as stored even when it matches no entry.
    c.QRSetCombo[3].SetText(f[5]);
    return true;
}

bool DecodeBarCodeData(const QString& t, ActionEditorChoices& c) {
    if (t.isEmpty())
        return true;
    const QStringList f = t.split(kComma);
    if (f.size() < 3)
        return false;
    c.ComboCodeData = f[0];
    // The code type is taken as stored, unchecked.
    c.ComboCodeType = f[1];
    c.CodeColor = ColourFieldText(f[2]);
    return true;
}

bool DecodeCDRShapeStr(const QString& t, ActionEditorChoices& c, const QString& workFolder) {
    if (t.isEmpty())
        return true;
    const QStringList f = t.split(kComma);
    if (f.size() < 3)
        return false;
    c.ComboCDRShape = f[0];
    c.CDRShapePicBase64 = f[1];
    // The StaticID list holds commas itself, so every field from the third on is joined back.
    c.ShpRngIDStr = f.mid(2).join(kComma);
    QString folder = workFolder;
    // A blank preview field leaves PicCDRShape empty without decoding anything.
    c.PicCDRShape = f[1].trimmed().isEmpty() ? QString() : Base64ToPictureFile(f[1], folder, QString());
    return true;
}

bool DecodeActionStr(const QString& t, ActionEditorChoices& c) {
    if (t.isEmpty())
        return true;
    // Replaces Grid1 rather than appending to it.
    c.Grid1 = ActionTextLines(t);
    return true;
}

QString MakeSizeLine(const SizeLineChoices& s) {
    // 3 is written when none of the first three mode options is ticked, also when the fourth is.
    int mode = 3;
    for (int i = 0; i < 3; ++i)
        if (s.OptionSetSizeMode[i]) {
            mode = i;
            break;
        }
    // E.g. the defaults with nothing ticked give 改变尺寸,0,9,0,0,,9,,9,0.5.
    return QStringLiteral("改变尺寸,") + QString::number(mode) + kComma + QString::number(FirstTicked(s.SizeChgRefPoint)) +
           kComma + s.TWidth + kComma + s.THeight + kComma + s.RefSizeShpA + kComma +
           QString::number(FirstTicked(s.SizeRefA)) + kComma + s.RefSizeShpB + kComma +
           QString::number(FirstTicked(s.SizeRefB)) + kComma + s.SizeGap;
}

QString MakePositionLine(const PositionLineChoices& p) {
    if (p.RefStaticID.isEmpty())
        return {};
    // 0 when the first value option is ticked or neither is; 1 only when the second alone is
    // ticked.
    const int valueMode = p.OptionSetPositionValue[0] ? 0 : (p.OptionSetPositionValue[1] ? 1 : 0);
    return QStringLiteral("改变位置,") + p.RefStaticID + kComma + QString::number(FirstTicked(p.PosChgRefPoint)) +
           kComma + QString::number(FirstTicked(p.PosChgDesPoint)) + kComma + QString::number(valueMode) + kComma +
           p.SpaceX + kComma + p.SpaceY;
}

QString MakeAngleLine(const QString& comboAngle) {
    return QStringLiteral("改变角度,") + comboAngle;
}

bool AddPropertyLine(ActionEditorChoices& c, const QString& line) {
    if (line.isEmpty())
        return false;
    // Rows are compared by ActionLineType, so a second line of a type is refused even when its
    // values differ.
    const QString type = ActionLineType(line);
    for (const QString& row : c.Grid1)
        if (ActionLineType(row) == type)
            return false;
    c.Grid1 << line;
    return true;
}

} // namespace qv::vardata
