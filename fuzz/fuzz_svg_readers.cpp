// The SVG import's two XML readers on any bytes: whatever the import's own reader takes,
// Qt's reader must take as well and make the same tree of (names, attributes, text pieces,
// ids, style sheets); where it gives up, Qt's reader decides. An error of the own reader
// must be Qt's reader's error too, in the same words.
#include "FuzzSupport.h"
#include "automation/draw/HostError.h"
#include "automation/draw/formats/svg/SvgDom.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>

using namespace qv::draw;
using namespace qv::draw::svg;

namespace {

[[noreturn]] void differ(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "the SVG readers differ: %s %s\n", what, qPrintable(detail));
    std::abort();
}

bool sameView(QStringView a, QStringView b) { return a == b && a.isNull() == b.isNull(); }

// Both trees walked together; each node's place in document order is noted for the ids.
void compare(const Node& a, const Node& b, std::unordered_map<const Node*, int>& orderA,
             std::unordered_map<const Node*, int>& orderB) {
    const int at = int(orderA.size());
    orderA[&a] = at;
    orderB[&b] = at;
    if (a.name != b.name) differ("element name", a.name.toString() + QStringLiteral(" / ") + b.name.toString());
    if (a.text != b.text) differ("text piece", a.text.toString() + QStringLiteral(" / ") + b.text.toString());
    if (a.index != b.index) differ("index among siblings");
    if (a.attrs.size() != b.attrs.size()) differ("number of attributes of", a.name.toString());
    for (size_t i = 0; i < a.attrs.size(); ++i)
        if (a.attrs[i].first != b.attrs[i].first || !sameView(a.attrs[i].second, b.attrs[i].second))
            differ("attribute", a.attrs[i].first.toString() + u'=' + a.attrs[i].second.toString() + QStringLiteral(" / ") +
                                    b.attrs[i].first.toString() + u'=' + b.attrs[i].second.toString());
    if (a.declared.size() != b.declared.size()) differ("declarations of", a.name.toString());
    if (a.children.size() != b.children.size()) differ("number of children of", a.name.toString());
    for (size_t i = 0; i < a.children.size(); ++i) {
        if (a.children[i]->parent != &a || b.children[i]->parent != &b) differ("parent link");
        compare(*a.children[i], *b.children[i], orderA, orderB);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::application();
    const QByteArray bytes = qv::fuzz::bytes(data, size);
    std::optional<Dom> own;
    std::optional<QString> ownError;
    try {
        own = ReadPlainXml(bytes);
    } catch (const HostError& e) {
        ownError = e.message();
    }
    if (!own && !ownError) return 0; // left to Qt's reader
    std::optional<Dom> qt;
    std::optional<QString> qtError;
    try {
        qt = ReadAnyXml(bytes);
    } catch (const HostError& e) {
        qtError = e.message();
    }
    if (ownError) {
        if (!qtError) differ("only the own reader refuses the file:", *ownError);
        if (*qtError != *ownError) differ("errors:", *ownError + QStringLiteral(" / ") + *qtError);
        return 0;
    }
    if (qtError) differ("only Qt's reader refuses the file:", *qtError);
    if (!own->root || !qt->root) differ("a tree without a root");
    std::unordered_map<const Node*, int> orderA, orderB;
    compare(*own->root, *qt->root, orderA, orderB);
    if (own->elements != qt->elements) differ("element count");
    if (own->styleSheets != qt->styleSheets) differ("style sheets", own->styleSheets + QStringLiteral(" / ") + qt->styleSheets);
    if (own->ids.size() != qt->ids.size()) differ("number of ids");
    for (auto it = own->ids.cbegin(); it != own->ids.cend(); ++it) {
        const auto other = qt->ids.constFind(it.key());
        if (other == qt->ids.cend()) differ("id only the own reader has:", it.key().toString());
        if (orderA.at(it.value()) != orderB.at(other.value())) differ("id on another element:", it.key().toString());
    }
    return 0;
}
