#pragma once

#include <QString>

#include <optional>
#include <vector>

// The query language of the search over the whole text of the cases ("Buscar en todo el
// texto"), read into a tree. Reading is pure and never throws: a query that cannot be read says
// why in Spanish and filters nothing.
//
//   dignidad tortura        both words, each in any column of the case
//   "vida digna"            these words in this order, next to each other, within one column
//   dign*                   any word that starts with "dign"
//   tortura OR desaparición either (OR in capitals binds tighter than the space: "a b OR c" is
//                           a, and b or c)
//   -indígena  -"vida digna"  the case does not contain it; a query of exclusions only keeps
//                           every case that contains none of them
//   (a OR b) -(c d)         parentheses group
//
// Words are runs of letters and digits: anything else inside a word separates it into words
// that are then searched one after the other ("5.2" finds "art. 5.2" but not "5 y 2"), and a
// word without any letter or digit ("-", ",") is left out.
namespace textquery {

// A word, a prefix or a phrase as typed, without its quotes, minus sign or asterisk.
struct Term {
    QString text;
    bool phrase = false; // written between double quotes
    bool prefix = false; // followed by *: its last word may go on

    bool operator==(const Term &other) const
    {
        return text == other.text && phrase == other.phrase && prefix == other.prefix;
    }
};

struct Node {
    enum class Kind {
        Term, // the cases that contain the term
        All, // the cases that every child keeps (words separated by spaces)
        Any, // the cases that any child keeps (OR)
        Not, // the cases that the one child does not keep (-)
    };
    Kind kind = Kind::Term;
    Term term; // of a Term
    std::vector<Node> children; // of All, Any and Not
};

struct Query {
    // Nothing for a query without any word (empty, or punctuation only): it filters nothing.
    std::optional<Node> root;
    // Why the query cannot be read ("faltan las comillas de cierre"); empty when it can.
    QString error;

    bool valid() const { return error.isEmpty(); }
    // Whether the query restricts the cases: readable and with at least one word.
    bool filters() const { return valid() && root.has_value(); }
    // The terms that a case shows when it matches, in the order typed: every term that is not
    // under an exclusion (the words that highlights and the concordance look for).
    std::vector<Term> shownTerms() const;
};

// The longest nesting of parentheses and the most terms that a query may hold: far beyond
// what anyone types, and they keep a pasted text from costing more than a moment.
inline constexpr int kMaximumDepth = 32;
inline constexpr int kMaximumTerms = 100;

Query parse(const QString &text);

// Whether c is a character of a word: a letter, a digit or a private-use character, the
// characters that the index keeps (everything else separates words).
bool isWordCharacter(char32_t c);
// Whether text holds at least one word.
bool hasWord(const QString &text);

// The term as the index's own query syntax writes it: a quoted string (its inner quotes
// doubled), so that nothing typed is read as that syntax, followed by " *" for a prefix.
QString indexExpression(const Term &term);

} // namespace textquery
