/*
 * Turns RTF bytes into the contents of a QTextDocument in a single pass. Reader walks the input:
 * braces save and restore a copy of State, control words change that state or the current
 * destination, and ordinary characters go to addChar(). addChar() sends each character to the
 * pending text run, the font table, the colour table, or nowhere. Characters of one look gather in
 * m_pending, and flush() inserts them with a single format; it also runs before each paragraph
 * break and at the end of input. loadRtf clears the document and keeps undo off while reading.
 * rtfToHtml renders through a temporary document.
 */
#include "RtfReader.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace {

// Groups nested deeper than this share their parent's state (the braces still balance).
constexpr int kMaxDepth = 64;
// Caps numeric parameters so that accumulating digits cannot overflow an int.
constexpr int kMaxParam = 1 << 20;
// Longer control words keep only their first 32 letters. No recognised word is that long, so a
// truncated word matches nothing.
constexpr int kMaxWordLength = 32;
// 24 half-points is 12 points.
constexpr int kDefaultHalfPoints = 24;

enum class Destination { Text, FontTable, ColorTable, Skip };

struct State {
    Destination destination = Destination::Text;
    int font = -1; // -1: the default font (\deff)
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    int colour = -1; // -1: automatic
    int unicodeSkip = 1;

    bool sameLook(const State& o) const
    {
        // Destination and unicodeSkip are left out because they do not change a character's
        // format.
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold && colour == o.colour;
    }
};

