/*
 * Turns layout text into a tree of LayoutNode values without creating anything. A Tokenizer reads
 * identifiers, integers, quoted strings and single-character symbols, skipping blanks and '#'
 * comments while counting lines. A recursive Parser pulls tokens one at a time and enforces one
 * statement per line by comparing token lines. Both pass the current component and property names
 * along, so every syntax error, raised as a LayoutError through throwLayoutError, says where it
 * happened.
 */
#include "LayoutParser.h"

#include "LayoutReader.h"

namespace {

// End is the default kind, returned once the text is used up, with line set to the last line
// reached.
struct Token {
    enum class Kind { Identifier, String, Integer, Symbol, End };
    Kind kind = Kind::End;
    QString text;
    // Set only for Integer tokens; text then keeps the number as written, such as "-$10".
    qint64 integer = 0;
    int line = 0;
};

// Its whole state is the text, position and line, so a copy saved by the parser and assigned back
// undoes a read, giving one token of look-ahead.
class Tokenizer {
public:
    explicit Tokenizer(const QString& text) : m_text(text) {}

    Token next(const QString& component, const QString& property)
    {
        skipBlanks();
        Token token;
        token.line = m_line;
        if (m_pos >= m_text.size())
            return token;
        const QChar c = m_text.at(m_pos);
        // Identifiers may contain dots, so Constraints.MinWidth comes back as a single identifier.
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && isIdentifierChar(m_text.at(m_pos)))
                ++m_pos;
            token.kind = Token::Kind::Identifier;
            token.text = m_text.mid(start, m_pos - start);
        } else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('$')) {
            readInteger(token, component, property);
        } else if (c == QLatin1Char('\'')) {
            readString(token, component, property);
        } else if (QStringLiteral("=:[](),|").contains(c)) {
            token.kind = Token::Kind::Symbol;
            token.text = c;
            ++m_pos;
        } else {
            throwLayoutError(m_line, component, property,
                             QStringLiteral("syntax error: unexpected character '%1'").arg(c));
        }
        return token;
    }

private:
    // Also gathers a number's digits, so "12px" is read as one piece and then rejected rather than
    // split into 12 and px.
    static bool isIdentifierChar(QChar c)
    {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
    }

    // A '#' comment runs up to its newline but leaves it for the next pass, so the line count
    // still rises.
    void skipBlanks()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == QLatin1Char('\n')) {
                ++m_line;
                ++m_pos;
            } else if (c == QLatin1Char('#')) {
                while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char('\n'))
                    ++m_pos;
            } else if (c.isSpace()) {
                ++m_pos;
            } else {
                break;
            }
        }
    }

    // Reads an optional '-', an optional '$' for hexadecimal, then the digits: "-$1F" gives base
    // 16, digits "1F", value -31. Digits that toLongLong rejects, including numbers beyond the
    // qint64 range, raise a syntax error.
    void readInteger(Token& token, const QString& component, const QString& property)
    {
        const qsizetype start = m_pos;
        bool negative = false;
        if (m_text.at(m_pos) == QLatin1Char('-')) {
            negative = true;
            ++m_pos;
        }
        int base = 10;
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('$')) {
            base = 16;
            ++m_pos;
        }
        const qsizetype digitsStart = m_pos;
        while (m_pos < m_text.size() && isIdentifierChar(m_text.at(m_pos)))
            ++m_pos;
        const QString digits = m_text.mid(digitsStart, m_pos - digitsStart);
        bool ok = !digits.isEmpty();
        // ok starts false for empty digits, so "-" or "$" alone fails without calling toLongLong.
        const qint64 value = ok ? digits.toLongLong(&ok, base) : 0;
        if (!ok || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
            throwLayoutError(
                m_line, component, property,
                QStringLiteral("syntax error: bad number '%1'").arg(m_text.mid(start, m_pos - start)));
        }
        token.kind = Token::Kind::Integer;
        token.integer = negative ? -value : value;
        token.text = m_text.mid(start, m_pos - start);
    }

    // Inside a string a doubled quote stands for one quote, so 'it''s' gives it's; a string may
    // not run past the end of its line.
    void readString(Token& token, const QString& component, const QString& property)
    {
        ++m_pos; // opening quote
        QString value;
        for (;;) {
            if (m_pos >= m_text.size() || m_text.at(m_pos) == QLatin1Char('\n'))
                throwLayoutError(m_line, component, property,
                                 QStringLiteral("syntax error: unterminated string"));
            const QChar c = m_text.at(m_pos++);
            if (c != QLatin1Char('\'')) {
                value.append(c);
            } else if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\'')) {
                value.append(c);
                ++m_pos;
            } else {
                break;
            }
        }
        token.kind = Token::Kind::String;
        token.text = value;
    }

    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

