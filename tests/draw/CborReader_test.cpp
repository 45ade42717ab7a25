// The native reader's CBOR views on random maps: a key is found as a plain search from the
// first entry finds it (the first of equal keys), in any order of asking, and every value
// (small and large integers, floats of each width, simple values, nested arrays) is where
// a plain walk puts it.
#include "automation/draw/internal/CborReader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>
#include <random>
#include <vector>

namespace qv::draw::internal {
namespace {

struct Written {
    QByteArray bytes;
    std::vector<QByteArray> keys; // in order
    std::vector<double> values;   // what each entry's value reads as
};

void putHead(QByteArray& out, int major, quint64 arg) {
    if (arg < 24) {
        out += char(major << 5 | int(arg));
    } else if (arg < 256) {
        out += char(major << 5 | 24);
        out += char(arg);
    } else {
        out += char(major << 5 | 26);
        for (int s = 24; s >= 0; s -= 8) out += char(arg >> s);
    }
}

// A float or double after its lead byte, most significant byte first.
template <class Bits, class F> void putFloat(QByteArray& out, uchar lead, F value) {
    static_assert(sizeof(Bits) == sizeof(F));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    out += char(lead);
    for (int s = int(sizeof bits) * 8 - 8; s >= 0; s -= 8) out += char(bits >> s);
}

// A value of a random kind; answers what it reads as.
double putValue(QByteArray& out, std::mt19937& rng) {
    switch (rng() % 7) {
    case 0: {
        const int v = int(rng() % 24);
        putHead(out, 0, quint64(v));
        return v;
    }
    case 1: {
        const int v = int(rng() % 100000);
        putHead(out, 1, quint64(v));
        return -1.0 - v;
    }
    case 2: {
        const double d = double(rng() % 1000) / 8;
        putFloat<quint64>(out, 0xfb, d);
        return d;
    }
    case 3: {
        const float f = float(rng() % 1000) / 4;
        putFloat<quint32>(out, 0xfa, f);
        return f;
    }
    case 4:
        out += char(0xf9); // half: 1.5
        out += char(0x3e);
        out += char(0x00);
        return 1.5;
    case 5: { // an array of small things, then a number read as its first element
        const int n = int(rng() % 4) + 1;
        putHead(out, 4, quint64(n));
        for (int i = 0; i < n; ++i) putValue(out, rng);
        return -7;
    }
    default:
        out += char(rng() % 2 ? 0xf5 : 0xf6);
        return -9;
    }
}

Written randomMap(std::mt19937& rng) {
    Written w;
    const int n = int(rng() % 30);
    putHead(w.bytes, 5, quint64(n));
    for (int i = 0; i < n; ++i) {
        // Few letters and short keys: keys repeat and many share a hash.
        QByteArray key;
        for (int k = int(rng() % 5); k > 0; --k) key += char('a' + rng() % 3);
        putHead(w.bytes, 3, quint64(key.size()));
        w.bytes += key;
        w.keys.push_back(key);
        w.values.push_back(putValue(w.bytes, rng));
    }
    return w;
}

double readsAs(const CborItem& v) {
    if (v.isArray()) return -7;
    if (v.isBool() || v.isNull()) return -9;
    return v.toDouble(-100);
}

TEST(CborViews, MapsAnswerAsAPlainSearchFromTheFirstEntry) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 400; ++round) {
        const Written w = randomMap(rng);
        const auto* p = reinterpret_cast<const uchar*>(w.bytes.constData());
        const uchar* end = p + w.bytes.size();
        ASSERT_EQ(cborSkip(p, end, 0), end) << round;
        const CborMap map(CborItem(p, end));
        for (int ask = 0; ask < 40; ++ask) {
            QByteArray key;
            for (int k = int(rng() % 6); k > 0; --k) key += char('a' + rng() % 3);
            const CborItem found = map[QLatin1StringView(key)];
            double expected = -1000;
            for (size_t i = 0; i < w.keys.size(); ++i)
                if (w.keys[i] == key) {
                    expected = w.values[i];
                    break;
                }
            if (expected == -1000) EXPECT_TRUE(found.isUndefined()) << round << ' ' << key.constData();
            else EXPECT_EQ(readsAs(found), expected) << round << ' ' << key.constData();
        }
    }
}

} // namespace
} // namespace qv::draw::internal
