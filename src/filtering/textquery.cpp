/*
 * Turns what the user types into a tree of terms, groups, alternatives and exclusions, and writes
 * a term in the syntax of the full-text index. The text is first cut into lexemes, which Reader
 * then assembles by recursive descent. Either stage throws Unreadable at the first mistake, and
 * parse turns that into the query's error message. The word rule in isWordCharacter decides both
 * which terms are dropped as mere punctuation and how many words count towards the limit.
 */
#include "filtering/textquery.h"

#include <QCoreApplication>

namespace textquery {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("textquery", text);
}

// What the reader stops at: the message says why.
struct Unreadable {
    QString why;
};

// The term is filled only for the type Term; excluded is set on a term or on an opening
// parenthesis, where it covers the whole group.
struct Lexeme {
    enum class Type { Term, Open, Close, Or };
    Type type = Type::Term;
    Term term;
    bool excluded = false; // preceded by -
};

bool isSpace(QChar c)
{
    return c.isSpace();
}

// Ends a word: a space, a parenthesis or the quote that starts a phrase.
bool endsWord(QChar c)
{
    // The minus sign is not here, so one inside a word belongs to it: "franco-peruano" is a single
    // term of two words.
    return isSpace(c) || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('"');
}

// The lexemes of text; terms without any word are left out here.
std::vector<Lexeme> lexemes(const QString &text)
{
    std::vector<Lexeme> out;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            Lexeme l;
            l.type = c == QLatin1Char('(') ? Lexeme::Type::Open : Lexeme::Type::Close;
            out.push_back(l);
            ++i;
            continue;
        }
        Lexeme l;
        if (c == QLatin1Char('-')) {
            l.excluded = true;
            if (++i == n || isSpace(text.at(i)))
                continue; // a minus sign alone excludes nothing
            // The minus is dropped and the parenthesis is left for the next turn of the loop,
            // which still has to close the group.
            if (text.at(i) == QLatin1Char(')'))
                continue;
            if (text.at(i) == QLatin1Char('(')) {
                l.type = Lexeme::Type::Open;
                out.push_back(l);
                ++i;
                continue;
            }
        }
        if (text.at(i) == QLatin1Char('"')) {
            const int close = text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                throw Unreadable { tr("faltan las comillas que cierran una frase") };
            l.term.text = text.mid(i + 1, close - i - 1);
            l.term.phrase = true;
            i = close + 1;
            // An asterisk right after the closing quote lets the last word of the phrase go on;
            // several count as one.
            while (i < n && text.at(i) == QLatin1Char('*')) {
                l.term.prefix = true;
                ++i;
            }
        } else {
            const int start = i;
            while (i < n && !endsWord(text.at(i)))
                ++i;
            QString word = text.mid(start, i - start);
            // Only capitals make the operator: "or", "-OR" and a quoted "OR" are searched as
            // words.
            if (!l.excluded && word == QLatin1String("OR")) {
                l.type = Lexeme::Type::Or;
                out.push_back(l);
                continue;
            }
            // Only asterisks at the end mark a prefix: "der*" gives the text "der" with prefix
            // set.
            while (word.endsWith(QLatin1Char('*'))) {
                word.chop(1);
                l.term.prefix = true;
            }
            l.term.text = word;
        }
        // Punctuation is dropped before Reader sees it, so "a OR ... b" reads as "a OR b". A lone
        // "*" is refused instead, since it would be a prefix of nothing.
        if (!hasWord(l.term.text)) {
            if (l.term.prefix)
                throw Unreadable { tr("un asterisco va al final de una palabra") };
            continue; // punctuation alone separates, and searches nothing
        }
        out.push_back(l);
    }
    return out;
}

// The words of text: its runs of word characters.
int wordCount(const QString &text)
{
    int words = 0;
    bool inWord = false;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        char32_t c = text.at(i).unicode();
        // Characters beyond the basic plane come as two units; either half alone has no letter
        // category, so the pair is joined before it is judged.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const bool word = isWordCharacter(c);
        // Counts a word where a run begins: in "5.2" the "5" and the "2" each start one, giving 2.
        words += word && !inWord;
        inWord = word;
    }
    return words;
}

// A sequence is made of alternatives, these of operands, and an operand may be a group that holds
// a sequence again. OR therefore binds tighter than mere succession: "a b OR c" keeps the cases
// with a and with b or c. The position at_ only moves forward.
class Reader {
public:
    explicit Reader(std::vector<Lexeme> lexemes)
        : lexemes_(std::move(lexemes))
    {
    }

    std::optional<Node> query()
    {
        std::optional<Node> root = sequence(0);
        // At the outermost level a sequence stops early only at a closing parenthesis that nothing
        // opened. A text without terms is no error and gives no tree.
        if (!atEnd())
            throw Unreadable { tr("sobra un paréntesis de cierre") };
        return root;
    }

private:
    bool atEnd() const { return at_ >= lexemes_.size(); }
    bool next(Lexeme::Type type) const { return !atEnd() && lexemes_[at_].type == type; }

