// Recursive descent over the tokens, precedence low to high: or, and, !/not, comparison,
// + -, * /, unary minus, postfix (.member, .method(args), [predicate]), primary.
// Number literals become parameters: the program holds their places, each text their values.
#include "automation/draw/HostError.h"
#include "automation/draw/internal/BoxFilter.h"
#include "automation/draw/internal/LookPlan.h"
#include "automation/draw/Units.h"
#include "automation/draw/internal/QueryLexer.h"
#include "automation/draw/internal/QueryNodes.h"

using namespace Qt::Literals::StringLiterals;

namespace qv::draw::internal {

namespace {

// Deeper nesting than this (brackets, "!" or "-" chains) is refused: every level is a few
// calls of the descent, and an endless chain would run the stack out.
constexpr int kMaxDepth = 1000;

class Parser {
public:
    // Numbers each token among the number tokens, and gives -1 to the rest; in "width > 3 and
    // height < 5" the 3 gets 0 and the 5 gets 1, the index makeParam later reads from the text's
    // own params.
    explicit Parser(const std::vector<Token>& toks) : m_toks(toks) {
        m_paramOf.reserve(toks.size());
        int params = 0;
        for (const Token& t : toks) m_paramOf.push_back(t.kind == Tok::Number ? params++ : -1);
    }

    // Anything left after one or-expression is an error at that token. In "a < b < c" the descent
    // stops after "b", so the parse fails here at the second "<".
    ExprPtr parseAll() {
        ExprPtr e = orExpr();
        if (peek().kind != Tok::End) fail(u"意外的%1"_s.arg(describe(peek())), peek().pos);
        return e;
    }

private:
    const std::vector<Token>& m_toks;
    std::vector<int> m_paramOf; // parameter index of each number token
    // Index of the current token; peek and next never move it past the last token.
    size_t m_i = 0;
    // Live Nesting guards; it rises for each "(", "[", argument, "!" and unary sign being parsed.
    int m_depth = 0;
    std::vector<Type> m_items;    // $item types of the enclosing lambdas
    std::vector<Type> m_brackets; // object types of the enclosing [ ... ]

    // Throws, so callers need no value after a failed check; the position goes into both the
    // message and the HostError.
    [[noreturn]] static void fail(const QString& what, int pos) {
        throw HostError(u"查询语句在位置%1有错：%2"_s.arg(pos).arg(what), 0, pos);
    }

    // One level of nesting for as long as it lives.
    class Nesting {
    public:
        // The count goes up before the check, and the destructor lowers it when the guard leaves
        // scope, also when a deeper level throws.
        Nesting(Parser& p, int pos) : m_p(p) {
            if (++m_p.m_depth > kMaxDepth)
                fail(u"查询语句在这里嵌套超过%1层"_s.arg(kMaxDepth), pos);
        }
        ~Nesting() { --m_p.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_p;
    };

    // Names the offending token in error messages; every kind without a case of its own shares one
    // generic name.
    static QString describe(const Token& t) {
        switch (t.kind) {
        case Tok::End: return u"查询语句结尾"_s;
        case Tok::Number: return u"数字"_s;
        case Tok::String: return u"文本'%1'"_s.arg(t.text);
        case Tok::Ident: return u"\"%1\""_s.arg(t.text);
        case Tok::At: return u"\"@%1\""_s.arg(t.text);
        case Tok::Dollar: return u"\"$%1\""_s.arg(t.text);
        default: return u"符号"_s;
        }
    }

    // Looking past the end returns the last token, which the grammar treats as End. The size()-1
    // needs a non-empty list, which parseQuery ensures.
    const Token& peek(int ahead = 0) const { return m_toks[std::min(m_i + size_t(ahead), m_toks.size() - 1)]; }
    // Returns the current token and advances, except at the last token, so repeated calls at the
    // end keep returning it.
    const Token& next() { return m_toks[m_i < m_toks.size() - 1 ? m_i++ : m_i]; }
    // Keywords are plain identifiers matched without regard to case, so "OR" and "Or" both join.
    bool isKeyword(const Token& t, const char16_t* kw) const {
        return t.kind == Tok::Ident && t.text.compare(QStringView(kw), Qt::CaseInsensitive) == 0;
    }
    void expect(Tok k, const char16_t* what) {
        if (peek().kind != k) fail(u"这里应为%1，却是%2"_s.arg(QString::fromUtf16(what), describe(peek())), peek().pos);
        next();
    }

    // Every parenthesis, bracket and argument re-enters here, so this guard bounds their nesting:
    // "((x))" is three levels.
    ExprPtr orExpr() {
        const Nesting level(*this, peek().pos);
        ExprPtr e = andExpr();
        // Left-associative: "a or b or c" becomes Or(Or(a, b), c).
        while (isKeyword(peek(), u"or")) {
            const int pos = next().pos;
            e = makeOr(std::move(e), andExpr(), pos);
        }
        return e;
    }

