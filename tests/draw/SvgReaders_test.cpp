// The import reads most drawings with its own XML reader and leaves every other file to
// Qt's: both must make the same tree (names, attributes in order, text pieces, ids, style
// sheets) of every file the own reader takes, and the own reader must leave to Qt's every
// file it does not read exactly as Qt's would, malformed ones above all (Qt's then reports
// them as before).
#include "SvgRenderFixtures.h"

#include "automation/draw/HostError.h"
#include "automation/draw/formats/svg/SvgDom.h"

#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

using namespace qv::draw;
using namespace Qt::StringLiterals;

namespace {

// The whole tree as text: names, attributes in order, text pieces, the places nodes
// know of themselves, the ids, the style sheets and the count of elements.
inline QString describeDom(const qv::draw::svg::Dom& dom) {
    using qv::draw::svg::Node;
    using namespace Qt::StringLiterals;
    // The text built here is compared whole between readers, so any difference in structure, ids,
    // style sheets or count shows in the diff.
    QString out;
    // The path of indexes from the root, like `/0/2/1`, names a node by its place rather than by
    // its address, so two trees can be compared.
    auto path = [](const Node* n) {
        QString p;
        for (; n; n = n->parent) p.prepend(u'/' + QString::number(n->index));
        return p;
    };
    // The lambda passes itself as `self` so that it can recurse. Indentation by depth shows the
    // nesting in the text.
    auto walk = [&](auto&& self, const Node* n, int depth) -> void {
        out += QString(depth, u' ');
        // Text nodes are printed with their content and have no children or attributes to walk.
        if (n->isText()) {
            out += u"text["_s + n->text.toString() + u"]\n"_s;
            return;
        }
        out += u'<' + n->name.toString();
        // Attributes are printed in stored order, so a reader that reorders them is caught.
        for (const auto& [name, value] : n->attrs) out += u' ' + name.toString() + u"=["_s + value.toString() + u']';
        out += u">\n"_s;
        for (size_t i = 0; i < n->children.size(); ++i) {
            const Node* c = n->children[i];
            // Each child must point back to this parent and hold its own position in the list. If
            // not, a marker is written into the text, and the comparison then fails.
            if (c->parent != n || c->index != int(i)) out += u"!misplaced\n"_s;
            self(self, c, depth + 1);
        }
    };
    // A tree without a root prints only ids, style sheets and the element count.
    if (dom.root) walk(walk, dom.root, 0);
    QStringList ids;
    // Each id is printed with the path of the node it maps to, which shows which of two elements
    // with one id was kept.
    for (auto it = dom.ids.constBegin(); it != dom.ids.constEnd(); ++it) ids << it.key().toString() + u"->"_s + path(it.value());
    // Ids are sorted so that the hash's iteration order does not change the text.
    ids.sort();
    out += u"ids: "_s + ids.join(u", "_s) + u"\nstyle: ["_s + dom.styleSheets + u"]\nelements: "_s +
           QString::number(dom.elements) + u'\n';
    return out;
}

// A `HostError` becomes its message as text, so a file Qt's reader rejects compares equal only
// when the other reader gives the same error.
QString viaQt(const QByteArray& data) {
    try {
        return describeDom(svg::ReadAnyXml(data));
    } catch (const HostError& e) {
        return u"error: "_s + e.message();
    }
}

// The same as `viaQt`, but it goes through `ParseDom`, which the import uses.
QString viaParseDom(const QByteArray& data) {
    try {
        return describeDom(svg::ParseDom(data));
    } catch (const HostError& e) {
        return u"error: "_s + e.message();
    }
}

// Both readers on one file; whether the own reader took it.
bool expectOneTree(const QByteArray& data, const QString& what) {
    // An empty result means the own reader declined the file.
    const auto plain = svg::ReadPlainXml(data);
    const QString qt = viaQt(data);
    if (plain) {
        // The own reader's tree is checked only when it took the file, since a declined file has
        // no tree to compare.
        EXPECT_EQ(describeDom(*plain), qt) << qPrintable(what);
    }
    // Whichever reader `ParseDom` picks, its tree or error must match Qt's.
    EXPECT_EQ(viaParseDom(data), qt) << qPrintable(what);
    // The result tells the caller whether the own reader took the file, so tests can require it or
    // its absence.
    return plain.has_value();
}

// Declares both the SVG and xlink namespaces, so the cases can use `xlink:` prefixes.
const QByteArray svgOpen = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>";

QByteArray inSvg(const QByteArray& body) { return svgOpen + body + "</svg>"; }

} // namespace