// Windows-1252 bytes 0x80-0x9F; the five unassigned ones keep their C1 code.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar fromCp1252(unsigned char byte)
{
    // Bytes 0x80 to 0x9F come from the table. Every other byte becomes the character with the same
    // code.
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const QHash<QByteArray, char16_t>& symbolWords()
{
    static const QHash<QByteArray, char16_t> words = {
        {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"tab", u'\t'},
        {"line", 0x2028},   {"emspace", 0x2003},   {"enspace", 0x2002},
    };
    return words;
}

bool isSkippedDestination(const QByteArray& word)
{
    static const QList<QByteArray> words = {
        "info",    "stylesheet", "pict",     "header",    "footer",    "headerl",
        "headerr", "footerl",    "footerr",  "object",    "listtable", "listoverridetable",
        "rsidtbl", "generator",  "xmlnstbl", "themedata", "footnote",  "fldinst",
        "filetbl", "revtbl",     "pntext",   "author",    "title",     "comment"};
    return words.contains(word);
}

class Reader {
public:
    Reader(QTextDocument& document, const QByteArray& in) : m_in(in), m_cursor(&document) {}

    void run()
    {
        m_cursor.beginEditBlock();
        // Bare CR and LF in the input are line wrapping, not text.
        while (m_pos < m_in.size()) {
            const char c = m_in.at(m_pos++);
            switch (c) {
            case '{':
                pushGroup();
                break;
            case '}':
                popGroup();
                break;
            case '\\':
                control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                addChar(fromCp1252(static_cast<unsigned char>(c)), true);
                break;
            }
        }
        flush();
        m_cursor.endEditBlock();
    }

private:
    void pushGroup()
    {
        m_pendingSkip = 0;
        // Past 64 levels, only a count is kept, so the state changed inside those extra groups is
        // not restored when they close.
        if (static_cast<int>(m_stack.size()) < kMaxDepth)
            m_stack.push_back(m_state);
        else
            ++m_flattened;
    }

    void popGroup()
    {
        m_pendingSkip = 0;
        if (m_flattened > 0) {
            // Closing the flattened group that opened a destination restores the destination that
            // was active before it.
            if (m_flattened == m_overflowDestinationLevel) {
                m_state.destination = m_overflowSavedDestination;
                m_overflowDestinationLevel = 0;
            }
            --m_flattened;
            return;
        }
        if (m_stack.empty())
            return; // a stray closing brace
        m_state = m_stack.back();
        m_stack.pop_back();
    }

    void control()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in.at(m_pos);
        // A backslash followed by anything other than a letter is a one-character control symbol.
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        QByteArray word;
        while (m_pos < m_in.size() && isLetter(m_in.at(m_pos))) {
            if (word.size() < kMaxWordLength)
                word += m_in.at(m_pos);
            ++m_pos;
        }
        bool negative = false;
        // A minus sign counts only when a digit follows it, so in "\f-x" the '-' is read as text.
        if (m_pos + 1 < m_in.size() && m_in.at(m_pos) == '-' && isDigit(m_in.at(m_pos + 1))) {
            negative = true;
            ++m_pos;
        }
        bool hasParam = false;
        int param = 0;
        while (m_pos < m_in.size() && isDigit(m_in.at(m_pos))) {
            hasParam = true;
            // Digits past the cap are still consumed but no longer added. In "\fs99999999",
            // accumulation stops at 9999999, std::min brings it to 1048576, and \fs then clamps
            // that to 2000.
            if (param < kMaxParam)
                param = param * 10 + (m_in.at(m_pos) - '0');
            ++m_pos;
        }
        param = std::min(param, kMaxParam);
        if (negative)
            param = -param;
        // A single space after a control word is its delimiter and is consumed with it.
        if (m_pos < m_in.size() && m_in.at(m_pos) == ' ')
            ++m_pos;
        controlWord(word, hasParam, param);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            addChar(QLatin1Char(c), true);
            break;
        case '~':
            addChar(QChar(0x00A0), false);
            break;
        case '_':
            addChar(QChar(0x2011), false);
            break;
        case '*':
            setDestination(Destination::Skip);
            break;
        case '\r':
        case '\n':
            paragraph();
            break;
        case '\'': {
            // \'e9 inserts byte 0xE9, which becomes U+00E9. Without two valid hex digits nothing
            // is inserted, and the characters that follow are read as ordinary text.
            if (m_pos + 1 < m_in.size()) {
                const int high = hexValue(m_in.at(m_pos));
                const int low = hexValue(m_in.at(m_pos + 1));
                if (high >= 0 && low >= 0) {
                    m_pos += 2;
                    addChar(fromCp1252(static_cast<unsigned char>(high * 16 + low)), true);
                }
            }
            break;
        }
        default:
            break; // \- and other symbols
        }
    }

    void controlWord(const QByteArray& word, bool hasParam, int param)
    {
        State& s = m_state;
        if (word == "par") {
            paragraph();
        } else if (word == "plain") {
            s.font = -1;
            s.halfPoints = kDefaultHalfPoints;
            s.bold = false;
            s.colour = -1;
        } else if (word == "f") {
            // \f with no parameter selects font 0.
            s.font = std::max(0, param);
        } else if (word == "fs") {
            // The range 2 to 2000 half-points is 1 to 1000 points. \fs with no parameter returns
            // to 12 points.
            s.halfPoints = hasParam ? std::clamp(param, 2, 2000) : kDefaultHalfPoints;
        } else if (word == "b") {
            // \b and \b1 turn bold on; \b0 turns it off.
            s.bold = !hasParam || param != 0;
        } else if (word == "cf") {
            s.colour = std::max(0, param);
        } else if (word == "deff") {
            m_defaultFont = std::max(0, param);
        } else if (word == "fonttbl") {
            setDestination(Destination::FontTable);
            m_fontName.clear();
        } else if (word == "colortbl") {
            setDestination(Destination::ColorTable);
            m_rgb[0] = m_rgb[1] = m_rgb[2] = -1;
        } else if (word == "red" || word == "green" || word == "blue") {
            const int index = word == "red" ? 0 : word == "green" ? 1 : 2;
            m_rgb[index] = std::clamp(param, 0, 255);
        } else if (word == "u") {
            addChar(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)), false);
            m_pendingSkip = s.unicodeSkip;
        } else if (word == "uc") {
            s.unicodeSkip = std::clamp(param, 0, 16);
        } else if (word == "bin") {
            // Skips `param` bytes of raw data, bounded by the remaining input.
            m_pos += std::min(std::max(0, param), static_cast<int>(m_in.size() - m_pos));
        } else if (const auto it = symbolWords().constFind(word); it != symbolWords().constEnd()) {
            addChar(QChar(*it), false);
        } else if (isSkippedDestination(word)) {
            setDestination(Destination::Skip);
        }
        // Everything else (\rtf, \ansi, \ansicpg, \pard, \viewkind, unknown words) changes nothing.
    }

    // Flattened groups share their state, but a destination opened in one still ends with it,
    // so hidden text cannot swallow the rest of the document.
    void setDestination(Destination d)
    {
        // Only the first destination set inside flattened groups records the level and the
        // destination to restore. Later ones just overwrite the current destination.
        if (m_flattened > 0 && m_overflowDestinationLevel == 0) {
            m_overflowDestinationLevel = m_flattened;
            m_overflowSavedDestination = m_state.destination;
        }
        m_state.destination = d;
    }

    // `counts` marks characters that a \u fallback may replace.
    void addChar(QChar ch, bool counts)
    {
        if (counts && m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        switch (m_state.destination) {
        case Destination::Text:
            // A change of look ends the current run, so every inserted run has exactly one format.
            if (!m_pending.isEmpty() && !m_pendingState.sameLook(m_state))
                flush();
            if (m_pending.isEmpty())
                m_pendingState = m_state;
            m_pending += ch;
            break;
        case Destination::FontTable:
            if (ch == u';') {
                // A ';' ends a font entry, which is keyed by the \f index of the current state. A
                // missing index (-1) is stored as 0. Names are capped at 256 characters.
                m_fonts.insert(std::max(0, m_state.font), m_fontName.trimmed());
                m_fontName.clear();
            } else if (m_fontName.size() < 256) {
                m_fontName += ch;
            }
            break;
        case Destination::ColorTable:
            if (ch == u';') {
                // An entry with no \red, \green or \blue becomes an invalid QColor, and format()
                // then sets no foreground for it. A missing component counts as 0, so "\red255;"
                // gives (255, 0, 0).
                m_colours.append(
                    m_rgb[0] < 0 && m_rgb[1] < 0 && m_rgb[2] < 0
                        ? QColor()
                        : QColor(std::max(0, m_rgb[0]), std::max(0, m_rgb[1]), std::max(0, m_rgb[2])));
                // Reset so that each colour-table entry starts with no components set.
                m_rgb[0] = m_rgb[1] = m_rgb[2] = -1;
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void paragraph()
    {
        // A \par inside a table or a skipped group adds no paragraph.
        if (m_state.destination != Destination::Text)
            return;
        // Pending text is inserted first so that it ends up in the paragraph being closed.
        flush();
        m_cursor.insertBlock();
    }

    QTextCharFormat format(const State& s) const
    {
        QTextCharFormat f;
        // Font -1 uses \deff. An index that is not in the font table gives an empty family, and
        // then no family is set.
        const QString family = m_fonts.value(s.font < 0 ? m_defaultFont : s.font);
        if (!family.isEmpty())
            f.setFontFamilies({family});
        // 24 half-points gives 12.0 points.
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        // \cf indexes the colour table from 0, in the order the entries were read.
        if (s.colour >= 0 && s.colour < m_colours.size() && m_colours.at(s.colour).isValid())
            f.setForeground(m_colours.at(s.colour));
        return f;
    }

    void flush()
    {
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending, format(m_pendingState));
        m_pending.clear();
    }

    // Only a reference is kept, so the input must outlive the Reader, as it does in loadRtf.
    const QByteArray& m_in;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    State m_state;
    std::vector<State> m_stack;
    int m_flattened = 0;
    int m_overflowDestinationLevel = 0;
    Destination m_overflowSavedDestination = Destination::Text;
    int m_pendingSkip = 0;
    QString m_pending;
    State m_pendingState;
    int m_defaultFont = 0;
    QHash<int, QString> m_fonts;
    QString m_fontName;
    QList<QColor> m_colours;
    int m_rgb[3] = {-1, -1, -1};
};

} // namespace

void loadRtf(QTextDocument& document, const QByteArray& rtf)
{
    // With undo off, clearing and filling the document leave no undo history. The caller's
    // previous setting is restored afterwards.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    Reader(document, rtf).run();
    document.setUndoRedoEnabled(undo);
}

QString rtfToHtml(const QByteArray& rtf)
{
    QTextDocument document;
    loadRtf(document, rtf);
    return document.toHtml();
}
