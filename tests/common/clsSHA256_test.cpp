// SHA-256 and MD5 of texts against known digests and the system's own tools.
#include "common/A_advapi32_MD5.h"
#include "common/clsSHA256.h"

#include <QProcess>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The first word `tool` (sha256sum, md5sum) prints for `bytes`; "" when it cannot run.
QString digestByTool(const char* tool, const QByteArray& bytes) {
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(bytes);
    file.flush();
    QProcess p;
    p.start(QString::fromLatin1(tool), {file.fileName()});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QString::fromLatin1(p.readAllStandardOutput()).section(u' ', 0, 0);
}
} // namespace

TEST(clsSHA256, KnownDigests) {
    const clsSHA256 sha;
    EXPECT_EQ(sha.SHA256(S("abc")), S("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(sha.SHA256(QString()), S("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(sha.SHA256(S("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              S("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"));
}

TEST(clsSHA256, HashesTheLowByteOfEachCodeUnit) {
    const clsSHA256 sha;
    // 中 is U+4E2D: its low byte is "-".
    EXPECT_EQ(sha.SHA256(S("中")), sha.SHA256(S("-")));
    EXPECT_EQ(sha.SHA256(S("a中b")), sha.SHA256(S("a-b")));
    // é (U+00E9) keeps its one byte: the digest of the Latin-1 byte, not of UTF-8.
    QByteArray latin1;
    QString text;
    for (int c = 1; c < 256; ++c) {
        latin1.append(char(c));
        text.append(QChar(c));
    }
    const QString tool = digestByTool("sha256sum", latin1);
    if (tool.isEmpty())
        GTEST_SKIP() << "sha256sum not available";
    EXPECT_EQ(sha.SHA256(text), tool);
}

TEST(GetMD5String, KnownDigestsAndTheUtf8Bytes) {
    EXPECT_EQ(GetMD5String(S("abc")), S("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(GetMD5String(QString()), QString());
    EXPECT_EQ(GetMD5String(S("The quick brown fox jumps over the lazy dog")), S("9e107d9d372bb6826bd81d3542a419d6"));
    const QString text = S("2015063000000001apple143566028812345678中文 é");
    const QString tool = digestByTool("md5sum", text.toUtf8());
    if (tool.isEmpty())
        GTEST_SKIP() << "md5sum not available";
    EXPECT_EQ(GetMD5String(text), tool);
}
