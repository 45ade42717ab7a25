// Only names the hosts file answers and numeric addresses: no lookup leaves the machine.
#include "common/A_WSOCK32.h"

#include <QHostAddress>
#include <gtest/gtest.h>

using namespace qv;

TEST(GetHostIPAddress, ResolvesLocalNamesToIPv4Text) {
    EXPECT_EQ(GetHostIPAddress(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
    // Surrounding spaces are trimmed before lookup.
    EXPECT_EQ(GetHostIPAddress(QStringLiteral("  localhost ")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(GetHostIPAddress(QStringLiteral("127.0.0.9")), QStringLiteral("127.0.0.9"));
    // An IPv6 literal gives an empty string.
    EXPECT_EQ(GetHostIPAddress(QStringLiteral("::1")), QString()) << "IPv6 only";
    // An empty name resolves the local machine, which must give IPv4 text.
    const QString self = GetHostIPAddress(QString());
    QHostAddress address;
    EXPECT_TRUE(address.setAddress(self) && address.protocol() == QAbstractSocket::IPv4Protocol) << self.toStdString();
}
