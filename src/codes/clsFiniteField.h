#pragma once
// Arithmetic in a finite field of 2 to 16,384 elements: a prime size (integers modulo the
// size) or a power of two (polynomials over GF(2) reduced by a given polynomial). Products,
// quotients, inverses and powers go through a logarithm and an antilogarithm table built
// once by InitField; the table-free product serves only to build them.
//
// Elements are the integers 0 to size − 1. Every "mod (size − 1)" below is the
// non-negative remainder, so negative exponents and differences of logarithms land in the
// table. An element outside the field, or a field never set up, answers 0 instead of
// reading past the tables.
#include <QtGlobal>
#include <vector>

namespace qv {

class clsFiniteField {
public:
    // Sets the field up: size, reduction polynomial (ignored, and stored as the size, for a
    // size that is not a power of two), generator (0: FindFieldGenerator). For size 2 the
    // generator is 1 whatever is given. False, and nothing changed, for a size outside
    // 2..16,384, a power-of-two size with polynomial 0, or a generator outside the field.
    // A size that is not a power of two is taken as prime without a test: a composite
    // size gives tables that are no field.
    bool InitField(qint32 size, qint32 polynomial, qint32 generator);

    qint32 FieldSize() const { return m_size; }
    qint32 FieldPolynomial() const { return m_polynomial; }
    qint32 GetGenerator() const { return m_generator; }

    // XOR for power-of-two sizes; addition / subtraction modulo the size otherwise.
    qint32 FieldAdd(qint32 a, qint32 b) const {
        return m_binary ? (a ^ b) : m_size > 0 ? qint32((qint64(a) + b) % m_size) : 0;
    }
    qint32 FieldSub(qint32 a, qint32 b) const {
        return m_binary ? (a ^ b) : m_size > 0 ? qint32(((qint64(a) - b) % m_size + m_size) % m_size) : 0;
    }
    qint32 FieldNeg(qint32 a) const { return (m_binary || a == 0) ? a : m_size - a; }

    // Through the tables: 0 when an operand is 0 (FieldDiv by 0 included, FieldInverse of 0).
    qint32 FieldMul(qint32 a, qint32 b) const {
        if (!inField(a) || !inField(b) || a == 0 || b == 0) return 0;
        return m_exp[size_t(mod(m_log[size_t(a)] + m_log[size_t(b)]))];
    }
    qint32 FieldDiv(qint32 a, qint32 b) const;
    qint32 FieldInverse(qint32 a) const;
    // generator^k, k taken modulo size − 1 (negative k allowed).
    qint32 FieldExp(qint64 k) const;
    qint32 FieldLog(qint32 a) const { return inField(a) ? m_log[size_t(a)] : 0; }

    // The product without tables: 1 for the field of size 2 (both operands non-zero),
    // a·b mod size for other prime sizes, shift-and-add reduced by the polynomial for
    // powers of two.
    qint32 FieldMulDirect(qint32 a, qint32 b) const;
    // By the extended Euclidean algorithm for prime sizes; 1 for the field of size 2;
    // 0 for power-of-two sizes (and for 0).
    qint32 FieldInverseEuclid(qint32 a) const;
    qint32 FieldDivEuclid(qint32 a, qint32 b) const;
    // The smallest element from 2 upward whose multiplicative order is size − 1; 0 when
    // there is none (composite sizes, non-primitive polynomials).
    qint32 FindFieldGenerator() const;

    // The tables, for callers that run many products in a row (Reed-Solomon).
    const std::vector<qint16>& LogTable() const { return m_log; }
    const std::vector<qint16>& ExpTable() const { return m_exp; }

private:
    bool inField(qint32 a) const { return a >= 0 && a < m_size && !m_exp.empty(); }
    qint32 mod(qint64 k) const {
        const qint64 n = m_size - 1;
        const qint64 r = k % n;
        return qint32(r < 0 ? r + n : r);
    }
    qint32 powerDirect(qint32 base, qint64 exponent) const;

    qint32 m_size = 0;
    qint32 m_polynomial = 0;
    qint32 m_generator = 0;
    bool m_binary = false;
    std::vector<qint16> m_log;
    std::vector<qint16> m_exp;
};

} // namespace qv