// Recursive descent over the tokens; m_component and m_property name the statement being read so
// that tokenizer errors carry them too, and m_lastLine is the line where the most recent statement
// ended.
class Parser {
public:
    explicit Parser(const QString& text) : m_tokens(text) {}

    // The text must hold exactly one top-level object; anything after its end, even another
    // object, is an error.
    LayoutNode parseRoot()
    {
        const Token first = next();
        if (!isWord(first, QStringLiteral("object")))
            fail(first, QStringLiteral("syntax error: the layout must start with 'object Name: Class'"));
        LayoutNode root = parseObject(first);
        const Token rest = next();
        if (rest.kind != Token::Kind::End)
            fail(rest, QStringLiteral("syntax error: text after the final 'end'"));
        return root;
    }

private:
    static bool isWord(const Token& token, const QString& word)
    {
        return token.kind == Token::Kind::Identifier && token.text == word;
    }
    static bool isSymbol(const Token& token, char symbol)
    {
        return token.kind == Token::Kind::Symbol && token.text == QLatin1Char(symbol);
    }

    Token next() { return m_tokens.next(m_component, m_property); }

    [[noreturn]] void fail(const Token& token, const QString& what) const
    {
        throwLayoutError(token.line, m_component, m_property, what);
    }

    // A statement's parts must share a line with the token before them; the error points at that
    // previous token's line, where something is missing.
    Token expectOnLine(const Token& previous, Token::Kind kind, const QString& what)
    {
        const Token token = next();
        if (token.kind != kind || token.line != previous.line)
            fail(previous, QStringLiteral("syntax error: expected %1").arg(what));
        return token;
    }

    // Reads "object Name: Class", then statements until end. Each statement must start below the
    // line where the previous one ended, tracked in lastLine; a nested object recurses and leaves
    // m_lastLine at its own end's line.
    LayoutNode parseObject(const Token& objectToken)
    {
        LayoutNode node;
        node.line = objectToken.line;
        m_property.clear();
        const Token name = expectOnLine(objectToken, Token::Kind::Identifier,
                                        QStringLiteral("a component name after 'object'"));
        node.name = name.text;
        m_component = node.name;
        const Token colon =
            expectOnLine(name, Token::Kind::Symbol, QStringLiteral("':' after the component name"));
        if (!isSymbol(colon, ':'))
            fail(colon, QStringLiteral("syntax error: expected ':' after the component name"));
        const Token cls =
            expectOnLine(colon, Token::Kind::Identifier, QStringLiteral("a class name after ':'"));
        node.className = cls.text;
        int lastLine = cls.line;

        for (;;) {
            // Restored on each pass because a nested parseObject overwrote it with the child's
            // name.
            m_component = node.name;
            m_property.clear();
            const Token token = next();
            // Running out of text inside an object reports the line where that unclosed object
            // began.
            if (token.kind == Token::Kind::End) {
                throwLayoutError(
                    token.line, node.name, QString(),
                    QStringLiteral("missing 'end' for the component begun on line %1").arg(node.line));
            }
            // Rejects "Left = 1 Top = 2": Top arrives on the line where the previous value ended.
            if (token.line == lastLine)
                fail(token, QStringLiteral("syntax error: one statement per line"));
            if (isWord(token, QStringLiteral("end"))) {
                m_lastLine = token.line;
                return node;
            }
            if (isWord(token, QStringLiteral("object"))) {
                node.children.append(parseObject(token));
                // The parent resumes below the child's end, so a statement sharing a line with
                // that end is refused.
                lastLine = m_lastLine;
                continue;
            }
            if (token.kind != Token::Kind::Identifier)
                fail(token, QStringLiteral("syntax error: expected a property name, 'object' or 'end'"));
            LayoutProperty property;
            property.name = token.text;
            property.line = token.line;
            m_property = property.name;
            const Token equals =
                expectOnLine(token, Token::Kind::Symbol, QStringLiteral("'=' after the property name"));
            if (!isSymbol(equals, '='))
                fail(equals, QStringLiteral("syntax error: expected '=' after the property name"));
            // parseValue leaves m_lastLine at the line where the value ends, which is below the
            // '=' for a set or list spread over several lines.
            property.value = parseValue(equals);
            lastLine = m_lastLine;
            node.properties.append(property);
        }
    }

