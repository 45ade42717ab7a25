// Template strings as documents and the template library keep them, and the action lines
// of their action rows as the action editor reads them back. The input is read as a
// stored string (older unescaped strings included); its characters are also written as
// the cells of a new string, which must read back exactly.
#include "FuzzSupport.h"
#include "vardata/ActionLineCodec.h"
#include "vardata/ActionLineFields.h"
#include "vardata/ModlInfoStr.h"

#include <cstdlib>
#include <utility>

using namespace qv::vardata;

namespace {

// Every decoder of the action editor on one line's fields (each takes the text after the
// type word and its ",").
void decodeLine(const QString& line) {
    const QString type = ActionLineType(line);
    const QString rest = line.size() > type.size() ? line.mid(type.size() + 1) : QString();
    ActionLineFields(line);
    using Decoder = bool (*)(const QString&, ActionEditorChoices&);
    using Encoder = QString (*)(const ActionEditorChoices&);
    const std::pair<Decoder, Encoder> codecs[] = {{DecodeStoryRange, EncodeStoryRange},
                                                  {DecodeBitmap, EncodeBitmap},
                                                  {DecodeQRCodeData, EncodeCodeData},
                                                  {DecodeBarCodeData, EncodeCodeData}};
    for (const auto& [decode, encode] : codecs) {
        ActionEditorChoices c;
        if (decode(rest, c))
            encode(c);
    }
    VariableTextFields fields;
    ReadVariableText(rest, fields);
    ColourFieldText(rest);
    QuotedInMessage(line);
}

void readStored(const QString& info) {
    ModlSNOf(info);
    const ModlSections s = SplitModlInfoStr(info);
    for (const QString& row : SectionRows(s.Elements))
        SplitElementRow(row);
    for (const QString& row : SectionRows(s.Actions)) {
        const ModlActionRow a = SplitActionRow(row);
        ActionEditorChoices c;
        if (DecodeActionStr(a.Action, c))
            EncodeActionStr(c);
        for (const QString& line : ActionTextLines(a.Action))
            decodeLine(line);
    }
}

// The input's text cut at "|" into cells: element rows of seven, then action rows of two.
void roundTrip(const QString& input) {
    const QStringList pieces = input.split(u'|');
    const qsizetype half = pieces.size() / 2;
    QList<ModlElementRow> elements;
    QStringList elementRows;
    for (qsizetype i = 0; i + 6 < half; i += 7) {
        const ModlElementRow r{pieces[i],     pieces[i + 1], pieces[i + 2], pieces[i + 3],
                               pieces[i + 4], pieces[i + 5], pieces[i + 6]};
        elements << r;
        elementRows << JoinElementRow(r);
    }
    QList<ModlActionRow> actions;
    QStringList actionRows;
    for (qsizetype i = half; i + 1 < pieces.size(); i += 2) {
        const ModlActionRow r{pieces[i], pieces[i + 1]};
        actions << r;
        actionRows << JoinActionRow(r);
    }
    const QString sn = QStringLiteral("202401021530450.1234567");
    const QString preview = QStringLiteral("/9j/4AAQ");
    const QString info = JoinModlInfoStr(sn, preview, elementRows, actionRows);
    const ModlSections s = SplitModlInfoStr(info);
    if (s.SN != sn || s.Preview != preview || ModlSNOf(info) != sn)
        std::abort();
    const QStringList readElements = SectionRows(s.Elements);
    const QStringList readActions = SectionRows(s.Actions);
    if (readElements.size() != elements.size() || readActions.size() != actions.size())
        std::abort();
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (!(SplitElementRow(readElements[i]) == elements[i]))
            std::abort();
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (!(SplitActionRow(readActions[i]) == actions[i]))
            std::abort();
    // Sections written again read as they were.
    const ModlSections again = SplitModlInfoStr(JoinModlSections(s));
    if (again.SN != s.SN || again.Preview != s.Preview || again.Elements != s.Elements || again.Actions != s.Actions)
        std::abort();
    for (const QString& cell : pieces)
        if (UnescapeModlCell(EscapeModlCell(cell)) != cell)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = qv::fuzz::text(data, size);
    readStored(input);
    roundTrip(input);
    return 0;
}
