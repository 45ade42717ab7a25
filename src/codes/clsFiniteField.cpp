/*
 * Builds the logarithm and antilogarithm tables of a prime or power-of-two field and answers
 * arithmetic from them. InitField fills a local field with the table-free product and generator
 * search, which read that field's size, flag and polynomial, and moves it into *this only once
 * complete. The Euclidean inverse and quotient need no tables but serve prime sizes only.
 */
#include "codes/clsFiniteField.h"

namespace qv {

namespace {
bool isPowerOfTwo(qint32 n) { return n > 0 && (n & (n - 1)) == 0; }

std::vector<qint32> primeFactors(qint32 n) {
    std::vector<qint32> out;
    // Each prime divisor is found once, by trial division up to the square root; what is left
    // above 1 is itself prime, so 255 gives 3, 5, 17.
    for (qint32 p = 2; p * p <= n; ++p) {
        if (n % p) continue;
        out.push_back(p);
        while (n % p == 0) n /= p;
    }
    if (n > 1) out.push_back(n);
    return out;
}
} // namespace

bool clsFiniteField::InitField(qint32 size, qint32 polynomial, qint32 generator) {
    if (size < 2 || size > 16384) return false;
    const bool binary = isPowerOfTwo(size);
    if (binary && polynomial == 0) return false;
    if (generator < 0 || generator >= size) return false;

    clsFiniteField f;
    f.m_size = size;
    f.m_binary = binary;
    f.m_polynomial = binary ? polynomial : size;
    f.m_log.assign(size_t(size), 0);
    f.m_exp.assign(size_t(size), 0);
    if (size == 2) {
        f.m_generator = 1;
        f.m_exp[0] = f.m_exp[1] = 1;
        *this = std::move(f);
        return true;
    }
    const qint32 g = generator ? generator : f.FindFieldGenerator();
    f.m_generator = g;
    f.m_exp[0] = 1;
    // g^(size−1) = 1 is stored for FieldInverse, which reads index size − 1 for the element 1.
    f.m_exp[size_t(size - 1)] = 1;
    // exp[1] is the generator itself: without it every product whose logarithms add up to
    // 1 would read 0.
    f.m_exp[1] = qint16(g);
    f.m_log[size_t(g)] = 1;
    qint32 power = g;
    // For size 256, polynomial 285, generator 2: exp[8] is 256 reduced by 285, which is 29.
    for (qint32 k = 2; k <= size - 2; ++k) {
        power = f.FieldMulDirect(power, g);
        f.m_exp[size_t(k)] = qint16(power);
        f.m_log[size_t(power)] = qint16(k);
    }
    // Written after the loop so that a generator of lower order, whose powers return to 1 or reach
    // 0, cannot leave a wrong logarithm there.
    f.m_log[0] = 0;
    f.m_log[1] = 0;
    *this = std::move(f);
    return true;
}

qint32 clsFiniteField::FieldDiv(qint32 a, qint32 b) const {
    if (!inField(a) || !inField(b) || a == 0 || b == 0) return 0;
    // A negative difference wraps: in GF(256), 1 / 2 reads log −1, that is exp[254].
    return m_exp[size_t(mod(qint64(m_log[size_t(a)]) - m_log[size_t(b)]))];
}

qint32 clsFiniteField::FieldInverse(qint32 a) const {
    if (!inField(a) || a == 0) return 0;
    return m_exp[size_t(m_size - 1 - m_log[size_t(a)])];
}

qint32 clsFiniteField::FieldExp(qint64 k) const {
    if (m_exp.empty()) return 0;
    return m_exp[size_t(mod(k))];
}

qint32 clsFiniteField::FieldMulDirect(qint32 a, qint32 b) const {
    if (m_size < 2 || a <= 0 || b <= 0 || a >= m_size || b >= m_size) return 0;
    if (m_size == 2) return 1;
    if (!m_binary) return qint32(qint64(a) * b % m_size);
    // Shift and add; whenever the shifted factor reaches the size's bit, the polynomial
    // takes it back below. The mask keeps a polynomial of the wrong degree from leaving
    // the field.
    const qint32 mask = m_size - 1;
    qint32 result = 0;
    qint32 x = a;
    for (qint32 y = b; y; y >>= 1) {
        if (y & 1) result ^= x;
        x <<= 1;
        // For size 256 and polynomial 285, 0x80 shifts to 0x100 and comes back as 0x1D.
        if (x & m_size) x ^= m_polynomial;
        x &= mask;
    }
    return result & mask;
}

qint32 clsFiniteField::powerDirect(qint32 base, qint64 exponent) const {
    qint32 result = 1;
    qint32 square = base;
    // Square and multiply: exponent 5 (binary 101) multiplies base by base^4.
    for (qint64 e = exponent; e > 0; e >>= 1) {
        if (e & 1) result = FieldMulDirect(result, square);
        square = FieldMulDirect(square, square);
    }
    return result;
}

qint32 clsFiniteField::FindFieldGenerator() const {
    if (m_size < 3) return 0;
    const qint32 order = m_size - 1;
    const std::vector<qint32> primes = primeFactors(order);
    for (qint32 g = 2; g < m_size; ++g) {
        // g^(size−1) = 1 first: in a structure that is no field an element may pass the
        // prime test without having that order.
        if (powerDirect(g, order) != 1) continue;
        bool full = true;
        // Full order needs g^(order/p) ≠ 1 for every prime p of the order; for size 256 the tests
        // are g^85, g^51 and g^15.
        for (qint32 p : primes)
            if (powerDirect(g, order / p) == 1) {
                full = false;
                break;
            }
        if (full) return g;
    }
    return 0;
}

qint32 clsFiniteField::FieldInverseEuclid(qint32 a) const {
    if (m_size < 2 || a <= 0 || a >= m_size) return 0;
    if (m_size == 2) return 1;
    if (m_binary) return 0;
    qint64 r0 = m_size, r1 = a, t0 = 0, t1 = 1;
    while (r1 != 0) {
        const qint64 q = r0 / r1;
        // Only a's coefficient is tracked (t·a ≡ r modulo the size): for size 7 and a = 3 it ends
        // at −2, which the return turns into 5, and 3·5 = 15 ≡ 1.
        const qint64 r2 = r0 - q * r1, t2 = t0 - q * t1;
        r0 = r1, r1 = r2, t0 = t1, t1 = t2;
    }
    if (r0 != 1) return 0; // no inverse: the size is not prime
    return qint32((t0 % m_size + m_size) % m_size);
}

qint32 clsFiniteField::FieldDivEuclid(qint32 a, qint32 b) const {
    if (m_size < 2 || a <= 0 || a >= m_size || b <= 0 || b >= m_size) return 0;
    if (m_size == 2) return 1;
    if (m_binary) return 0;
    return qint32(qint64(a) * FieldInverseEuclid(b) % m_size);
}

} // namespace qv