// Each of these files must be taken by the own reader and match Qt's tree.
TEST(SvgReaders, DrawingsAsEditorsWriteThemAreReadByTheOwnReaderIntoTheSameTree) {
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"references in values and text",
         inSvg("<text x='1&amp;2' y=\"&#x31;&#50;\" id='&lt;t&gt;'>a &lt;b&gt; &quot;&apos; &#x4E2D;&#x1F600;&#13; c</text>")},
        {"white space in values: tabs and line ends become spaces, references do not",
         inSvg("<rect class='a\tb\nc\r\nd\re' style='fill:\n red' title='&#9;&#10;&#13;'/>")},
        {"line ends in text", inSvg("<text>a\r\nb\rc\n  d\r\r\n</text>")},
        {"CDATA, comments and instructions inside texts and style sheets",
         inSvg("<style type='text/css'><![CDATA[rect{fill:red}\r\n]]>g{fill:blue}</style>"
               "<text>a<!-- c -->b<![CDATA[<c>&amp;]]><?pi x?>d<tspan>e</tspan>f</text>"
               "<style type='text/other'>x{}</style><style>y{}</style>")},
        {"a declaration, comments and instructions around the drawing",
         "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n<!-- made by hand -->\n"
         "<?editor data?>\r\n" + inSvg("<?pi?><!----><rect/>") + "\n<!-- after -->\n<?after?>\n"},
        {"a byte order mark", "\xEF\xBB\xBF" + inSvg("<rect/>")},
        {"a document type naming SVG 1.1's",
         "<?xml version='1.0' standalone='no'?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n"
         "  \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n" + inSvg("<rect/>")},
        {"a document type by its system id, in single quotes", "<!DOCTYPE svg SYSTEM 'svg.dtd' >" + inSvg("<rect/>")},
        {"a document type of a name only", "<!-- c --><!DOCTYPE svg>" + inSvg("<rect/>")},
        {"a public id of every character ids may hold",
         "<!DOCTYPE svg PUBLIC \"aZ09 -'()+,./:=?;!*#@$_%\" \"\">" + inSvg("")},
        {"namespaces: prefixed SVG, other namespaces' elements and attributes, xlink under another prefix",
         "<s:svg xmlns:s='http://www.w3.org/2000/svg' xmlns:l='http://www.w3.org/1999/xlink' xmlns:i='urn:editor'>"
         "<s:rect i:label='x' l:href='#a' s:fill='red' width='1'/><i:view><s:rect id='inside'/></i:view>"
         "<s:g xmlns='urn:other'><rect id='other'/></s:g><s:text>a<i:b>hidden</i:b>c</s:text></s:svg>"},
        {"the default namespace declared on an inner element and undeclared",
         "<svg xmlns='http://www.w3.org/2000/svg'><g xmlns='urn:x'><rect/><g xmlns=''><rect id='none'/></g></g>"
         "<g xmlns=''><circle r='1'/></g></svg>"},
        {"href beside xlink:href, and xlink:href alone",
         inSvg("<use href='#a' xlink:href='#b'/><use xlink:href='#c'/><use xlink:title='t'/>")},
        {"xml:space, xml:lang and xml:base", inSvg("<text xml:space='preserve' xml:lang='zh'>  a  </text><g xml:base='x'/>")},
        {"no namespace at all", "<svg width='10'><rect/><text>t</text></svg>"},
        {"letters of other scripts in texts and values",
         inSvg("<text font-family='\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91'>\xE4\xB8\xAD\xE6\x96\x87 "
               "\xF0\x9F\x98\x80 \xC3\xA9</text><rect id='\xE7\x9F\xA9'/>")},
        {"ids given twice: the first wins", inSvg("<rect id='a' width='1'/><rect id='a' width='2'/><g id=''/>")},
        {"an empty drawing", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
        {"quotes of both kinds, > and ]]> in values", inSvg("<rect a=\"it's\" b='say \"hi\"' c='a>b' d=']]>'/>")},
        {"white space around = and before the end of tags", inSvg("<rect width = '1'\n\theight\t=\r\n'2' /><g ></g >")},
        {"empty values and an element of no attributes", inSvg("<rect width='' id=''/><g></g>")},
        {"text outside texts and style sheets is not kept", inSvg("<g> a <rect/> b </g>  <text> c </text>")},
    };
    // The case name goes to `expectOneTree` for its tree comparison, and also follows the failure
    // of the returned flag.
    for (const auto& c : cases) EXPECT_TRUE(expectOneTree(c.data, QString::fromUtf8(c.what))) << c.what;
}

