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
#include <QtEndian>
#include <algorithm>
#include <memory>

namespace qv::draw::internal {

class CborWriter {
public:
    enum Major : uint8_t { Unsigned = 0, Negative = 1, Bytes = 2, Text = 3, Array = 4, Map = 5 };

    QByteArrayView view() const { return QByteArrayView(m_data.get(), qsizetype(m_size)); }
    size_t size() const { return m_size; }
    void clear() { m_size = 0; }
    void reserve(size_t n) {
        if (n > m_cap) grow(n - m_size);
    }

    void integer(qint64 x) {
        if (x >= 0) head(Unsigned, quint64(x));
        else head(Negative, quint64(-1 - x));
    }
    void real(double d) {
        const quint64 bits = std::isnan(d) ? 0x7ff8000000000000ull : std::bit_cast<quint64>(d);
        need(9);
        char* o = m_data.get() + m_size;
        o[0] = char(0xfb);
        const quint64 big = qToBigEndian(bits);
        std::memcpy(o + 1, &big, 8);
        m_size += 9;
    }
    void boolean(bool b) { byte(char(b ? 0xf5 : 0xf4)); }
    // A key or other text known to be ASCII, its length known when compiled.
    template <size_t N> void ascii(const char (&s)[N]) {
        static_assert(N - 1 < 24);
        need(N);
        char* o = m_data.get() + m_size;
        o[0] = char(Text << 5 | (N - 1));
        std::memcpy(o + 1, s, N - 1);
        m_size += N;
    }
    void text(QStringView s) {
        // Most texts of a drawing are ASCII: they are written without a conversion.
        const char16_t* p = s.utf16();
        const qsizetype n = s.size();
        qsizetype i = 0;
        while (i < n && p[i] < 0x80) ++i;
        if (i == n) {
            head(Text, quint64(n));
            need(size_t(n));
            char* o = m_data.get() + m_size;
            for (qsizetype k = 0; k < n; ++k) o[k] = char(p[k]);
            m_size += size_t(n);
            return;
        }
        const QByteArray utf8 = s.toUtf8();
        head(Text, quint64(utf8.size()));
        append(utf8.constData(), size_t(utf8.size()));
    }
    void byteString(QByteArrayView b) {
        head(Bytes, quint64(b.size()));
        append(b.data(), size_t(b.size()));
    }
    void array(quint64 n) { head(Array, n); }
    void map(quint64 n) { head(Map, n); }

    // A container whose count is known only after its items: open() leaves room for the
    // head, close() writes it (moving the items when the count needs a longer head).
    size_t open() {
        byte('\0');
        return m_size - 1;
    }
    void close(size_t at, Major major, quint64 count) {
        if (count < 24) {
            m_data[at] = char(major << 5 | count);
            return;
        }
        const size_t end = m_size;
        head(major, count); // written at the end first, to learn its length
        const size_t len = m_size - end;
        char h[9];
        std::memcpy(h, m_data.get() + end, len);
        std::memmove(m_data.get() + at + len, m_data.get() + at + 1, end - at - 1);
        std::memcpy(m_data.get() + at, h, len);
        m_size = end + len - 1;
    }

    void head(Major major, quint64 v) {
        const char m = char(major << 5);
        if (v < 24) {
            byte(char(m | char(v)));
            return;
        }
        need(9);
        char* o = m_data.get() + m_size;
        int n = 0;
        if (v <= 0xff) o[0] = char(m | 24), n = 1;
        else if (v <= 0xffff) o[0] = char(m | 25), n = 2;
        else if (v <= 0xffffffffull) o[0] = char(m | 26), n = 4;
        else o[0] = char(m | 27), n = 8;
        for (int i = 0; i < n; ++i) o[1 + i] = char(v >> (8 * (n - 1 - i)));
        m_size += size_t(n + 1);
    }

private:
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0, m_cap = 0;

    void need(size_t n) {
        if (m_cap - m_size < n) [[unlikely]]
            grow(n);
    }
    void grow(size_t n) {
        const size_t cap = std::max(m_cap * 2, m_size + n + 256);
        auto data = std::make_unique_for_overwrite<char[]>(cap);
        if (m_size) std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_cap = cap;
    }
    void byte(char c) {
        need(1);
        m_data[m_size++] = c;
    }
    void append(const char* p, size_t n) {
        need(n);
        if (n) std::memcpy(m_data.get() + m_size, p, n);
        m_size += n;
    }
};

} // namespace qv::draw::internal
