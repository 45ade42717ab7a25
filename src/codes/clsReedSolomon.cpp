#include "codes/clsReedSolomon.h"

namespace qv {

bool clsReedSolomon::InitReedSolomon(qint32 dataLength, qint32 checkLength,
                                     std::shared_ptr<const clsFiniteField> field, qint32 alpha, qint32 firstRoot) {
    if (dataLength <= 0 || checkLength <= 0 || qint64(dataLength) + checkLength > 1024 || firstRoot < 0)
        return false;
    if (field) m_field = std::move(field);
    if (!m_field || m_field->FieldSize() < 2) return false;
    const clsFiniteField& f = *m_field;
    const qint32 a = alpha ? alpha : m_alpha ? m_alpha : f.GetGenerator();
    if (a <= 0 || a >= f.FieldSize()) return false;

    // first = alpha^firstRoot by repeated squaring.
    qint32 root = 1;
    qint32 square = a;
    for (qint32 e = firstRoot; e > 0; e >>= 1) {
        if (e & 1) root = f.FieldMul(root, square);
        square = f.FieldMul(square, square);
    }
    std::vector<qint32> g(size_t(checkLength) + 1, 0);
    g[0] = 1;
    for (qint32 k = 0; k < checkLength; ++k) {
        // g := g · (x − root): each coefficient takes the one below it, less root times itself.
        const qint32 negRoot = f.FieldNeg(root);
        for (qint32 i = k + 1; i >= 1; --i) g[size_t(i)] = f.FieldAdd(g[size_t(i - 1)], f.FieldMul(negRoot, g[size_t(i)]));
        g[0] = f.FieldMul(negRoot, g[0]);
        root = f.FieldMul(root, a);
    }

    m_alpha = a;
    m_dataLength = dataLength;
    m_checkLength = checkLength;
    m_firstRoot = firstRoot;
    m_generator = std::move(g);
    m_builtWith = m_field;
    m_genLog.clear();
    m_exp2.clear();
    const qint32 n = f.FieldSize();
    if ((n & (n - 1)) == 0 && n > 2) {
        // Characteristic 2: products through the logarithms, with an antilogarithm table
        // long enough that a sum of two logarithms needs no remainder.
        const auto& logT = f.LogTable();
        const auto& expT = f.ExpTable();
        const qint32 order = n - 1;
        for (qint32 c : m_generator) m_genLog.push_back(c ? logT[size_t(c)] : -1);
        m_exp2.resize(size_t(2 * order));
        for (qint32 k = 0; k < 2 * order; ++k) m_exp2[size_t(k)] = expT[size_t(k % order)];
    }
    return true;
}

qint32 clsReedSolomon::RSGeneratorCoef(qint32 i) const {
    return (i >= 0 && i < qint32(m_generator.size())) ? m_generator[size_t(i)] : 0;
}

template <class T> bool clsReedSolomon::encode(std::span<T> codewords) const {
    if (!m_builtWith || m_generator.empty()) return false;
    const size_t c = size_t(m_checkLength), d = size_t(m_dataLength);
    if (codewords.size() < c + d) return false;
    const clsFiniteField& f = *m_builtWith;
    // The remainder register of the division, coefficient of x^j at index j: every data
    // symbol, highest power first, is fed in at the top and the generator taken off.
    std::vector<qint32> rem(c, 0);
    if (!m_exp2.empty()) {
        const qint32 n = f.FieldSize();
        const auto& logT = f.LogTable();
        for (size_t i = c + d; i-- > c;) {
            const qint32 fb = qint32(codewords[i]) ^ rem[c - 1];
            for (size_t j = c - 1; j > 0; --j) rem[j] = rem[j - 1];
            rem[0] = 0;
            if (fb <= 0 || fb >= n) continue;
            const qint32 lf = logT[size_t(fb)];
            for (size_t j = 0; j < c; ++j)
                if (m_genLog[j] >= 0) rem[j] ^= m_exp2[size_t(lf + m_genLog[j])];
        }
    } else {
        for (size_t i = c + d; i-- > c;) {
            const qint32 fb = f.FieldAdd(qint32(codewords[i]), rem[c - 1]);
            for (size_t j = c - 1; j > 0; --j) rem[j] = f.FieldSub(rem[j - 1], f.FieldMul(fb, m_generator[j]));
            rem[0] = f.FieldNeg(f.FieldMul(fb, m_generator[0]));
        }
    }
    for (size_t j = 0; j < c; ++j) codewords[j] = T(f.FieldNeg(rem[j]));
    return true;
}

bool clsReedSolomon::EncodeECC(std::span<qint32> codewords) const { return encode(codewords); }
bool clsReedSolomon::EncodeECC(std::span<quint8> codewords) const { return encode(codewords); }

} // namespace qv
