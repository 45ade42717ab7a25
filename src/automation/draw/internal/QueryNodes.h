#pragma once
// The compiled tree of a query: one node per operator, literal, property or method.
//
// A text compiles in two parts: a program shared by every text of the same form (the
// same tokens, whatever the numbers written in it) and the numbers of this one text.
// Engines write a new number into the same query on every call; the program is compiled
// once for all of them and each text only binds its numbers.
#include "automation/draw/internal/QueryValue.h"

#include <QString>
#include <memory>
#include <mutex>
#include <vector>

namespace qv::draw::internal {

struct Token;
struct BoxPlan;
class LookPlan;
class BoxFilter;

struct Expr {
    Type type;   // static type; VK::Any when known only at run time
    int pos = 0; // position in the text the program was compiled from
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
bool cmpNumbers(Cmp op, double a, double b);

// Node makers for the parser.
ExprPtr makeLiteral(Value v, int pos);
ExprPtr makeParam(int index, int pos); // the index-th number of the text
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

// What every text of one form shares. Immutable once made.
struct QueryProgram {
    ExprPtr root;                     // null for an empty text
    std::vector<int> tokenPositions;  // of the text it was compiled from
    std::unique_ptr<const BoxPlan> plan; // what it says about boxes (see BoxFilter.h)
    std::unique_ptr<const LookPlan> looks; // null unless it asks about kinds and colours only
    QueryProgram();
    ~QueryProgram();
};

// One text: its program and its numbers. Immutable once made, but for the box filters
// it keeps per document unit (made on first need, under a lock).
struct CompiledQuery {
    QString text;
    std::shared_ptr<const QueryProgram> program;
    std::vector<double> params;
    std::vector<int> tokenPositions; // of this text

    CompiledQuery();
    ~CompiledQuery();
    const Expr* root() const { return program ? program->root.get() : nullptr; }
    // The box filter of this text for documents in a unit of mmPerUnit millimetres.
    std::shared_ptr<const BoxFilter> boxFilter(double mmPerUnit) const;
    // A position of the program's text as a position of this text.
    int textPosition(int programPosition) const;

private:
    mutable std::mutex m_lock;
    mutable std::vector<std::pair<double, std::shared_ptr<const BoxFilter>>> m_filters;
};

// Parses tokens (lexQuery) into a program; HostError with the position for a text that
// does not compile, also for one that nests deeper than the parser's limit.
std::shared_ptr<const QueryProgram> parseQuery(const std::vector<Token>& tokens);
// Lexes, parses and binds one text without any cache.
std::shared_ptr<const CompiledQuery> compileQuery(const QString& text);
// Binds a program to the numbers and positions of the tokens of one text.
std::shared_ptr<const CompiledQuery> bindQuery(const QString& text, std::shared_ptr<const QueryProgram> program,
                                               const std::vector<Token>& tokens);
EvalCtx evalContext(const CompiledQuery& q, const ShapeNode& shape);
Value evaluateQuery(const CompiledQuery& q, const ShapeNode& shape);
bool queryMatches(const CompiledQuery& q, const ShapeNode& shape);

} // namespace qv::draw::internal
