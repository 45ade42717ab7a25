#pragma once
// A running drawing host with one new document in millimetres, attached as the commands
// attach (CDRApp, CDRActiveDoc), for benchmarks that run commands or engines on it.
#include "automation/draw/Application.h"
#include "automation/draw/Document.h"
#include "automation/draw/Layer.h"
#include "host/A_CheckAppRun.h"

namespace qv::bench {

struct AttachedHost {
    AttachedHost() {
        app = draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
        CDRApp = app;
        CDRActiveDoc = app.CreateDocument();
        CDRActiveDoc.SetUnit(3);
    }
    ~AttachedHost() {
        CDRActiveDoc = {};
        CDRApp = {};
        app.Quit();
    }
    AttachedHost(const AttachedHost&) = delete;
    AttachedHost& operator=(const AttachedHost&) = delete;
    draw::Layer layer() const { return CDRActiveDoc.ActiveLayer(); }
    draw::Application app;
};

} // namespace qv::bench