    // Binds tighter than or: "a or b and c" becomes Or(a, And(b, c)).
    ExprPtr andExpr() {
        ExprPtr e = notExpr();
        while (isKeyword(peek(), u"and")) {
            const int pos = next().pos;
            e = makeAnd(std::move(e), notExpr(), pos);
        }
        return e;
    }

    // "!a = b" negates the comparison, as the system's queries mean it.
    ExprPtr notExpr() {
        // Sitting above comparison, "!a = b" becomes Not(a = b). "!!a" recurses once per sign,
        // each under its own guard.
        if (peek().kind == Tok::Bang || isKeyword(peek(), u"not")) {
            const Nesting level(*this, peek().pos);
            const int pos = next().pos;
            return makeNot(notExpr(), pos);
        }
        return comparison();
    }

    // At most one comparison per level; a second operator is left for parseAll to reject.
    ExprPtr comparison() {
        ExprPtr a = additive();
        Cmp op;
        switch (peek().kind) {
        case Tok::Eq: op = Cmp::Eq; break;
        case Tok::Ne: op = Cmp::Ne; break;
        case Tok::Lt: op = Cmp::Lt; break;
        case Tok::Gt: op = Cmp::Gt; break;
        case Tok::Le: op = Cmp::Le; break;
        case Tok::Ge: op = Cmp::Ge; break;
        default: return a;
        }
        const int pos = next().pos;
        return makeCompare(op, std::move(a), additive(), pos);
    }

    // Left-associative: "10 - 3 - 2" becomes (10 - 3) - 2 = 5.
    ExprPtr additive() {
        ExprPtr e = multiplicative();
        while (peek().kind == Tok::Plus || peek().kind == Tok::Minus) {
            const Token& t = next();
            e = makeArith(t.kind == Tok::Plus ? '+' : '-', std::move(e), multiplicative(), t.pos);
        }
        return e;
    }

    // Binds tighter than + and -: "2 + 3 * 4" becomes 2 + (3 * 4).
    ExprPtr multiplicative() {
        ExprPtr e = unary();
        while (peek().kind == Tok::Star || peek().kind == Tok::Slash) {
            const Token& t = next();
            e = makeArith(t.kind == Tok::Star ? '*' : '/', std::move(e), unary(), t.pos);
        }
        return e;
    }

    // A plus sign makes no node; each minus wraps a Neg around the operand, so "-3" stays a
    // parameter under a negation rather than a negative number.
    ExprPtr unary() {
        if (peek().kind == Tok::Minus || peek().kind == Tok::Plus) {
            const Nesting level(*this, peek().pos);
            const bool minus = peek().kind == Tok::Minus;
            const int pos = next().pos;
            ExprPtr e = unary();
            return minus ? makeNeg(std::move(e), pos) : std::move(e);
        }
        return postfix(primary());
    }

    // Loops so chains such as ".a.b[...].c" apply left to right to the result so far.
    ExprPtr postfix(ExprPtr e) {
        while (true) {
            if (peek().kind == Tok::Dot) {
                next();
                e = member(std::move(e));
            } else if (peek().kind == Tok::LBrack) {
                const int pos = next().pos;
                if (e->type.kind != VK::Obj && e->type.kind != VK::Color && e->type.kind != VK::Any)
                    fail(u"[ ]需要一个对象"_s, pos);
                // Lets a leading "." inside the predicate read this object; nested brackets use
                // the innermost.
                m_brackets.push_back(e->type);
                ExprPtr pred = orExpr();
                m_brackets.pop_back();
                expect(Tok::RBrack, u"\"]\"");
                e = makeBracket(std::move(e), std::move(pred), pos);
            } else {
                return e;
            }
        }
    }

    // The name after a point, with its arguments when it is a method call.
    ExprPtr member(ExprPtr recv) {
        // A reference into the token vector, so it stays valid after next().
        const Token& t = peek();
        if (t.kind != Tok::Ident) fail(u"“.”后面应为成员名称，却是%1"_s.arg(describe(t)), t.pos);
        next();
        const QString name = t.text.toLower();
        const int pos = t.pos;
        const Type rt = recv->type;
        const bool hasArgs = peek().kind == Tok::LParen;
        // Members of the receiver's class come first.
        if (!hasArgs && (rt.kind == VK::Obj || rt.kind == VK::Color)) {
            const int cls = rt.kind == VK::Color ? int(ClsColor) : rt.cls;
            if (const Member* m = findMember(cls, name)) return makeMember(std::move(recv), m, pos);
        }
        if (isBuiltinName(name)) {
            std::vector<ExprPtr> args;
            if (hasArgs) args = arguments(name, rt);
            return makeBuiltin(std::move(recv), name, std::move(args), pos);
        }
        if (hasArgs) fail(u"未知方法“%1”"_s.arg(t.text), pos);
        // When the receiver's type is known only at run time, the lookup is deferred to evaluation
        // instead of failing here.
        if (rt.kind == VK::Any) return makeDynamicMember(std::move(recv), name, pos);
        const QString owner = rt.kind == VK::Obj ? QString::fromLatin1(className(rt.cls))
                              : rt.kind == VK::Color ? u"Color"_s
                                                     : u"这个值"_s;
        fail(u"%1没有成员“%2”"_s.arg(owner, t.text), pos);
    }