// Each of these files must be declined by the own reader. They must still come through `ParseDom`
// just as Qt's reader gives them, errors included.
TEST(SvgReaders, FilesTheOwnReaderDoesNotReadExactlyGoToQtsReader) {
    // 300 nested groups are too deep for the own reader.
    QByteArray deep;
    for (int i = 0; i < 300; ++i) deep += "<g>";
    for (int i = 0; i < 300; ++i) deep += "</g>";
    // One element with 300 attributes.
    QByteArray many = "<rect";
    for (int i = 0; i < 300; ++i) many += " a" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
    many += "/>";
    // Two prefix bindings on each of 150 nested groups, 300 declarations in all.
    QByteArray bindings;
    for (int i = 0; i < 150; ++i)
        bindings += "<g xmlns:p" + QByteArray::number(i) + "='urn:p' xmlns:q" + QByteArray::number(i) + "='urn:q'>";
    for (int i = 0; i < 150; ++i) bindings += "</g>";
    // FF FE is the mark of little-endian UTF-16.
    QByteArray utf16 = "\xFF\xFE";
    const QString wide = QString::fromUtf8(inSvg("<rect/>"));
    // The `QString`'s code units are appended in the machine's byte order, two bytes for each
    // unit.
    utf16.append(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"a document type with entities",
         "<!DOCTYPE svg [<!ENTITY r \"<rect xlink:href='#a'/>\">]>" + inSvg("&r;")},
        {"a document type with an empty subset", "<!DOCTYPE svg []>" + inSvg("<rect/>")},
        {"a document type after the drawing", inSvg("<rect/>") + "<!DOCTYPE svg>"},
        {"a document type inside the drawing", inSvg("<!DOCTYPE svg><rect/>")},
        {"two document types", "<!DOCTYPE svg><!DOCTYPE svg>" + inSvg("<rect/>")},
        {"a document type without a name", "<!DOCTYPE >" + inSvg("")},
        {"a document type without space after PUBLIC", "<!DOCTYPE svg PUBLIC\"a\" \"b\">" + inSvg("")},
        {"a public id of a character ids may not hold", "<!DOCTYPE svg PUBLIC \"a{b\" \"c\">" + inSvg("")},
        {"a public id without its system id", "<!DOCTYPE svg PUBLIC \"a\">" + inSvg("")},
        {"a document type naming an unknown kind of id", "<!DOCTYPE svg OTHER \"a\">" + inSvg("")},
        {"an entity of an external document type", "<!DOCTYPE svg SYSTEM \"x.dtd\">" + inSvg("<text>&nbsp;</text>")},
        {"an unclosed element", inSvg("<g><rect>")},
        {"an unclosed document", svgOpen + "<g>"},
        {"a mismatched end tag", inSvg("<g></rect>")},
        {"an entity not declared", inSvg("<text>&nbsp;</text>")},
        {"a bare ampersand", inSvg("<text>a & b</text>")},
        {"a bare ampersand in a value", inSvg("<rect id='a&b'/>")},
        {"a reference to no character", inSvg("<text>&#0;</text>")},
        {"a reference to a surrogate", inSvg("<text>&#xD800;</text>")},
        {"a reference to U+FFFE", inSvg("<text>&#xFFFE;</text>")},
        {"a reference beyond Unicode", inSvg("<text>&#x110000;</text>")},
        {"a reference with no digits", inSvg("<text>&#x;</text>")},
        {"bad UTF-8", inSvg("<text>\xC3\x28</text>")},
        {"an overlong UTF-8 sequence", inSvg("<text>\xC0\xAF</text>")},
        {"a surrogate in UTF-8", inSvg("<text>\xED\xA0\x80</text>")},
        {"a truncated UTF-8 sequence at the end", inSvg("<text>a</text>") + "\xE4\xB8"},
        {"U+FFFF in UTF-8", inSvg("<text>\xEF\xBF\xBF</text>")},
        {"a control character", inSvg("<text>a\x01b</text>")},
        {"a NUL byte", inSvg("<rect/>") + QByteArray(1, '\0')},
        {"Latin-1 declared", "<?xml version='1.0' encoding='ISO-8859-1'?>" + inSvg("<text>caf\xE9</text>")},
        {"UTF-16 with its byte order mark", utf16},
        {"XML 1.1 declared", "<?xml version='1.1'?>" + inSvg("<rect/>")},
        {"a declaration not at the start", "\n<?xml version='1.0'?>" + inSvg("<rect/>")},
        {"a declaration in the wrong order", "<?xml encoding='UTF-8' version='1.0'?>" + inSvg("<rect/>")},
        {"a declaration naming its encoding without a value", "<?xml version=\"1.0\" encoding?>" + inSvg("<rect/>")},
        {"a declaration's standalone without quotes", "<?xml version='1.0' standalone=yes?>" + inSvg("<rect/>")},
        {"a declaration's encoding unclosed", "<?xml version='1.0' encoding='UTF-8?>" + inSvg("<rect/>")},
        {"an instruction named xml inside", inSvg("<?xml version='1.0'?>")},
        {"an attribute given twice", inSvg("<rect width='1' width='2'/>")},
        {"an attribute of one namespace given twice under two prefixes",
         inSvg("<rect xmlns:a='urn:u' xmlns:b='urn:u' a:x='1' b:x='2'/>")},
        {"a value without quotes", inSvg("<rect width=1/>")},
        {"a name without a value", inSvg("<rect width/>")},
        {"attributes not apart", inSvg("<rect x='1'y='2'/>")},
        {"less-than in a value", inSvg("<rect id='a<b'/>")},
        {"]]> in text", inSvg("<text>a]]>b</text>")},
        {"a double hyphen in a comment", inSvg("<!-- a -- b -->")},
        {"a comment ending in a hyphen", inSvg("<!-- a --->")},
        {"an unclosed comment", inSvg("<!-- a")},
        {"an unclosed CDATA section", inSvg("<text><![CDATA[a</text>")},
        {"CDATA outside the drawing", "<![CDATA[x]]>" + inSvg("")},
        {"an unbound element prefix", inSvg("<a:rect/>")},
        {"an unbound attribute prefix", inSvg("<rect a:b='1'/>")},
        {"a prefix undeclared", inSvg("<g xmlns:a=''/>")},
        {"the xmlns prefix on an element", inSvg("<xmlns:g/>")},
        {"a name with two colons", inSvg("<a:b:c xmlns:a='urn:x'/>")},
        {"a name starting with a digit", inSvg("<1rect/>")},
        {"space after <", inSvg("< rect/>")},
        {"space in />", inSvg("<rect/ >")},
        {"an end tag with attributes", inSvg("<g></g id='x'>")},
        {"text before the drawing", "x" + inSvg("")},
        {"text after the drawing", inSvg("") + "x"},
        {"a second root", inSvg("") + inSvg("")},
        {"no drawing", "<html xmlns='http://www.w3.org/1999/xhtml'><svg/></html>"},
        {"a drawing in another namespace", "<svg xmlns='urn:not-svg'><rect/></svg>"},
        {"an empty file", ""},
        {"white space only", " \n "},
        {"a drawing nested too deeply", inSvg(deep)},
        {"an element name in other letters", inSvg("<\xE7\x9F\xA9\xE5\xBD\xA2/><rect/>")},
        {"an attribute name in other letters", inSvg("<rect \xE5\xAE\xBD='1'/>")},
        {"an unknown entity in a value", inSvg("<rect id='&unknown;'/>")},
        {"an element of 300 attributes", inSvg(many)},
        {"300 namespaces declared in 150 levels", inSvg(bindings)},
    };
    // Each case must return false, meaning the own reader left it to Qt's.
    for (const auto& c : cases) EXPECT_FALSE(expectOneTree(c.data, QString::fromUtf8(c.what))) << c.what;
}

