/*
 * Applies one named text operation to the visible text layers of the image editor's active
 * document, and writes each changed text back to its layer. "自定义替换" is a plain, case-sensitive
 * replace of FindText by ReplaceText. The eight listed names go through DoTextOpOnString. If no
 * editor is running, one is started and nothing else is done.
 */
#include "text/C_StringWork_Photoshop.h"

#include "automation/imaging/ImageEditor.h"

#include <QStringList>
#include <exception>

namespace qv {

void DoTextOpInPhotoshop(const QString& Operation, StringWorkParams& Params) {
    // Any name outside this list, other than "自定义替换", leaves every layer untouched.
    static const QStringList dispatched = {
        QStringLiteral("数字自变"),   QStringLiteral("数字空隔"),   QStringLiteral("阿数->中数"),
        QStringLiteral("中数->阿数"), QStringLiteral("繁体转简体"), QStringLiteral("简体转繁体"),
        QStringLiteral("删除头尾及重复空格"), QStringLiteral("标点符号->空格")};
    const bool replace = Operation == QStringLiteral("自定义替换");
    try {
        imaging::Connector& connector = imaging::EditorConnector();
        // A connector with no Running function counts as no editor running.
        std::unique_ptr<imaging::Application> editor = connector.Running ? connector.Running() : nullptr;
        if (!editor) {
            if (connector.Start)
                connector.Start();
            return;
        }
        // A negative value means no document is open.
        const int document = editor->ActiveDocument();
        if (document < 0)
            return;
        for (const int layer : editor->ArtLayers(document)) {
            if (!editor->Visible(layer) || editor->Kind(layer) != imaging::KindText)
                continue;
            QString text = editor->TextContents(layer);
            if (text.isEmpty())
                continue;
            if (replace) {
                // An empty FindText skips every layer, so nothing is written.
                if (Params.FindText.isEmpty())
                    continue;
                text.replace(Params.FindText, Params.ReplaceText);
                editor->SetTextContents(layer, text);
            } else if (dispatched.contains(Operation)) {
                DoTextOpOnString(Operation, text, Params);
                editor->SetTextContents(layer, text);
            }
        }
    } catch (const std::exception&) {
        // The editor's failures end the operation without a word.
    }
}

} // namespace qv
