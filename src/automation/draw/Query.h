#pragma once
// The query language of FindShapes/FindShape/Evaluate: a text compiles once to a tree
// that runs per shape. Names are case-insensitive; unknown names and syntax errors
// throw HostError with the 0-based character position.
//
// Forms: literals (numbers with leading zeros, a trailing point and exponents; 'strings'
// with '' for a quote; true/false/null; {0 mm}); @type, @name, @left, @right, @top,
// @bottom, @centerx, @centery, @width, @height, @fill, @outline, @colors, @com.<member>
// chains; $item and $lasteval; postfix .member, .method(args) and [predicate]; unary -;
// * /; + -; = <> < > <= >=; ! and not; and; or.
#include "automation/draw/Shape.h"

#include <QString>
#include <memory>

namespace qv::draw {

namespace internal {
struct CompiledQuery;
}

class Query {
public:
    Query() = default;
    // HostError (with position) for a text that does not compile. "" matches every shape.
    static Query Compile(const QString& text);

    bool IsEmpty() const { return !m_compiled; }
    QString text() const;
    // True when the query holds for the shape (an empty query: always).
    bool Matches(const Shape& shape) const;
    // The value as text: Booleans "true"/"false", numbers as plain decimals without an
    // exponent, colours by their colour text, null "".
    QString Evaluate(const Shape& shape) const;

    const std::shared_ptr<const internal::CompiledQuery>& compiled() const { return m_compiled; }

    // The language's >= and <= between two numbers (equal within 1e-9, relative beyond 1;
    // a NaN is neither), for code that holds shapes against a query's numbers without
    // running the query.
    static bool AtLeast(double a, double b);
    static bool AtMost(double a, double b);

private:
    std::shared_ptr<const internal::CompiledQuery> m_compiled;
};

} // namespace qv::draw
