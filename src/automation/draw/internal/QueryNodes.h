#pragma once
// The compiled tree of a query: one node per operator, literal, property or method.
#include "automation/draw/internal/QueryValue.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv::draw::internal {

struct Expr {
    Type type;   // static type; VK::Any when known only at run time
    int pos = 0; // position in the query text
    virtual ~Expr() = default;
    virtual Value eval(const EvalCtx& c) const = 0;
    // The number of a Num (or the millimetres of a Dim) without boxing it; NaN when absent.
    virtual double raw(const EvalCtx& c) const;
    virtual bool truth(const EvalCtx& c) const;
};
using ExprPtr = std::unique_ptr<Expr>;

// Semantics shared by the nodes.
bool truthOf(const Value& v);
double numberOf(const Value& v, const EvalCtx& c); // Dim: in document units
QString textOf(const Value& v, const EvalCtx& c);  // Evaluate's text forms
QString formatNumber(double v);

enum class Cmp { Eq, Ne, Lt, Gt, Le, Ge };
bool compareValues(Cmp op, const Value& a, const Value& b, const EvalCtx& c);

// Node makers for the parser.
ExprPtr makeLiteral(Value v, int pos);
ExprPtr makeAtProperty(const Member* m, int pos);
ExprPtr makeMember(ExprPtr recv, const Member* m, int pos);
ExprPtr makeDynamicMember(ExprPtr recv, const QString& lowerName, int pos);
bool isBuiltinName(const QString& lowerName);
ExprPtr makeBuiltin(ExprPtr recv, const QString& lowerName, std::vector<ExprPtr> args, int pos);
ExprPtr makeItem(Type t, int pos);
ExprPtr makeLastEval(int pos);
ExprPtr makeBracketSelf(Type t, int pos);
ExprPtr makeBracket(ExprPtr recv, ExprPtr pred, int pos);
ExprPtr makeNeg(ExprPtr e, int pos);
ExprPtr makeNot(ExprPtr e, int pos);
ExprPtr makeAnd(ExprPtr a, ExprPtr b, int pos);
ExprPtr makeOr(ExprPtr a, ExprPtr b, int pos);
ExprPtr makeArith(char op, ExprPtr a, ExprPtr b, int pos);
ExprPtr makeCompare(Cmp op, ExprPtr a, ExprPtr b, int pos);

struct CompiledQuery {
    QString text;
    ExprPtr root;
};

// HostError with the position for a text that does not compile.
std::shared_ptr<const CompiledQuery> compileQuery(const QString& text);
Value evaluateQuery(const CompiledQuery& q, const ShapeNode& shape);

} // namespace qv::draw::internal
