#pragma once
// What the colour tool windows do with each control they make: name it (its objectName is
// the name the tools and tests know it by) and run its handler as a door, so that a
// failure becomes a message, never a dead window.
#include "platform/Door.h"

#include <QObject>
#include <QString>

namespace qv {

template <typename W> W* named(W* w, const char16_t* name) {
    w->setObjectName(QString::fromUtf16(name));
    return w;
}

template <typename Sender, typename Signal, typename Handler>
void connectDoor(QObject* context, Sender* sender, Signal signal, const QString& name, Handler handler) {
    QObject::connect(sender, signal, context, [name, handler] { platform::RunDoor(name, handler); });
}

} // namespace qv
