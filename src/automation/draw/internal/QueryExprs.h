#pragma once
// The node kinds of the compiled tree, for the code that reads a tree's shape (the box
// analysis) besides the code that runs it. Made only by the makers of QueryNodes.h.
#include "automation/draw/internal/QueryNodes.h"

namespace qv::draw::internal {

struct Literal : Expr {
    Value v;
    Value eval(const EvalCtx&) const override { return v; }
    double raw(const EvalCtx& c) const override;
};

// A number of the text: the program holds its place, the text its value.
struct Param : Expr {
    int index = 0;
    Value eval(const EvalCtx& c) const override { return Value::number(c.params[index]); }
    double raw(const EvalCtx& c) const override { return c.params[index]; }
};

struct AtProperty : Expr {
    const Member* m = nullptr;
    Value eval(const EvalCtx& c) const override;
};

// The box properties run per shape in every box query: no boxing.
struct BoxProperty : Expr {
    int which = 0; // BoxVar: 0 left, 1 right, 2 top, 3 bottom, 4 cx, 5 cy, 6 width, 7 height
    double mm(const EvalCtx& c) const;
    Value eval(const EvalCtx& c) const override { return Value::dim(mm(c)); }
    double raw(const EvalCtx& c) const override { return mm(c); }
};

struct MemberExpr : Expr {
    ExprPtr recv;
    const Member* m = nullptr;
    Value eval(const EvalCtx& c) const override;
};

struct DynamicMember : Expr {
    ExprPtr recv;
    QString name;
    Value eval(const EvalCtx& c) const override;
};

struct Item : Expr {
    Value eval(const EvalCtx& c) const override { return c.item ? *c.item : Value(); }
};
struct LastEval : Expr {
    Value eval(const EvalCtx& c) const override { return c.lasteval ? *c.lasteval : Value(); }
};
struct BracketSelf : Expr {
    Value eval(const EvalCtx& c) const override { return c.bracket ? *c.bracket : Value(); }
};

struct Bracket : Expr {
    ExprPtr recv, pred;
    Value eval(const EvalCtx& c) const override { return Value::boolean(truth(c)); }
    bool truth(const EvalCtx& c) const override;
};

struct Neg : Expr {
    ExprPtr e;
    Value eval(const EvalCtx& c) const override;
    double raw(const EvalCtx& c) const override { return -e->raw(c); }
};

struct Not : Expr {
    ExprPtr e;
    Value eval(const EvalCtx& c) const override { return Value::boolean(truth(c)); }
    bool truth(const EvalCtx& c) const override { return !e->truth(c); }
};

struct And : Expr {
    ExprPtr a, b;
    Value eval(const EvalCtx& c) const override { return Value::boolean(truth(c)); }
    bool truth(const EvalCtx& c) const override { return a->truth(c) && b->truth(c); }
};

struct Or : Expr {
    ExprPtr a, b;
    Value eval(const EvalCtx& c) const override { return Value::boolean(truth(c)); }
    bool truth(const EvalCtx& c) const override { return a->truth(c) || b->truth(c); }
};

struct Arith : Expr {
    char op = '+';
    ExprPtr a, b;
    bool fast = false; // both sides are plain numbers
    double apply(double x, double y) const;
    Value eval(const EvalCtx& c) const override;
    double raw(const EvalCtx& c) const override;
};

struct Compare : Expr {
    Cmp op = Cmp::Eq;
    ExprPtr a, b;
    bool fast = false; // both sides of one numeric kind
    const Value* litA = nullptr; // a side that is a literal, read where it is held
    const Value* litB = nullptr;
    // @type against a text literal: the shape's type name compared with it directly.
    const QString* typeText = nullptr;
    bool typeOnLeft = true;
    Value eval(const EvalCtx& c) const override { return Value::boolean(truth(c)); }
    bool truth(const EvalCtx& c) const override { return holds(op, c); }
    // The comparison of the same two sides under another operator.
    bool holds(Cmp with, const EvalCtx& c) const;
};

// Methods of values (.value, .abs, .tostring, .contains(...), .filter(...), ...).
struct Builtin : Expr {
    enum Kind { ValueOf, Abs, Convert, ToString, Length, Contains, Trim, Empty, IsNull, Count, Filter, Foreach, ToArray };
    Kind kind = ValueOf;
    ExprPtr recv;
    std::vector<ExprPtr> args;
    int unit = 0;                // Convert
    bool recvConverted = false;  // recv is a Convert: a dimension in its own unit
    Value eval(const EvalCtx& c) const override;
    double raw(const EvalCtx& c) const override;
};

} // namespace qv::draw::internal
