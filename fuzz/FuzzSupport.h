#pragma once
// What every fuzz target shares: a Qt application (offscreen), a drawing host with one
// document for the readers that bring shapes in, and a scratch file for readers that
// take a path.
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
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

// Writes the input to a scratch file (one per process) and answers its path.
inline QString scratchFile(const QByteArray& data, const QString& suffix) {
    const QString path = QDir::tempPath() + QStringLiteral("/qv-fuzz-%1%2").arg(QCoreApplication::applicationPid()).arg(suffix);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
    return path;
}

} // namespace qv::fuzz