    // Comma-separated or-expressions; "()" gives none, and "f(a,)" fails on the ")" where an
    // expression was due.
    std::vector<ExprPtr> arguments(const QString& name, const Type& recvType) {
        expect(Tok::LParen, u"\"(\"");
        std::vector<ExprPtr> args;
        const bool lambda = name == u"filter"_s || name == u"foreach"_s;
        // The item type covers all arguments of filter and foreach; it is known only for a
        // collection with a class, otherwise it is the default Type.
        if (lambda) m_items.push_back(recvType.kind == VK::Coll && recvType.cls ? elementType(recvType) : Type{});
        if (peek().kind != Tok::RParen) {
            while (true) {
                args.push_back(orExpr());
                if (peek().kind != Tok::Comma) break;
                next();
            }
        }
        if (lambda) m_items.pop_back();
        expect(Tok::RParen, u"\")\"");
        return args;
    }

    static Type elementType(const Type& coll) {
        if (coll.cls == ClsColor) return Type{VK::Color, ClsColor};
        return Type{VK::Obj, coll.cls};
    }

    ExprPtr primary() {
        // Taken before next() so m_paramOf is indexed by the number token's own place.
        const size_t at = m_i;
        const Token& t = next();
        switch (t.kind) {
        // Only the parameter's index enters the program; the value comes from each text at bind
        // time.
        case Tok::Number: return makeParam(m_paramOf[at], t.pos);
        case Tok::String: return makeLiteral(Value::string(t.text), t.pos);
        // Converted to millimetres here and stored as a literal, unlike a plain number.
        case Tok::Dim: return makeLiteral(Value::dim(t.number * MillimetresPerUnit(t.unit)), t.pos);
        case Tok::LParen: {
            // Re-entering orExpr counts the parenthesis as a nesting level.
            ExprPtr e = orExpr();
            expect(Tok::RParen, u"\")\"");
            return e;
        }
        case Tok::At: {
            const Member* m = findAtProperty(t.text.toLower());
            if (!m) fail(u"未知属性“@%1”"_s.arg(t.text), t.pos);
            return makeAtProperty(m, t.pos);
        }
        case Tok::Dollar: {
            const QString name = t.text.toLower();
            if (name == u"item"_s) {
                if (m_items.empty()) fail(u"$item只能用在filter和foreach中"_s, t.pos);
                // The innermost enclosing filter or foreach decides the type of $item.
                return makeItem(m_items.back(), t.pos);
            }
            if (name == u"lasteval"_s) {
                if (m_items.empty()) fail(u"$lasteval只能用在foreach中"_s, t.pos);
                return makeLastEval(t.pos);
            }
            fail(u"未知变量“$%1”"_s.arg(t.text), t.pos);
        }
        case Tok::Dot: {
            // ".member" inside [ ... ] reads the bracketed object.
            if (m_brackets.empty()) fail(u"“.”前面没有对象"_s, t.pos);
            // With no receiver before it, the "." gets the innermost bracketed object as its
            // receiver.
            return member(makeBracketSelf(m_brackets.back(), t.pos));
        }
        case Tok::Ident: {
            if (isKeyword(t, u"true")) return makeLiteral(Value::boolean(true), t.pos);
            if (isKeyword(t, u"false")) return makeLiteral(Value::boolean(false), t.pos);
            if (isKeyword(t, u"null")) return makeLiteral(Value::null(), t.pos);
            // Only "array()" with empty parentheses is a literal; "array" alone falls through to
            // the unknown-name error.
            if (isKeyword(t, u"array") && peek().kind == Tok::LParen) {
                next();
                expect(Tok::RParen, u"\")\"");
                return makeLiteral(Value::collection({}), t.pos);
            }
            fail(u"未知名称“%1”"_s.arg(t.text), t.pos);
        }
        default: fail(u"意外的%1"_s.arg(describe(t)), t.pos);
        }
    }
};

} // namespace

std::shared_ptr<const QueryProgram> parseQuery(const std::vector<Token>& tokens) {
    auto p = std::make_shared<QueryProgram>();
    p->tokenPositions.reserve(tokens.size());
    // Positions are recorded for every token, the end marker included, even when the text is
    // empty.
    for (const Token& t : tokens) p->tokenPositions.push_back(t.pos);
    // An empty list or one starting with End leaves root null, and the Parser is never built over
    // an empty list.
    if (!tokens.empty() && tokens.front().kind != Tok::End) p->root = Parser(tokens).parseAll();
    // Plan and looks are derived from the root even when it is null.
    p->plan = std::make_unique<const BoxPlan>(planOf(p->root.get()));
    p->looks = LookPlan::of(p->root.get());
    return p;
}

} // namespace qv::draw::internal