    // Remembers the line of the value's last token, so that the next statement starts below.
    LayoutValue parseValue(const Token& equals)
    {
        const Token first = next();
        // The value must start on the '=' line; one placed on the next line is reported as
        // missing.
        if (first.kind == Token::Kind::End || first.line != equals.line)
            fail(equals, QStringLiteral("syntax error: expected a value after '='"));
        m_lastLine = first.line;
        LayoutValue value;
        switch (first.kind) {
        case Token::Kind::String:
            value.kind = LayoutValue::Kind::String;
            value.text = first.text;
            return value;
        case Token::Kind::Integer:
            value.kind = LayoutValue::Kind::Integer;
            value.integer = first.integer;
            value.text = first.text;
            return value;
        case Token::Kind::Identifier:
            return parseIdentifiers(first);
        default:
            break;
        }
        if (isSymbol(first, '['))
            return parseSet();
        if (isSymbol(first, '('))
            return parseStringList();
        fail(first, QStringLiteral("syntax error: unexpected '%1'").arg(first.text));
    }

    // Reads A|B|C into items [A, B, C] with text "A|B|C". Each '|' must sit on the value's line
    // and the identifier after it on the same line as the '|'.
    LayoutValue parseIdentifiers(const Token& first)
    {
        LayoutValue value;
        value.kind = LayoutValue::Kind::Identifier;
        value.items.append(first.text);
        for (;;) {
            // When the next token is not a '|' on this line, the saved tokenizer is restored so
            // that token is read again as the start of the next statement.
            Tokenizer save = m_tokens;
            const Token bar = next();
            if (!isSymbol(bar, '|') || bar.line != m_lastLine) {
                m_tokens = save;
                break;
            }
            const Token part = next();
            if (part.kind != Token::Kind::Identifier || part.line != bar.line)
                fail(bar, QStringLiteral("syntax error: expected an identifier after '|'"));
            value.items.append(part.text);
        }
        value.text = value.items.join(QLatin1Char('|'));
        return value;
    }

    // Identifiers separated by commas up to ']', possibly across lines; "[]" is an empty set, and
    // a trailing comma as in "[A,]" fails because ']' is not an identifier.
    LayoutValue parseSet()
    {
        LayoutValue value;
        value.kind = LayoutValue::Kind::Set;
        Token token = next();
        if (isSymbol(token, ']')) {
            m_lastLine = token.line;
            return value;
        }
        for (;;) {
            if (token.kind != Token::Kind::Identifier)
                fail(token, QStringLiteral("syntax error: expected an identifier in the set"));
            value.items.append(token.text);
            const Token separator = next();
            if (isSymbol(separator, ']')) {
                m_lastLine = separator.line;
                return value;
            }
            if (!isSymbol(separator, ','))
                fail(separator, QStringLiteral("syntax error: expected ',' or ']' in the set"));
            token = next();
        }
    }

    // Strings follow one another without separators up to ')', as in ('a' 'b'); a comma or
    // identifier in between is an error, and "()" gives an empty list.
    LayoutValue parseStringList()
    {
        LayoutValue value;
        value.kind = LayoutValue::Kind::StringList;
        for (;;) {
            const Token token = next();
            if (isSymbol(token, ')')) {
                m_lastLine = token.line;
                return value;
            }
            if (token.kind != Token::Kind::String)
                fail(token, QStringLiteral("syntax error: expected a string or ')' in the list"));
            value.items.append(token.text);
        }
    }

    Tokenizer m_tokens;
    QString m_component;
    QString m_property;
    int m_lastLine = 0;
};

} // namespace

void throwLayoutError(int line, const QString& component, const QString& property, const QString& what)
{
    QString message = QStringLiteral("Layout line %1").arg(line);
    if (!component.isEmpty())
        message += QStringLiteral(", component '%1'").arg(component);
    if (!property.isEmpty())
        message += QStringLiteral(", property '%1'").arg(property);
    message += QStringLiteral(": ") + what;
    throw LayoutError(message);
}

LayoutNode parseLayout(const QString& text)
{
    Parser parser(text);
    return parser.parseRoot();
}
