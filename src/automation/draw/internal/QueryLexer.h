#pragma once
// Tokens of the query language.
#include <QString>
#include <vector>

namespace qv::draw::internal {

enum class Tok {
    End,
    Number,
    String,
    Ident,  // names and keywords
    At,     // @name
    Dollar, // $name
    Dim,    // {0 mm}
    LParen,
    RParen,
    LBrack,
    RBrack,
    Dot,
    Comma,
    Plus,
    Minus,
    Star,
    Slash,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Bang,
};

struct Token {
    Tok kind = Tok::End;
    int pos = 0;    // 0-based character position in the query text
    QString text;   // identifier (as written), string contents
    double number = 0;
    int unit = 3;   // Dim: unit code
};

// HostError with the position for a character or literal it cannot read.
std::vector<Token> lexQuery(const QString& text);

} // namespace qv::draw::internal
