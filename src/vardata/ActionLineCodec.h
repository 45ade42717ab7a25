#pragma once
// The action lines of a variable-data template, turned from the action editor's choices
// into text and back. The editor window is a thin layer over these functions: each of its
// encoders is one Encode* call on its current choices, each decoder one Decode* call.
// The line formats are stored (template strings in documents and in the template
// library), so they are written exactly as docs/vardata-formats.md describes and nothing
// typed is reformatted or validated here.
#include <QList>
#include <QString>
#include <QStringList>

namespace qv::vardata {

// A drop-down list whose text can also be typed: a typed text equal to an entry chooses
// it, any other text leaves no entry chosen (position -1) and is kept as typed.
struct ChoiceList {
    QStringList Items;
    int ListIndex = -1;
    QString Text;

    // Chooses the entry at `index`; -1 chooses none and empties the text. False, with
    // nothing changed, for a position outside the list.
    bool Choose(int index);
    void SetText(const QString& text);
};

// One row of the variable-text range list: the piece of the element's text that a
// record's value replaces, and the column giving that value.
struct TextRange {
    QString Text;
    QString Column;
    bool operator==(const TextRange&) const = default;
};

// The choices of the action editor that the lines are made of, named after its controls.
// Visibility flags are those the decoders set.
struct ActionEditorChoices {
    ActionEditorChoices();

    // variable text
    QList<TextRange> GridText;
    QString SizeWH[2];
    bool SizeWHVisible[2] = {false, false};
    bool CheckSizeLimit[3] = {false, false, false};
    bool DeformVisible = false; // CheckSizeLimit(2)
    // variable picture
    QString ComboBitmapData;
    QString ComboBitmapType;
    QString ComboScaleBMP;
    // QR and bar codes
    QString ComboCodeType;
    QString ComboCodeData;
    QString CodeColor;
    ChoiceList QRSetCombo[4]; // version, level, mask, encoding
    // document object
    QString ComboCDRShape;
    QString CDRShapePicBase64;
    QString ShpRngIDStr; // the candidates' StaticIDs joined by ","
    QString PicCDRShape; // the decoded preview's file
    // property lines, in the order added
    QStringList Grid1;
};

// The lists of the QR choices, in their order.
QStringList QRVersionItems();
QStringList QRLevelItems();
QStringList QRMaskItems();
QStringList QREncodingItems();

// Encoders: never fail, nothing is checked.
QString EncodeStoryRange(const ActionEditorChoices& c);
QString EncodeBitmap(const ActionEditorChoices& c);
// "二维码" line when ComboCodeType is "QRCode", else "条形码" line.
QString EncodeCodeData(const ActionEditorChoices& c);
QString EncodeCDRShapeStr(const ActionEditorChoices& c);
QString EncodeActionStr(const ActionEditorChoices& c);

// Decoders of creation lines take the text after the type word and its ",". An empty
// text changes nothing and succeeds. A text with fewer fields than the type needs (or a
// list position no entry has) fails and leaves `c` as it was.
bool DecodeStoryRange(const QString& t, ActionEditorChoices& c);
bool DecodeBitmap(const QString& t, ActionEditorChoices& c);
bool DecodeQRCodeData(const QString& t, ActionEditorChoices& c);
bool DecodeBarCodeData(const QString& t, ActionEditorChoices& c);
// Writes the preview into `workFolder` under a fresh name (PicCDRShape; "" when the
// preview does not decode).
bool DecodeCDRShapeStr(const QString& t, ActionEditorChoices& c, const QString& workFolder);
// The whole property action text: one row of Grid1 per CR LF line.
bool DecodeActionStr(const QString& t, ActionEditorChoices& c);

// The choices a property line is built from when the user adds it. Point groups hold
// the buttons 1..9 (index 0 unused); the first ticked one is written, 9 when none is.
struct SizeLineChoices {
    bool OptionSetSizeMode[4] = {true, false, false, false};
    bool SizeChgRefPoint[10] = {};
    QString TWidth = QStringLiteral("0");
    QString THeight = QStringLiteral("0");
    QString RefSizeShpA;
    bool SizeRefA[10] = {};
    QString RefSizeShpB;
    bool SizeRefB[10] = {};
    QString SizeGap = QStringLiteral("0.5");
};
struct PositionLineChoices {
    QString RefStaticID;
    bool PosChgRefPoint[10] = {};
    bool PosChgDesPoint[10] = {};
    bool OptionSetPositionValue[2] = {true, false};
    QString SpaceX = QStringLiteral("0");
    QString SpaceY = QStringLiteral("0");
};

QString MakeSizeLine(const SizeLineChoices& s);
// "" when no reference is chosen (such a line is never added).
QString MakePositionLine(const PositionLineChoices& p);
QString MakeAngleLine(const QString& comboAngle);
// Appends `line` to Grid1 unless it is empty or a row of the same type is there already.
bool AddPropertyLine(ActionEditorChoices& c, const QString& line);

} // namespace qv::vardata