// For these files either reader may take the file, but the trees must agree.
TEST(SvgReaders, NonCharactersAndOddButValidFilesGiveOneTreeWhicheverReaderTakesThem) {
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"U+FDD0 in text", inSvg("<text>\xEF\xB7\x90</text>")},
        {"C1 controls and DEL", inSvg("<text>\xC2\x85\x7F</text>")},
        {"a reference to U+FDD0", inSvg("<text>&#xFDD0;</text>")},
        {"a reference to a C1 control", inSvg("<text>&#x85;&#x7F;</text>")},
        {"a reference in upper case hex and with leading zeros", inSvg("<text>&#X41;&#x0041;&#0065;</text>")},
        {"a long reference", inSvg("<text>&#x00000000041;</text>")},
        {"names with dots, hyphens and digits", inSvg("<my-el.x1 a.b-c2='1'/><rect data-x='1'/>")},
        {"a prefix bound to the SVG namespace twice", "<svg xmlns='http://www.w3.org/2000/svg' "
                                                      "xmlns:s='http://www.w3.org/2000/svg'><s:rect s:x='1' x='2'/></svg>"},
        {"an instruction with a colon", inSvg("<?a:b c?>")},
        {"an instruction named XML in capitals", inSvg("<?XML x?>")},
        {"a standalone declaration alone", "<?xml version='1.0' standalone='yes'?>" + inSvg("")},
        {"an encoding named utf8", "<?xml version='1.0' encoding='utf8'?>" + inSvg("")},
        {"the xml prefix declared", inSvg("<g xmlns:xml='http://www.w3.org/XML/1998/namespace' xml:space='preserve'/>")},
        {"an element with the xml prefix", inSvg("<xml:g/>")},
        {"a tab before the declaration's end", "<?xml version='1.0'\t?>" + inSvg("")},
        // A namespace name is compared as written: one starting with U+FEFF is not SVG's.
        {"a default namespace of U+FEFF alone", "<svg xmlns='\xEF\xBB\xBF'/>"},
        {"the SVG namespace after U+FEFF on an inner element",
         inSvg("<g xmlns='\xEF\xBB\xBFhttp://www.w3.org/2000/svg'><rect id='a'/></g><rect id='b'/>")},
        {"the SVG namespace after a reference to U+FEFF under a prefix",
         inSvg("<s:g xmlns:s='&#xFEFF;http://www.w3.org/2000/svg'><s:rect id='a'/></s:g>")},
    };
    // The return value is ignored: only the tree comparisons inside `expectOneTree` are checked.
    for (const auto& c : cases) expectOneTree(c.data, QString::fromUtf8(c.what));
}

