#pragma once
// The program ended and started again on the desktop of LeavingProgram, as a user does: by hot
// key 3 or killed (kill -9) once the place was stored, and started anew; where its windows
// (the drawing host's, the icon bar) are, as the X server places their client areas, and as
// the user's settings database keeps them.
#include "LeavingProgram.h"

#include <QRect>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qv::e2e {

inline std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "×" +
           std::to_string(r.height());
}

enum class End { HotKeyThree, KillNine };

class StartedAgain : public LeavingProgram {
protected:
    struct Places {
        QRect host, main;
    };
    Places places() { return {x.geometry(host), x.geometry(main)}; }

    // The places as the user's settings database holds them now, in pixels: the drawing
    // host's client area and whether it was maximised, and the icon bar's client area (kept in
    // twips); unset while none can be read.
    struct Stored {
        std::optional<QRect> host;
        bool hostMaximized = false;
        std::optional<QRect> main;
    };
    Stored stored() {
        Stored found;
        {
            // Read only, on a connection of the test's own, beside the program's.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("places"));
            db.setDatabaseName(copy.UserDatabase());
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
            if (db.open()) {
                const auto value = [&](const char* key) {
                    QSqlQuery q(db);
                    q.prepare(QStringLiteral("select ConfigValue from Config where Description = ?"));
                    q.addBindValue(QString::fromLatin1(key));
                    return q.exec() && q.next() ? q.value(0).toString().split(u'|') : QStringList();
                };
                const auto rect = [](const QStringList& n, int scale) {
                    return QRect(n[0].toInt() / scale, n[1].toInt() / scale, n[2].toInt() / scale, n[3].toInt() / scale);
                };
                // "x|y|width|height|maximised|left|top|right|bottom", pixels.
                const QStringList host = value("DrawHostWindowGeometry");
                if (host.size() == 9) {
                    found.host = rect(host, 1);
                    found.hostMaximized = host[4] == QStringLiteral("1");
                }
                // "x|y|width|height", twips: 15 a pixel.
                const QStringList main = value("MainFormSizePosition");
                if (main.size() == 4)
                    found.main = rect(main, 15);
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("places"));
        return found;
    }
    // What differs between the stored places and those the X server shows, "" for nothing: a
    // window stores its place once it has come to rest (half a second after it last moved), and
    // as it is left. A window whose place was never stored (at the first start, not moved since
    // the program put it there) stores none until then. A maximised window keeps the place it
    // last had at rest un-maximised, which the next start shows: the host's says maximised, and
    // the icon bar's, which cannot, is left as it was.
    std::string placesStoredAsShown() {
        const Stored kept = stored();
        std::string differs;
        const bool hostMaximized = x.maximized(host);
        if (kept.host && (kept.hostMaximized != hostMaximized || (!hostMaximized && *kept.host != x.geometry(host))))
            differs += "the drawing host's window shows at " + Text(x.geometry(host)) +
                       (hostMaximized ? " maximised" : "") + ", kept as " + Text(*kept.host) +
                       (kept.hostMaximized ? " maximised" : "") + "; ";
        if (kept.main && !x.maximized(main) && *kept.main != x.geometry(main))
            differs += "the icon bar shows at " + Text(x.geometry(main)) + ", kept as " + Text(*kept.main) + "; ";
        return differs;
    }
    // Waits until the places the windows show are stored.
    void letThePlaceBeStored() {
        std::string differs;
        EXPECT_TRUE(WaitUntil([&] { return (differs = placesStoredAsShown()).empty(); }, 20000))
            << "the places shown are not the ones stored: " << differs;
    }

    void end(End how) {
        if (how == End::KillNine) {
            program.kill();
            ASSERT_TRUE(program.waitForFinished(10000));
        } else {
            leaveByHotKeyThree();
            ASSERT_TRUE(ended()) << "hot key 3 did not end the program: " << order().toStdString();
            EXPECT_EQ(program.exitCode(), 0);
        }
        ASSERT_TRUE(WaitUntil([&] { return x.find(kMain) == 0 && hostWindow() == 0; }, 10000))
            << "the ended program's windows stay: " << order().toStdString();
    }

    void startAgain() {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        host = waitForHost();
        ASSERT_NE(host, 0u) << "the drawing host's window did not appear";
        ASSERT_NO_FATAL_FAILURE(waitForHotKeys());
        letThePlaceBeStored();
    }
};

} // namespace qv::e2e
