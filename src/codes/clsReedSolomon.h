#pragma once
// A systematic Reed-Solomon encoder over a clsFiniteField: the generator polynomial for a
// number of check symbols, and the check symbols of one block as the remainder of a
// polynomial division. One encoder serves every block of the same shape.
#include "codes/clsFiniteField.h"

#include <QtGlobal>
#include <memory>
#include <span>
#include <vector>

namespace qv {

class clsReedSolomon {
public:
    // Prepares the encoder and builds g(x) = Π (x − alpha^(firstRoot + k)), k = 0 …
    // checkLength − 1. A field given is stored first; alpha 0 means the stored alpha or
    // else the field's generator. False, leaving the lengths, alpha, first root and
    // polynomial as they were, when data + check length passes 1,024, either is 0 or less,
    // firstRoot is below 0, there is no field (none given, none stored, or one never set
    // up), or no alpha (0 given, none stored, the field's generator 0) or one outside the
    // field.
    bool InitReedSolomon(qint32 dataLength, qint32 checkLength, std::shared_ptr<const clsFiniteField> field,
                         qint32 alpha, qint32 firstRoot);

    // `codewords` holds the data at indices checkLength … checkLength + dataLength − 1,
    // the highest index the highest power (sent first). Writes the check symbols — the
    // negated remainder of D(x)·x^checkLength divided by g(x) — into indices 0 …
    // checkLength − 1; the data stays as it was. False (nothing written) before a
    // successful InitReedSolomon or for an array shorter than both lengths.
    bool EncodeECC(std::span<qint32> codewords) const;
    // The same over bytes, for GF(256) callers (the QR encoder).
    bool EncodeECC(std::span<quint8> codewords) const;

    const std::shared_ptr<const clsFiniteField>& RSField() const { return m_field; }
    void SetRSField(std::shared_ptr<const clsFiniteField> field) { m_field = std::move(field); }
    qint32 RSAlpha() const { return m_alpha; }
    void SetRSAlpha(qint32 alpha) { m_alpha = alpha; }
    qint32 RSDataLength() const { return m_dataLength; }
    qint32 RSCheckLength() const { return m_checkLength; }
    qint32 RSFirstRoot() const { return m_firstRoot; }
    // The coefficient of x^i of g(x); 0 outside 0 … checkLength.
    qint32 RSGeneratorCoef(qint32 i) const;

private:
    template <class T> bool encode(std::span<T> codewords) const;

    std::shared_ptr<const clsFiniteField> m_field;
    qint32 m_alpha = 0;
    qint32 m_dataLength = 0;
    qint32 m_checkLength = 0;
    qint32 m_firstRoot = 0;
    std::vector<qint32> m_generator; // index i: coefficient of x^i
    // The field with which the polynomial was built: RSField may be changed afterwards.
    std::shared_ptr<const clsFiniteField> m_builtWith;
    // Characteristic 2 only: the logarithms of g's coefficients (−1 for 0) and the
    // antilogarithms over two periods.
    std::vector<qint32> m_genLog;
    std::vector<qint32> m_exp2;
};

} // namespace qv