// Damaged copies of drawings, bytes changed, dropped, doubled and cut where markup is
// decided: whatever the own reader takes of them, Qt's reads into the same tree.
TEST(SvgReaders, DamagedDrawingsTheOwnReaderTakesAreReadAlikeByQts) {
    // `sizeof marks - 1` below leaves out the terminating NUL, so only these characters are
    // chosen.
    static const char marks[] = "<>&;\"'/!?[]-:= \r\n\tx#\x80\xC3\xEF\xBF";
    std::vector<QByteArray> drawings;
    // The render fixtures plus one hand-written drawing are the seeds that the damage is applied
    // to.
    for (const auto& f : test::renderFixtures()) drawings.push_back(test::fixtureSvg(f));
    drawings.push_back("<?xml version='1.0' encoding='UTF-8'?><!-- c --><!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG "
                       "1.1//EN\" 'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'><svg xmlns='http://www.w3.org/2000/svg' "
                       "xmlns:x='http://www.w3.org/1999/xlink'><style><![CDATA[.a{fill:red}]]></style><text "
                       "xml:space='preserve'>a &amp; b&#x4E2D;<tspan dx='1'>c</tspan></text><use x:href='#t'/></svg>");
    // A fixed seed makes every run damage the same bytes, so a failure can be reproduced.
    QRandomGenerator random(18);
    int taken = 0;
    for (int n = 0; n < 100000; ++n) {
        QByteArray d = drawings[random.bounded(int(drawings.size()))];
        // One to three edits for each copy. The loop stops early if the copy has been emptied,
        // because `bounded(0)` would have no range.
        for (int edits = 1 + int(random.bounded(3)); edits > 0 && !d.isEmpty(); --edits) {
            const int at = int(random.bounded(int(d.size())));
            switch (random.bounded(4)) {
            // Replaces one byte with a markup character.
            case 0: d[at] = marks[random.bounded(int(sizeof marks - 1))]; break;
            // Drops one to four bytes.
            case 1: d.remove(at, 1 + int(random.bounded(4))); break;
            // Inserts a copy of one to eight bytes taken from elsewhere in the same drawing.
            case 2: d.insert(at, d.mid(int(random.bounded(int(d.size()))), 1 + int(random.bounded(8)))); break;
            // Cuts the drawing off at this point.
            default: d.truncate(at); break;
            }
        }
        const auto plain = svg::ReadPlainXml(d);
        // Declined files are left out, since only what the own reader accepts must agree with
        // Qt's.
        if (!plain) continue;
        ++taken;
        // `ASSERT` stops at the first mismatch and prints the damaged bytes for reproducing.
        ASSERT_EQ(describeDom(*plain), viaQt(d)) << d.constData();
    }
    // This guards against a run in which the own reader declines everything, which would pass with
    // nothing checked.
    EXPECT_GT(taken, 0); // some damage leaves a well-formed drawing
    std::printf("%d damaged drawings taken by the own reader\n", taken);
}

