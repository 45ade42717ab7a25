/*
 * Turns rows of table HotKey into global hot keys and runs the command bound to each id when one
 * is pressed. RegisterHotKeys remembers the main window, connects the backend's Activated signal
 * to DoHotKeyCommand through platform::RunDoor, registers each row in use and records every row in
 * HotKeyList. UnRegisterHotKeys reads that list back to release the keys, so it must follow
 * RegisterHotKeys. The main window, its hooks and the signal connection live in function-local
 * statics, and MainFormShowState decides whether hot key 0 hides or shows everything.
 */
#include "shell/C_HotKey.h"

#include "common/B_ADODB.h"
#include "host/OpenForms.h"
#include "host/OwnedWindows.h"
#include "host/WindowRegistry.h"
#include "platform/Door.h"
#include "platform/HotKeys.h"
#include "platform/ProgramLeave.h"
#include "platform/WaitingWindows.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStringList>

namespace qv {

namespace {
// A guarded pointer: it becomes null once the main window is destroyed, which is what the null
// checks in toggleEverything test for.
QPointer<QWidget>& mainForm() {
    static QPointer<QWidget> w;
    return w;
}
MainFormHooks& hooks() {
    static MainFormHooks h;
    return h;
}
QMetaObject::Connection& activation() {
    static QMetaObject::Connection c;
    return c;
}

// Stored flags are only ever 0 or 1; anything else non-zero counts as set.
int flag(const QVariant& v) {
    // Empty or non-numeric text gives 0; surrounding spaces are trimmed first, so " 1 " reads as
    // 1.
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void showSelectSame(const char* method) {
    QWidget* w = OpenForm(QStringLiteral("SelectSame"));
    if (!w)
        return;
    SetFormTopMost(w, false);
    InvokeFormMethod(QStringLiteral("SelectSame"), method);
}

void selectOutputMethod(int index) {
    QWidget* w = OpenForm(QStringLiteral("OutputWork"));
    if (!w)
        return;
    // The window switches its mode on every selection, even of the checked option.
    const platform::RunningWindow running(w);
    // DirectConnection calls the window's slot synchronously, while `running` is still in scope
    // and before the window is brought to the top.
    QMetaObject::invokeMethod(w, "SelectOutputMethod", Qt::DirectConnection, Q_ARG(int, index));
    BringFormToTop(w);
}

void leaveProgram() {
    // The leave is decided now: the farewell only counts down to it, and what the program
    // waits for meanwhile (the office's start) is not shown to anybody.
    platform::BeginLeaving();
    if (QWidget* farewell = LoadForm(QStringLiteral("EndWord"))) {
        SetFormTopMost(farewell, false);
        // The window is centred on the primary screen's whole area and then kept inside it;
        // without a primary screen it keeps its loaded position. Example: on a 1920 by 1080
        // screen, a 166 by 253 window moves to (877, 414).
        const QScreen* s = QGuiApplication::primaryScreen();
        if (s) {
            const QRect area = s->geometry();
            farewell->move(area.width() / 2 - farewell->width() / 2, area.height() / 2 - farewell->height() / 2);
            KeepInsideScreen(farewell);
        }
        // Only a QDialog is run modally. The form is unloaded after exec returns, and the exit
        // hook runs after that, if one is set.
        if (auto* dlg = qobject_cast<QDialog*>(farewell))
            dlg->exec();
        UnloadForm(QStringLiteral("EndWord"));
    }
    if (hooks().exitProgram)
        hooks().exitProgram();
}

void toggleEverything() {
    QWidget* main = mainForm();
    // Any value other than 1 counts as hidden, so the else branch shows the window and sets the
    // state back to 1.
    if (MainFormShowState == 1) {
        // Asked before anything hides: the keyboard may be in another program the user works
        // in, pressing the hot key from there.
        const bool ours = QApplication::activeWindow() != nullptr;
        if (main) {
            main->hide();
            main->setWindowState(main->windowState() | Qt::WindowMinimized);
        }
        MainFormShowState = 0;
        ShowHideOpenForms(true);
        MinimiseOwnedWindows(main);
        // A dialog that waits stays when it blocks the drawing host's window, which hot key 0
        // leaves on the screen: where the user left off, in front with the keyboard when the
        // program had it, and left where it lies under the program the user works in.
        BringBackOwnedWindows(ours);
    } else {
        if (main) {
            // The minimised bit is cleared before showNormal. Without a placeTopMost hook,
            // SetFormTopMost is called with false instead.
            main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
            main->showNormal();
            if (hooks().placeTopMost)
                hooks().placeTopMost();
            else
                SetFormTopMost(main, false);
        }
        MainFormShowState = 1;
        ShowHideOpenForms(false);
    }
}
} // namespace

void SetMainFormHooks(MainFormHooks h) { hooks() = std::move(h); }

qint32 GetHotKeyModifiers(qint32 Ctrl, qint32 Alt, qint32 Shift) {
    // Only a flag that is exactly 1 adds its modifier: Ctrl=1, Alt=2, Shift=1 gives MOD_CONTROL +
    // MOD_SHIFT.
    qint32 mods = 0;
    if (Ctrl == 1)
        mods += platform::MOD_CONTROL;
    if (Alt == 1)
        mods += platform::MOD_ALT;
    if (Shift == 1)
        mods += platform::MOD_SHIFT;
    return mods;
}

void RegisterHotKeys(QWidget* form) {
    // Cleared first, so when the database cannot be opened the list stays empty and
    // UnRegisterHotKeys releases nothing, while the new dispatch connection is already in place.
    HotKeyList.clear();
    mainForm() = form;
    platform::HotKeyBackend& backend = platform::hotKeys();
    // Dropping the previous connection means a second call leaves only one connection, so each
    // press runs its command once.
    QObject::disconnect(activation());
    activation() = QObject::connect(&backend, &platform::HotKeyBackend::Activated, [](int id) {
        platform::RunDoor(QStringLiteral("快捷键"), [id] { DoHotKeyCommand(id); });
    });

    Connection conn;
    Recordset rs;
    if (!ConnectDataBase(conn, rs)) {
        CloseDataBase(conn, rs);
        return;
    }
    QStringList records;
    if (rs.Open(QStringLiteral("select * from HotKey order by HotKeyID"))) {
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            const int ctrl = flag(rs.Field(QStringLiteral("CTRL")));
            const int alt = flag(rs.Field(QStringLiteral("ALT")));
            const int shift = flag(rs.Field(QStringLiteral("SHIFT")));
            const int key = flag(rs.Field(QStringLiteral("HOTKEY")));
            const int id = flag(rs.Field(QStringLiteral("HotKeyID")));
            const QString description = rs.Text(QStringLiteral("Description"));
            // Only 0 and 1 are ever written; a stray value counts as in use.
            const int inUse = flag(rs.Field(QStringLiteral("InUse"))) != 0 ? 1 : 0;
            int registered = 0;
            // A row that is not in use is never registered and is recorded with registered 0. A
            // failed registration is followed by Unregister of the same id.
            if (inUse) {
                registered = backend.Register(id, GetHotKeyModifiers(ctrl, alt, shift), key) ? 1 : 0;
                if (!registered)
                    backend.Unregister(id);
            }
            QStringList fields{QString::number(id), QString::number(ctrl), QString::number(alt),
                               QString::number(shift), QString::number(key), description,
                               QString::number(registered), QString::number(inUse)};
            // Example record: id 3, Ctrl 1, Alt 1, Shift 0, the key, the description, registered 1
            // and in use 1, as eight fields separated by single NULs; records are then joined by
            // two NULs.
            records << fields.join(QChar(0));
        }
    }
    HotKeyList = records.join(QString(2, QChar(0)));
    CloseDataBase(conn, rs);
}

void UnRegisterHotKeys(QWidget*) {
    QObject::disconnect(activation());
    // The list is empty after a failed or absent registration, so only the dispatch is stopped.
    if (HotKeyList.isEmpty())
        return;
    platform::HotKeyBackend& backend = platform::hotKeys();
    for (const QString& record : HotKeyList.split(QString(2, QChar(0)))) {
        platform::IgnoreErrors([&] {
            // The last field is the in-use flag, so rows not in use are skipped, and the id is
            // read from the first field. Each release runs in its own IgnoreErrors call.
            if (!record.isEmpty() && !record.endsWith(u'0'))
                backend.Unregister(record.section(QChar(0), 0, 0).toInt());
        });
    }
}

void DoHotKeyCommand(qint32 Id) {
    // Ids 6 and 7 pick output methods 0 and 1, and ids 12 and 13 run two different methods of the
    // SelectSame form. For ids 5 and 24 the form methods run only when OpenForm returns a window,
    // and they run in the order shown.
    switch (Id) {
    case 0: toggleEverything(); break;
    case 1: CloseAllOpenForms(); break;
    case 2: RunDoorCommand(QStringLiteral("CorelDrawVersionList")); break;
    case 3: leaveProgram(); break;
    case 4: RunDoorCommand(QStringLiteral("ConvertTextToCurves")); break;
    case 5:
        if (OpenForm(QStringLiteral("PhotoShopWork"))) {
            InvokeFormMethod(QStringLiteral("PhotoShopWork"), "OneKeyPsNewStart");
            InvokeFormMethod(QStringLiteral("PhotoShopWork"), "CommandToPS_Click");
        }
        break;
    case 6: selectOutputMethod(0); break;
    case 7: selectOutputMethod(1); break;
    case 8: OpenForm(QStringLiteral("TextWork")); break;
    case 9: OpenForm(QStringLiteral("FontManagement")); break;
    case 10: OpenForm(QStringLiteral("BaiduAPI")); break;
    case 11: OpenForm(QStringLiteral("ColorReplacer")); break;
    case 12: showSelectSame("EnhancedSelection_Click"); break;
    case 13: showSelectSame("DoRepeat_Click"); break;
    case 14: OpenForm(QStringLiteral("ColorManagement")); break;
    case 15: OpenForm(QStringLiteral("CalendarPlan")); break;
    case 16: OpenForm(QStringLiteral("EasyAlign")); break;
    case 17: OpenForm(QStringLiteral("EasyBounding")); break;
    case 18: OpenForm(QStringLiteral("TableDeal")); break;
    case 19: OpenForm(QStringLiteral("EasySort")); break;
    case 20: OpenForm(QStringLiteral("Favorites")); break;
    case 21: OpenForm(QStringLiteral("EasyCopy")); break;
    case 22: RunDoorCommand(QStringLiteral("RunGroupCommand:相交群组")); break;
    case 23: RunDoorCommand(QStringLiteral("RunGroupCommand:框选群组")); break;
    case 24:
        if (OpenForm(QStringLiteral("EasyGroup")))
            InvokeFormMethod(QStringLiteral("EasyGroup"), "ShowEasyGroupTop");
        break;
    default: break;
    }
}

} // namespace qv
