#pragma once
// CBOR written straight into a byte buffer, in exactly the encoding QCborValue::toCbor
// gives the same values: integers in their shortest form, every double in eight bytes
// (NaN as the one quiet NaN), texts as UTF-8, containers of definite length. The native
// writer puts a document's shapes through it without building a value tree per shape.
#include <QByteArrayView>
#include <QString>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace qv::draw::internal {

class CborWriter {
public:
    enum Major : uint8_t { Unsigned = 0, Negative = 1, Bytes = 2, Text = 3, Array = 4, Map = 5 };

    std::string& bytes() { return m_b; }
    size_t size() const { return m_b.size(); }
    void clear() { m_b.clear(); }

    void integer(qint64 x) {
        if (x >= 0) head(Unsigned, quint64(x));
        else head(Negative, quint64(-1 - x));
    }
    void real(double d) {
        const quint64 bits = std::isnan(d) ? 0x7ff8000000000000ull : std::bit_cast<quint64>(d);
        char out[9];
        out[0] = char(0xfb);
        for (int i = 0; i < 8; ++i) out[1 + i] = char(bits >> (56 - 8 * i));
        m_b.append(out, 9);
    }
    void boolean(bool b) { m_b.push_back(char(b ? 0xf5 : 0xf4)); }
    // A key or other text known to be ASCII.
    void ascii(const char* s) {
        const size_t n = std::strlen(s);
        head(Text, n);
        m_b.append(s, n);
    }
    void text(QStringView s) {
        // Most texts of a drawing are ASCII: they are written without a conversion.
        const char16_t* p = s.utf16();
        const qsizetype n = s.size();
        qsizetype i = 0;
        while (i < n && p[i] < 0x80) ++i;
        if (i == n) {
            head(Text, quint64(n));
            const size_t at = m_b.size();
            m_b.resize(at + size_t(n));
            for (qsizetype k = 0; k < n; ++k) m_b[at + size_t(k)] = char(p[k]);
            return;
        }
        const QByteArray utf8 = s.toUtf8();
        head(Text, quint64(utf8.size()));
        m_b.append(utf8.constData(), size_t(utf8.size()));
    }
    void byteString(QByteArrayView b) {
        head(Bytes, quint64(b.size()));
        m_b.append(b.data(), size_t(b.size()));
    }
    void array(quint64 n) { head(Array, n); }
    void map(quint64 n) { head(Map, n); }

    // A container whose count is known only after its items: open() leaves room for the
    // head, close() writes it (moving the items when the count needs a longer head).
    size_t open() {
        m_b.push_back('\0');
        return m_b.size() - 1;
    }
    void close(size_t at, Major major, quint64 count) {
        if (count < 24) {
            m_b[at] = char(major << 5 | count);
            return;
        }
        std::string h;
        std::swap(h, m_b);
        head(major, count);
        std::swap(h, m_b);
        m_b.replace(at, 1, h);
    }

    void head(Major major, quint64 v) {
        const char m = char(major << 5);
        if (v < 24) {
            m_b.push_back(char(m | char(v)));
            return;
        }
        char out[9];
        int n = 0;
        if (v <= 0xff) out[0] = char(m | 24), n = 1;
        else if (v <= 0xffff) out[0] = char(m | 25), n = 2;
        else if (v <= 0xffffffffull) out[0] = char(m | 26), n = 4;
        else out[0] = char(m | 27), n = 8;
        for (int i = 0; i < n; ++i) out[1 + i] = char(v >> (8 * (n - 1 - i)));
        m_b.append(out, size_t(n + 1));
    }

private:
    std::string m_b;
};

} // namespace qv::draw::internal