TEST(SvgReaders, TheRenderFixturesAreReadIntoTheSameTree) {
    for (const auto& f : test::renderFixtures()) {
        const QByteArray data = test::fixtureSvg(f);
        const bool plain = expectOneTree(data, QString::fromUtf8(f.name));
        // A fixture that starts with `<!` may be declined, so only the others must be taken by the
        // own reader.
        if (!data.startsWith("<!")) {
            EXPECT_TRUE(plain) << f.name;
        }
    }
}

// Folders of drawings named by QV_SVG_CORPUS (separated by ':'), for example the W3C
// suite of librsvg2-tests (its reftests, errors and crash folders hold well-formed and
// broken files alike).
TEST(SvgReaders, EveryDrawingOfACorpusIsReadIntoTheSameTree) {
    const QString folders = qEnvironmentVariable("QV_SVG_CORPUS");
    // With no folders named, the test is skipped rather than passed.
    if (folders.isEmpty()) GTEST_SKIP() << "QV_SVG_CORPUS names no folders";
    int files = 0, plain = 0;
    for (const QString& folder : folders.split(u':', Qt::SkipEmptyParts)) {
        // Searches subfolders too, for files ending in `.svg`.
        QDirIterator it(folder, {u"*.svg"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            // Unreadable files are skipped and not counted.
            if (!f.open(QIODevice::ReadOnly)) continue;
            ++files;
            // `expectOneTree` checks each file. Only the count of files taken by the own reader is
            // kept here.
            if (expectOneTree(f.readAll(), path)) ++plain;
        }
    }
    // The counts are printed, not asserted, because the share the own reader takes depends on the
    // corpus.
    std::printf("%d drawings, %d read by the own reader\n", files, plain);
}
