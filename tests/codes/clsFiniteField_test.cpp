#include "codes/clsFiniteField.h"
#include "codes/clsReedSolomon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace qv;

namespace {

std::shared_ptr<clsFiniteField> gf256() {
    auto f = std::make_shared<clsFiniteField>();
    EXPECT_TRUE(f->InitField(256, 285, 2));
    return f;
}

TEST(FiniteField, Gf256TablesAgreeWithTheDirectProductForEveryPair) {
    const auto f = gf256();
    EXPECT_EQ(f->FieldMul(2, 128), 29);
    EXPECT_EQ(f->ExpTable()[255], 1);
    EXPECT_EQ(f->FieldExp(1), 2);
    // Every product through the tables, logarithms summing to 1 included (exp[1]).
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(f->FieldMul(a, b), f->FieldMulDirect(a, b)) << a << " * " << b;
    for (int a = 1; a < 256; ++a) {
        ASSERT_EQ(f->FieldMul(a, f->FieldInverse(a)), 1) << a;
        ASSERT_EQ(f->FieldExp(f->FieldLog(a)), a) << a;
        for (int b = 1; b < 256; b += 7) ASSERT_EQ(f->FieldMul(f->FieldDiv(a, b), b), a) << a << " / " << b;
    }
}

TEST(FiniteField, PrimeFieldOfSeventeen) {
    clsFiniteField f;
    ASSERT_TRUE(f.InitField(17, 0, 0));
    EXPECT_EQ(f.GetGenerator(), 3);
    EXPECT_EQ(f.FieldPolynomial(), 17);
    EXPECT_EQ(f.FieldAdd(16, 5), 4);
    EXPECT_EQ(f.FieldSub(5, 16), 6);
    EXPECT_EQ(f.FieldNeg(5), 12);
    EXPECT_EQ(f.FieldNeg(0), 0);
    // log 2 = 14 and log 3 = 1: the difference is negative before the remainder.
    EXPECT_EQ(f.FieldDiv(3, 2), 10); // 10 · 2 = 20 = 3 (mod 17)
    EXPECT_EQ(f.FieldExp(-1), f.FieldInverse(3));
    EXPECT_EQ(f.FieldExp(-16), 1);
    for (int a = 1; a < 17; ++a) {
        EXPECT_EQ(f.FieldInverseEuclid(a), f.FieldInverse(a)) << a;
        for (int b = 1; b < 17; ++b) {
            ASSERT_EQ(f.FieldMul(a, b), a * b % 17);
            ASSERT_EQ(f.FieldDivEuclid(a, b), f.FieldDiv(a, b));
        }
    }
}

TEST(FiniteField, ZeroOperandsAndOtherShapes) {
    const auto f = gf256();
    EXPECT_EQ(f->FieldDiv(0, 5), 0);
    EXPECT_EQ(f->FieldDiv(5, 0), 0);
    EXPECT_EQ(f->FieldInverse(0), 0);
    EXPECT_EQ(f->FieldMul(0, 9), 0);
    EXPECT_EQ(f->FieldInverseEuclid(7), 0); // not offered for powers of two
    // Elements outside the field read nothing past the tables.
    EXPECT_EQ(f->FieldMul(256, 3), 0);
    EXPECT_EQ(f->FieldLog(-1), 0);

    clsFiniteField two;
    ASSERT_TRUE(two.InitField(2, 3, 0));
    EXPECT_EQ(two.GetGenerator(), 1);
    EXPECT_EQ(two.FieldMul(1, 1), 1);
    EXPECT_EQ(two.FieldMulDirect(1, 1), 1);
    EXPECT_EQ(two.FieldInverseEuclid(1), 1);
    EXPECT_EQ(two.FieldAdd(1, 1), 0);

    // GF(16) with x^4 + x + 1 finds 2; a composite size is taken, but has no generator.
    clsFiniteField sixteen;
    ASSERT_TRUE(sixteen.InitField(16, 19, 0));
    EXPECT_EQ(sixteen.GetGenerator(), 2);
    EXPECT_EQ(sixteen.FieldMul(8, 2), 3);
    clsFiniteField fifteen;
    EXPECT_TRUE(fifteen.InitField(15, 0, 0));
    EXPECT_EQ(fifteen.FindFieldGenerator(), 0);
}

TEST(FiniteField, RefusalsChangeNothing) {
    auto f = gf256();
    struct Case {
        int size, polynomial, generator;
    } refused[] = {{1, 0, 0}, {16385, 0, 0}, {0, 285, 2}, {-5, 0, 0}, {256, 0, 2}, {2, 0, 0}, {256, 285, 256},
                   {17, 0, -1}};
    for (const Case& c : refused) {
        EXPECT_FALSE(f->InitField(c.size, c.polynomial, c.generator)) << c.size << " " << c.polynomial;
        EXPECT_EQ(f->FieldSize(), 256);
        EXPECT_EQ(f->FieldPolynomial(), 285);
        EXPECT_EQ(f->GetGenerator(), 2);
        EXPECT_EQ(f->FieldMul(2, 128), 29);
    }
    clsFiniteField big;
    EXPECT_TRUE(big.InitField(16384, 0x402B, 0)); // x^14 + x^5 + x^3 + x + 1
    EXPECT_NE(big.GetGenerator(), 0);
    EXPECT_EQ(big.FieldMul(big.FieldExp(100), big.FieldExp(16283)), 1);
}

TEST(ReedSolomon, QrGeneratorAndCheckSymbols) {
    const auto f = gf256();
    clsReedSolomon rs;
    ASSERT_TRUE(rs.InitReedSolomon(19, 7, f, 0, 0));
    EXPECT_EQ(rs.RSAlpha(), 2);
    const std::vector<int> top = {1, 127, 122, 154, 164, 11, 68, 117};
    for (int k = 0; k <= 7; ++k) EXPECT_EQ(rs.RSGeneratorCoef(7 - k), top[size_t(k)]) << k;
    EXPECT_EQ(rs.RSGeneratorCoef(8), 0);

    const std::vector<qint32> data = {16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17};
    ASSERT_TRUE(rs.InitReedSolomon(16, 10, nullptr, 0, 0)); // the stored field and alpha
    std::vector<qint32> code(26, 0);
    for (size_t k = 0; k < data.size(); ++k) code[25 - k] = data[k]; // first sent at the top
    ASSERT_TRUE(rs.EncodeECC(code));
    const std::vector<qint32> checks = {165, 36, 212, 193, 237, 54, 199, 135, 44, 85};
    for (size_t k = 0; k < checks.size(); ++k) EXPECT_EQ(code[9 - k], checks[k]) << k;
    for (size_t k = 0; k < data.size(); ++k) EXPECT_EQ(code[25 - k], data[k]);
}

TEST(ReedSolomon, PrimeFieldCodewordsVanishAtTheRoots) {
    auto f = std::make_shared<clsFiniteField>();
    ASSERT_TRUE(f->InitField(929, 0, 3));
    clsReedSolomon rs;
    ASSERT_TRUE(rs.InitReedSolomon(6, 4, f, 0, 1));
    std::vector<qint32> code = {0, 0, 0, 0, 5, 453, 178, 121, 239, 2};
    ASSERT_TRUE(rs.EncodeECC(code));
    // A codeword of the code: c(alpha^(1 + k)) = 0 for every root.
    for (int k = 0; k < 4; ++k) {
        const qint32 x = f->FieldExp(1 + k);
        qint32 value = 0;
        for (size_t i = code.size(); i-- > 0;) value = f->FieldAdd(f->FieldMul(value, x), code[i]);
        EXPECT_EQ(value, 0) << k;
    }
}

TEST(ReedSolomon, RefusalsKeepTheSettings) {
    const auto f = gf256();
    clsReedSolomon rs;
    EXPECT_FALSE(rs.InitReedSolomon(10, 5, nullptr, 0, 0)); // no field at all
    EXPECT_TRUE(rs.InitReedSolomon(999, 25, f, 0, 0));
    EXPECT_FALSE(rs.InitReedSolomon(1000, 25, f, 0, 0));
    struct Case {
        int data, check, alpha, firstRoot;
    } refused[] = {{0, 5, 0, 0}, {5, 0, 0, 0}, {-1, 5, 0, 0}, {5, 5, 0, -1}, {5, 5, 256, 0}};
    for (const Case& c : refused) {
        EXPECT_FALSE(rs.InitReedSolomon(c.data, c.check, nullptr, c.alpha, c.firstRoot));
        EXPECT_EQ(rs.RSDataLength(), 999);
        EXPECT_EQ(rs.RSCheckLength(), 25);
        EXPECT_EQ(rs.RSFirstRoot(), 0);
        EXPECT_EQ(rs.RSAlpha(), 2);
        EXPECT_EQ(rs.RSGeneratorCoef(25), 1);
    }

    // A field given is stored even when the alpha then fails.
    auto noGenerator = std::make_shared<clsFiniteField>();
    ASSERT_TRUE(noGenerator->InitField(15, 0, 0)); // composite: generator 0
    clsReedSolomon fresh;
    EXPECT_FALSE(fresh.InitReedSolomon(4, 2, noGenerator, 0, 0));
    EXPECT_EQ(fresh.RSField(), noGenerator);
    EXPECT_EQ(fresh.RSCheckLength(), 0);
    // An explicit alpha, or one written beforehand, serves instead.
    fresh.SetRSAlpha(2);
    EXPECT_TRUE(fresh.InitReedSolomon(4, 2, nullptr, 0, 0));
    EXPECT_EQ(fresh.RSAlpha(), 2);

    std::vector<qint32> tooShort(20);
    EXPECT_FALSE(rs.EncodeECC(tooShort));
    clsReedSolomon unset;
    std::vector<qint32> any(10);
    EXPECT_FALSE(unset.EncodeECC(any));
}

} // namespace
