#include "host/A_CheckAppRun.h"

#include "host/A_PublicFunction.h"
#include "host/BuiltInDrawHost.h"
#include "host/CorelDrawVersionList.h"
#include "platform/core/FailureText.h"
#include "platform/Ui.h"

#include <exception>
#include <memory>

namespace qv {

using draw::Application;
using draw::Document;

QString NotRunningMessage(const QString& versionName) {
    return QStringLiteral("没有检测到") + versionName + QStringLiteral("运行！\r\n请先打开对应的CorelDraw版本 ！");
}

QString GetCorelDrawVersionNumber() {
    const int number = Application::VersionNumberOf(CDRVersionName);
    return number ? QString::number(number) : QString();
}

namespace {

// Binds to the automation object of `className`, which must be the instance whose main
// window was found. The in-process host always has it; the road stays for a host that
// refuses, as an out-of-process one could.
Application bindAutomationObject(const QString& className, qint32 mainWindow) {
    for (const Application& app : Application::Instances())
        if (app.MainWindowHandle() == mainWindow && app.ClassName() == className)
            return app;
    throw draw::HostError(QStringLiteral("无法创建对象 ") + className);
}

QString failureText(const std::exception& e) { return platform::UserText(e); }

} // namespace

Application GetCorelDrawApp() {
    const QString Number = GetCorelDrawVersionNumber();
    try {
        // An unknown or empty name finds nothing, rather than the first window of any kind.
        Application found = Application::Find(CDRVersionName);
        // The program's own host comes back when its window was closed.
        if ((found.IsNull() || !found.IsAlive()) && RestartBuiltInDrawHost(CDRVersionName))
            found = Application::Find(CDRVersionName);
        if (found.IsNull() || !found.IsAlive()) {
            platform::ui().MsgBox(NotRunningMessage(CDRVersionName), platform::vbOKOnly);
            return {};
        }
        CDRMainHwnd = found.MainWindowHandle();
        return bindAutomationObject(QStringLiteral("coreldraw.application.") + Number, CDRMainHwnd);
    } catch (const std::exception& e) {
        ShowInfoMessage(failureText(e), 1);
        if (CDRVersionName == QStringLiteral("CorelDRAW X6"))
            platform::ui().MsgBox(QStringLiteral("CorelDRAW X6暂不支持，还未找到原因!"));
        return {};
    }
}

bool IsWindowAlive(qint32 hWnd) {
    return hWnd != 0 && draw::Window::IsWindow(hWnd);
}

qint32 GetCorelWindowState() {
    if (IsWindowAlive(CDRDocHwnd))
        return 2;
    if (IsWindowAlive(CDRMainHwnd))
        return 1;
    return 0;
}

QString GetWindowClassName(qint32 hWnd) {
    if (!IsWindowAlive(hWnd))
        return QString();
    for (const Application& app : Application::Instances()) {
        if (app.MainWindowHandle() == hWnd)
            return QString::fromUtf16(HostMainWindowClass);
        for (const Document& doc : app.Documents())
            if (doc.ActiveWindow().Handle() == hWnd)
                return QString::fromUtf16(HostDocumentWindowClass);
    }
    return QString();
}

bool CheckAppRun(bool NeedDoc) {
    bool Result = false;
    std::unique_ptr<CorelDrawVersionList> chooser;
    try {
        if (CDRVersionName.isEmpty()) {
            // Choosing there sets CDRVersionName and attaches at once by a nested call.
            chooser = std::make_unique<CorelDrawVersionList>();
            chooser->exec();
        }
        CDRApp = GetCorelDrawApp();
        if (!CDRApp.IsNull()) {
            CDRApp.SetVisible(true);
            if (!NeedDoc) {
                Result = true;
            } else {
                const Document active = CDRApp.ActiveDocument();
                if (!active.IsNull()) {
                    CDRActiveDoc = active;
                    CDRDocHwnd = CDRActiveDoc.ActiveWindow().Handle();
                    // A command that stopped half-way leaves nothing open behind it.
                    EndCDRCommandGroup();
                    Result = true;
                }
            }
        }
    } catch (...) {
        Result = false;
    }
    chooser.reset();
    return Result;
}

} // namespace qv