    // Items one after the other (the case keeps them all), up to a closing parenthesis.
    std::optional<Node> sequence(int depth)
    {
        Node all;
        all.kind = Node::Kind::All;
        while (!atEnd() && !next(Lexeme::Type::Close)) {
            // Reached only when OR comes first in the text or in a group, because alternatives
            // consumes those that follow an operand.
            if (next(Lexeme::Type::Or))
                throw Unreadable { tr("OR no tiene nada a su izquierda") };
            if (std::optional<Node> item = alternatives(depth))
                all.children.push_back(std::move(*item));
        }
        if (all.children.empty())
            return std::nullopt;
        // A single item stands for itself, so redundant parentheses add no level to the tree:
        // "((a))" is just the term a.
        if (all.children.size() == 1)
            return std::move(all.children.front());
        return all;
    }

    // Operands joined by OR.
    std::optional<Node> alternatives(int depth)
    {
        Node any;
        any.kind = Node::Kind::Any;
        std::optional<Node> first = operand(depth);
        // A chain makes one flat node: "a OR b OR c" gives three children. The first operand moves
        // into it only once a second exists, so a lone operand is returned as it is.
        while (next(Lexeme::Type::Or)) {
            ++at_;
            // An empty group yields no operand, so "() OR a" fails here and "a OR ()" fails below.
            if (!first)
                throw Unreadable { tr("OR no tiene nada a su izquierda") };
            if (atEnd() || next(Lexeme::Type::Close) || next(Lexeme::Type::Or))
                throw Unreadable { tr("OR no tiene nada a su derecha") };
            std::optional<Node> other = operand(depth);
            if (!other)
                throw Unreadable { tr("OR no tiene nada a su derecha") };
            if (any.children.empty())
                any.children.push_back(std::move(*first));
            any.children.push_back(std::move(*other));
        }
        if (any.children.empty())
            return first;
        return any;
    }

    // A term or a group, perhaps excluded; nothing for an empty group.
    std::optional<Node> operand(int depth)
    {
        // Callers make sure that a term or an opening parenthesis is next. The reference stays
        // valid through the nested calls, as the lexemes do not change while they are read.
        const Lexeme &l = lexemes_[at_++];
        std::optional<Node> node;
        if (l.type == Lexeme::Type::Open) {
            // Each level of parentheses is a level of recursion, here and in collectShown, so the
            // limit also bounds the stack.
            if (depth + 1 > kMaximumDepth)
                throw Unreadable { tr("hay más de %1 paréntesis anidados").arg(kMaximumDepth) };
            node = sequence(depth + 1);
            // The inner sequence stops at a closing parenthesis or at the end of the text; the end
            // means that the group was never closed.
            if (!next(Lexeme::Type::Close))
                throw Unreadable { tr("falta cerrar un paréntesis") };
            ++at_;
        } else {
            // Each word of a phrase (or of "5.2") is looked up and matched on its own.
            terms_ += wordCount(l.term.text);
            if (terms_ > kMaximumTerms)
                throw Unreadable { tr("tiene más de %1 palabras").arg(kMaximumTerms) };
            node = Node();
            node->term = l.term;
        }
        // An excluded empty group vanishes like any other: "-()" excludes nothing.
        if (!node || !l.excluded)
            return node;
        Node excluded;
        excluded.kind = Node::Kind::Not;
        excluded.children.push_back(std::move(*node));
        return excluded;
    }

    std::vector<Lexeme> lexemes_;
    size_t at_ = 0;
    int terms_ = 0;
};

// Gathers terms in order of first appearance, each once. Everything under an exclusion is skipped,
// even a term excluded twice as in "-(-a)".
void collectShown(const Node &node, std::vector<Term> &out)
{
    switch (node.kind) {
    case Node::Kind::Term:
        if (std::find(out.begin(), out.end(), node.term) == out.end())
            out.push_back(node.term);
        return;
    case Node::Kind::Not:
        return;
    case Node::Kind::All:
    case Node::Kind::Any:
        for (const Node &child : node.children)
            collectShown(child, out);
        return;
    }
}

} // namespace

std::vector<Term> Query::shownTerms() const
{
    std::vector<Term> terms;
    if (filters())
        collectShown(*root, terms);
    return terms;
}

Query parse(const QString &text)
{
    Query query;
    try {
        query.root = Reader(lexemes(text)).query();
    } catch (const Unreadable &e) {
        // A query that cannot be read carries its message and no tree, so no part of it is
        // applied.
        query.root.reset();
        query.error = e.why;
    }
    return query;
}

// Letters, numbers and private-use characters, the categories that unicode61 takes as parts of
// words by default. The two have to agree, or a term kept here could have no word for the index.
// An underscore separates, being punctuation.
bool isWordCharacter(char32_t c)
{
    switch (QChar::category(static_cast<uint>(c))) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Other_PrivateUse:
        return true;
    default:
        return false;
    }
}

bool hasWord(const QString &text)
{
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (isWordCharacter(c))
            return true;
    }
    return false;
}

// Within quotes the index takes the text as words, not as operators such as AND or NEAR, and "5.2"
// becomes the phrase 5 then 2. Quotes inside are doubled to stay part of the text. The asterisk
// goes outside, where it marks a prefix: der with prefix set gives "der" *.
QString indexExpression(const Term &term)
{
    QString quoted = term.text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // The index reads its query only up to a NUL; like a space, it separates words.
    quoted.replace(QChar(u'\0'), QLatin1Char(' '));
    return QLatin1Char('"') + quoted + QLatin1Char('"')
        + (term.prefix ? QLatin1String(" *") : QLatin1String(""));
}

} // namespace textquery
