#pragma once
// What every fuzz target shares: a Qt application (offscreen), a drawing host with one
// document for the readers that bring shapes in, and a scratch file for readers that
// take a path.
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "automation/draw/Page.h"
#include "automation/draw/Shapes.h"
#include "host/A_CheckAppRun.h"
#include "platform/Ui.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace qv::fuzz {

inline QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    return *app;
}

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString text(const uint8_t* data, size_t size) { return QString::fromUtf8(bytes(data, size)); }

// The drawing host's document for shape-making readers; its shapes are removed between
// inputs so memory stays flat.
inline draw::Document& document() {
    static draw::Document doc = [] {
        application();
        draw::Application app = draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
        return app.CreateDocument();
    }();
    return doc;
}

// The process's folder for its scratch files, made by mkdtemp and gone with the process: a
// name of the process's own in a temporary folder every account writes to could be taken
// first by another account, as a file of its own or a link to one of the user's files.
inline const QTemporaryDir& scratchFolder() {
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/qv-fuzz-XXXXXX"));
    return folder;
}

// Writes the input to a scratch file (one per suffix) and answers its path.
inline QString scratchFile(const QByteArray& data, const QString& suffix) {
    const QString path = scratchFolder().filePath(QStringLiteral("input") + suffix);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
    return path;
}

// Removes every shape of the document's pages: what a target drew for one input.
inline void clearPages(const draw::Document& doc) {
    for (const draw::Page& page : doc.Pages())
        page.Shapes().All().Delete();
}

// The answers of a user who closes every message and dialog: targets of code that asks the
// user run without a window waiting for a click.
class SilentUi : public platform::Ui {
public:
    platform::MsgBoxResult MsgBox(const QString&, int style, const QString&) override {
        return (style & 7) == platform::vbYesNo || (style & 7) == platform::vbYesNoCancel ? platform::vbNo
                                                                                            : platform::vbCancel;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QStringList GetOpenFileNames(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString BrowseForFolder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> ChooseColor(const QColor&) override { return std::nullopt; }
};

inline void silenceUi() {
    static const bool installed = [] {
        platform::SetUi(std::make_unique<SilentUi>());
        return true;
    }();
    (void)installed;
}

// The document made active, with every question answered silently: the start of each
// target that runs commands on the drawing host.
inline draw::Document& activeDocument() {
    silenceUi();
    draw::Document& doc = document();
    CDRActiveDoc = doc;
    return doc;
}

} // namespace qv::fuzz
