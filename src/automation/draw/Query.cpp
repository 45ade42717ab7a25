#include "automation/draw/Query.h"

#include "automation/draw/internal/Core.h"
#include "automation/draw/internal/QueryLexer.h"
#include "automation/draw/internal/QueryNodes.h"

#include <QHash>
#include <list>
#include <mutex>

namespace qv::draw {

using namespace internal;

namespace {

// The form of a text: its tokens with every number left out, names in lower case (they
// are compared without regard to case). Texts of one form share one program.
QString formKey(const std::vector<Token>& tokens) {
    QString key;
    key.reserve(tokens.size() * 4);
    for (const Token& t : tokens) {
        key += QChar(u'a' + int(t.kind));
        switch (t.kind) {
        case Tok::Ident:
        case Tok::At:
        case Tok::Dollar:
            key += t.text.toLower();
            key += QChar(0);
            break;
        case Tok::String:
            key += QString::number(t.text.size());
            key += QChar(u':');
            key += t.text;
            break;
        case Tok::Dim:
            key += QString::number(t.number, 'g', 17);
            key += QChar(u'/');
            key += QString::number(t.unit);
            key += QChar(0);
            break;
        default: break;
        }
    }
    return key;
}

// The last kSize entries by key, oldest dropped first.
template <class V> class Recent {
public:
    const V* find(const QString& key) const {
        const auto it = m_map.constFind(key);
        return it == m_map.constEnd() ? nullptr : &it.value();
    }
    void insert(const QString& key, V value) {
        if (m_map.contains(key)) return;
        if (m_order.size() >= kSize) {
            m_map.remove(m_order.front());
            m_order.pop_front();
        }
        m_order.push_back(key);
        m_map.insert(key, std::move(value));
    }

private:
    static constexpr size_t kSize = 256;
    QHash<QString, V> m_map;
    std::list<QString> m_order;
};

// Engines call FindShapes in loops with texts that differ only in their numbers: the
// exact texts seen last answer at once, and a new text of a known form only binds its
// numbers to the form's program. Safe to use from several threads.
class CompileCache {
public:
    std::shared_ptr<const CompiledQuery> get(const QString& text) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (const auto* q = m_texts.find(text)) return *q;
        }
        const std::vector<Token> tokens = lexQuery(text);
        const QString key = formKey(tokens);
        std::shared_ptr<const QueryProgram> program;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (const auto* p = m_forms.find(key)) program = *p;
        }
        if (!program) program = parseQuery(tokens);
        auto q = bindQuery(text, program, tokens);
        std::lock_guard<std::mutex> guard(m_lock);
        m_forms.insert(key, std::move(program));
        m_texts.insert(text, q);
        return q;
    }

private:
    std::mutex m_lock;
    Recent<std::shared_ptr<const CompiledQuery>> m_texts;
    Recent<std::shared_ptr<const QueryProgram>> m_forms;
};

CompileCache& cache() {
    static CompileCache c;
    return c;
}

} // namespace

Query Query::Compile(const QString& text) {
    Query q;
    if (text.trimmed().isEmpty()) return q;
    q.m_compiled = cache().get(text);
    return q;
}

QString Query::text() const { return m_compiled ? m_compiled->text : QString(); }

bool Query::Matches(const Shape& shape) const {
    const ShapeNode& n = shape.live();
    return !m_compiled || queryMatches(*m_compiled, n);
}

QString Query::Evaluate(const Shape& shape) const {
    const ShapeNode& n = shape.live();
    if (!m_compiled) return {};
    return textOf(evaluateQuery(*m_compiled, n), evalContext(*m_compiled, n));
}

bool Query::AtLeast(double a, double b) { return cmpNumbers(Cmp::Ge, a, b); }

bool Query::AtMost(double a, double b) { return cmpNumbers(Cmp::Le, a, b); }

} // namespace qv::draw
