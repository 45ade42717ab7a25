#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace qv::test {

QStringList ScriptedUi::messages() const {
    QStringList out;
    for (const UiCall& c : calls)
        if (c.kind == u"MsgBox")
            out << c.text;
    return out;
}

void ScriptedUi::expectDrained() {
    EXPECT_TRUE(answers.empty()) << answers.size() << " scripted answer(s) never used";
    answers.clear();
}

bool ScriptedUi::take(const QString& kind, QVariant& out) {
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected modal " << kind.toStdString() << ": "
                      << (calls.empty() ? std::string() : calls.back().text.toStdString());
        return false;
    }
    out = answers.front();
    answers.pop_front();
    return true;
}

platform::MsgBoxResult ScriptedUi::MsgBox(const QString& prompt, int style, const QString& title) {
    calls.push_back({QStringLiteral("MsgBox"), prompt, title, style});
    const int buttons = style & 0x7;
    if (autoOk && answers.empty())
        return buttons == platform::vbYesNo || buttons == platform::vbYesNoCancel ? platform::vbYes
                                                                                 : platform::vbOK;
    if (buttons == platform::vbOKOnly && answers.empty())
        return platform::vbOK; // a plain message needs no answer
    QVariant v;
    if (!take(QStringLiteral("MsgBox"), v))
        return platform::vbCancel;
    return static_cast<platform::MsgBoxResult>(v.toInt());
}

std::optional<QString> ScriptedUi::InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) {
    calls.push_back({QStringLiteral("InputBox"), prompt, title, 0});
    QVariant v;
    if (!take(QStringLiteral("InputBox"), v) || !v.isValid())
        return std::nullopt;
    return v.toString();
}

QStringList ScriptedUi::GetOpenFileNames(const QString& title, const QString& filter,
                                         const QString& initialDir, bool multiSelect) {
    calls.push_back({QStringLiteral("Open"), title, filter, multiSelect ? 1 : 0});
    QVariant v;
    if (!take(QStringLiteral("Open"), v))
        return {};
    return v.toStringList();
}

QString ScriptedUi::GetSaveFileName(const QString& title, const QString& filter, const QString& initialPath) {
    calls.push_back({QStringLiteral("Save"), title, initialPath, 0});
    QVariant v;
    if (!take(QStringLiteral("Save"), v))
        return {};
    return v.toString();
}

QString ScriptedUi::BrowseForFolder(const QString& title, const QString& initialDir) {
    calls.push_back({QStringLiteral("Folder"), title, initialDir, 0});
    QVariant v;
    if (!take(QStringLiteral("Folder"), v))
        return {};
    return v.toString();
}

std::optional<QColor> ScriptedUi::ChooseColor(const QColor& initial) {
    calls.push_back({QStringLiteral("Color"), initial.name(), QString(), 0});
    QVariant v;
    if (!take(QStringLiteral("Color"), v) || !v.isValid())
        return std::nullopt;
    return v.value<QColor>();
}

bool ScriptedUi::AdjustTrace(int& detailLevelPercent, int& cornerSmoothness) {
    calls.push_back({QStringLiteral("Trace"), QStringLiteral("%1,%2").arg(detailLevelPercent).arg(cornerSmoothness),
                     QString(), 0});
    QVariant v;
    if (!take(QStringLiteral("Trace"), v) || !v.isValid())
        return false;
    const QVariantList values = v.toList();
    if (values.size() != 2) {
        ADD_FAILURE() << "a trace answer needs the detail and the corner smoothness";
        return false;
    }
    detailLevelPercent = values[0].toInt();
    cornerSmoothness = values[1].toInt();
    return true;
}

} // namespace qv::test
