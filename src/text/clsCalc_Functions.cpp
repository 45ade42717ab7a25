#include "text/clsCalc_Functions.h"

#include "common/Rnd.h"
#include "text/clsCalc.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace qv::calc {

namespace {

using K = FunctionKind;

// Name and length, the length counted at compile time.
template <size_t N>
constexpr Function fn(const char16_t (&name)[N], K kind) {
    return {name, qsizetype(N - 1), kind};
}

constexpr Function kFunctions[] = {
    fn(u"LN", K::Ln),       fn(u"SR", K::Sr),       fn(u"SQR", K::Sqr),     fn(u"ABS", K::Abs),
    fn(u"SGN", K::Sgn),     fn(u"OPP", K::Opp),     fn(u"EXP", K::Exp),     fn(u"LOG", K::Log),
    fn(u"RND", K::Rnd),     fn(u"SIN", K::Sin),     fn(u"COS", K::Cos),     fn(u"TAN", K::Tan),
    fn(u"SEC", K::Sec),     fn(u"CSC", K::Csc),     fn(u"COT", K::Cot),     fn(u"HSIN", K::HSin),
    fn(u"HCOS", K::HCos),   fn(u"HTAN", K::HTan),   fn(u"HSEC", K::HSec),   fn(u"HCSC", K::HCsc),
    fn(u"HCOT", K::HCot),   fn(u"ISIN", K::ISin),   fn(u"ICOS", K::ICos),   fn(u"ITAN", K::ITan),
    fn(u"ISEC", K::ISec),   fn(u"ICSC", K::ICsc),   fn(u"ICOT", K::ICot),   fn(u"IHSIN", K::IHSin),
    fn(u"IHCOS", K::IHCos), fn(u"IHTAN", K::IHTan), fn(u"IHSEC", K::IHSec), fn(u"IHCSC", K::IHCsc),
    fn(u"IHCOT", K::IHCot),
};

// The formulas fail as the platform's arithmetic did: a division by zero, the root or
// logarithm of a number outside their domain and an overflow each make the whole value
// NaN (C++ would carry an infinity on and sometimes end with a finite number).
const double kFail = std::numeric_limits<double>::quiet_NaN();

double checked(double x) {
    return std::isfinite(x) ? x : kFail;
}
double div(double a, double b) {
    return b == 0 ? kFail : checked(a / b);
}
double sq(double x) {
    return checked(x * x);
}
double root(double x) {
    return x < 0 ? kFail : std::sqrt(x);
}
double ln(double x) {
    return x > 0 ? std::log(x) : kFail;
}
double ex(double x) {
    return checked(std::exp(x));
}
double sgn(double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

// "RND" as the platform's generator answered it: a negative argument starts a sequence
// of its own (so the same argument gives the same number), 0 repeats the last number,
// a positive argument gives the next one. Single precision.
double rnd(double x) {
    static bool drawn = false;
    static float last = 0;
    const auto draw = [] {
        float r = float(Rnd());
        return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
    };
    if (x < 0) {
        const float f = float(x);
        quint32 seed = 0;
        std::memcpy(&seed, &f, sizeof seed);
        Randomize(seed);
        last = draw();
    } else if (x > 0 || !drawn) {
        last = draw();
    }
    drawn = true;
    return last;
}

bool isDirect(K k) {
    return k == K::Sin || k == K::Cos || k == K::Tan || k == K::Sec || k == K::Csc || k == K::Cot ||
           k == K::HSin || k == K::HCos || k == K::HTan || k == K::HSec || k == K::HCsc || k == K::HCot;
}

bool isInverse(K k) {
    return k >= K::ISin;
}

double compute(const clsCalc& calc, K kind, double x) {
    const double quarter = 2 * std::atan(1.0); // 2 atan(1), pi / 2
    switch (kind) {
    case K::Ln: return ln(x);
    case K::Sqr: return root(x);
    case K::Abs: return std::fabs(x);
    case K::Sgn: return sgn(x);
    case K::Opp: return -x;
    case K::Exp: return ex(x);
    case K::Log: return div(ln(x), ln(calc.lpLogBase));
    case K::Rnd: return rnd(x);
    case K::Sin: return std::sin(x);
    case K::Cos: return std::cos(x);
    case K::Tan: return std::tan(x);
    case K::Sec: return div(1, std::cos(x));
    case K::Csc: return div(1, std::sin(x));
    case K::Cot: return div(1, std::tan(x));
    case K::HSin: return (ex(x) - ex(-x)) / 2;
    case K::HCos: return (ex(x) + ex(-x)) / 2;
    case K::HTan: return div(ex(x) - ex(-x), ex(x) + ex(-x));
    case K::HSec: return div(2, ex(x) + ex(-x));
    case K::HCsc: return div(2, ex(x) - ex(-x));
    case K::HCot: return div(ex(x) + ex(-x), ex(x) - ex(-x));
    case K::ISin: return std::atan(div(x, root(1 - sq(x))));
    case K::ITan: return std::atan(x);
    case K::ICos: return std::atan(div(-x, root(1 - sq(x)))) + quarter;
    case K::ISec: return std::atan(div(x, root(sq(x) - 1))) + sgn(x - 1) * quarter;
    case K::ICsc: return std::atan(div(x, root(sq(x) - 1))) + (sgn(x) - 1) * quarter;
    case K::ICot: return std::atan(x) + quarter;
    case K::IHSin: return ln(x + root(sq(x) + 1));
    case K::IHCos: return ln(x + root(sq(x) - 1));
    case K::IHTan: return ln(div(1 + x, 1 - x)) / 2;
    case K::IHCot: return ln(div(x + 1, x - 1)) / 2;
    case K::IHSec: return ln(div(root(1 - sq(x)) + 1, x));
    case K::IHCsc: return ln(div(sgn(x) * root(sq(x) + 1) + 1, x));
    case K::Sr: break;
    }
    return kFail;
}

} // namespace

const Function* FunctionAtEnd(QStringView text, qsizetype& nameLength) {
    nameLength = 0;
    // Every name ends in a capital letter; before a group there is mostly an operator.
    if (text.isEmpty() || text.back() < u'A' || text.back() > u'Z')
        return nullptr;
    const char16_t last = text.back().unicode();
    const Function* found = nullptr;
    for (const Function& f : kFunctions) {
        if (f.length <= nameLength || f.length > text.size() || f.name[f.length - 1] != last)
            continue;
        const QChar* tail = text.data() + (text.size() - f.length);
        qsizetype same = 0;
        while (same < f.length - 1 && tail[same].unicode() == f.name[same])
            ++same;
        if (same == f.length - 1) {
            found = &f;
            nameLength = f.length;
        }
    }
    return found;
}

double ApplyFunction(const clsCalc& calc, FunctionKind kind, double x) {
    const double argument = !calc.bpRadianWay && isDirect(kind) ? calc.ConvertToRadian(x) : x;
    double value = compute(calc, kind, argument);
    if (!calc.bpRadianWay && isInverse(kind))
        value = calc.ConvertToDegree(value);
    return std::isfinite(value) ? value : x;
}

} // namespace qv::calc
