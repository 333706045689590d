// The fixed texts of the setup supporter, filled in with its property values.

#include "TSetupSupporter.h"

// For "X" this gives "X Series Setup Program" with bSeries, or "X Setup Program" without it.
QString TSetupSupporter::titleCaption(const QString& cardName, bool bSeries)
{
    return cardName + (bSeries ? QStringLiteral(" Series") : QString()) + QStringLiteral(" Setup Program");
}

// Without bSeries the word "Card" goes too: "No X Series Card Found" becomes "No X Found".
QString TSetupSupporter::notFoundCaption(const QString& cardName, bool bSeries)
{
    return QStringLiteral("No ") + cardName + (bSeries ? QStringLiteral(" Series Card") : QString()) +
           QStringLiteral(" Found");
}

// cardList is true only when a getCardString handler is connected, so the File-menu hint appears
// only when the card list gets built.
QString TSetupSupporter::helpText() const
{
    return helpText(m_companyName, cardName(), m_bSeries, m_multiPort, hasCardHandler());
}

// The result is an RTF document in which each paragraph ends with \par\par and a CR LF.
QString TSetupSupporter::helpText(const QString& companyName, const QString& cardName, bool bSeries,
                                  bool multiPort, bool cardList)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    // The header opens the outer group that the final brace closes. \cf0 selects the first
    // colour-table entry, and the \cf1 to \cf3 groups below select the next three entries.
    text += QStringLiteral(
                R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}})"
                R"({\colortbl\red255\green255\blue255;\red255\green255\blue64;\red64\green64\blue255;)"
                R"(\red255\green64\blue64;}\viewkind4\uc1\pard\f0\fs24\cf0)") +
            crlf;
    // companyName and cardName go in as they are, so any backslash or brace in them is read as RTF
    // syntax.
    text += companyName + u' ' + cardName + (bSeries ? QStringLiteral(" Series") : QString());
    text += QStringLiteral(R"( Setup Program\par\par)") + crlf;
    text +=
        QStringLiteral(
            "This program will help you configure the option jumpers and settings associated with "
            R"(this product. You should have the product in-hand when first using this program.\par\par)") +
        crlf;
    text += QStringLiteral(
                R"({\cf1\fs32\b Yellow circles} provide information on configuring jumpers and switches.)"
                R"(\par\par)") +
            crlf;
    text +=
        QStringLiteral(R"({\cf2\fs32\b Blue circles} are informational only. They provide information on )"
                       R"(standard and optional features of the product family.\par\par)") +
        crlf;
    // This piece has no \par and no CR LF, so the next sentence stays in the same paragraph. The
    // piece at 394 works the same way.
    text += QStringLiteral(
        R"({\cf3\fs32\b Red circles} handle calibration and types of configuration that require )"
        "actually controlling the hardware device. Run this setup program again once the card is "
        "installed. ");
    text += QStringLiteral(
                R"(Repeat the {\cf1 setup circles} (using the same settings) to configure this program, )"
                R"(then perform the {\cf3 calibration circles}.\par\par)") +
            crlf;
    text += QStringLiteral(
                R"({\fs32\b General Tips:} Recommended monitor resolution for this setup program is )"
                "1280x960 or larger. On a lower resolution the screen will get crowded quickly. On a "
                R"(higher resolution you will probably want to resize these screens larger.\par\par)") +
            crlf;
    text += QStringLiteral(
        "Mouse over the highlight circles to see configuration or information popups for "
        R"({\cf1 setup}, {\cf2 features}, and {\cf3 calibration}. Click a highlight circle to )"
        "make its popup remain on-screen. ");
    text += QStringLiteral(
                R"(You can have all or as many of these popups onscreen at the same time as you desire.)"
                R"(\par\par)") +
            crlf;
    // The per-port jumper note appears only for multi-port products.
    if (multiPort) {
        text += QStringLiteral(
                    R"({\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the )"
                    "configuration options for each port are handled identically; this program only shows "
                    "the setup once, but you need to perform this setup for each group of options on your "
                    R"(device.\par\par)") +
                crlf;
    }
    // For "X" this reads: To see a list of X cards installed, click "Display X Cards Installed"
    // under the File menu.
    if (cardList) {
        text += QStringLiteral("To see a list of ") + cardName +
                QStringLiteral(" cards installed, click \"Display ") + cardName +
                QStringLiteral(R"( Cards Installed" under the File menu.\par\par)") + crlf;
    }
    // This brace closes the group opened by {\rtf1 and must stay last.
    text += u'}';
    return text;
}

// Unlike the help text this is plain text. CR LF CR LF separates its two paragraphs, and
// companyName is used twice. callHow follows "You can call us ", so "toll-free" gives "You can
// call us toll-free for any of your product questions."
QString TSetupSupporter::techText(const QString& companyName, const QString& callHow)
{
    return QStringLiteral(
               "There are several ways to get technical support. First and fastest is to skim the "
               "relevant sections of the manual. However, some questions require personal assistance, "
               "and ") +
           companyName + QStringLiteral(" stands ready to provide that help. You can call us ") + callHow +
           QStringLiteral(
               " for any of your product questions.\r\n\r\nIn order to provide the best and fastest "
               "support possible, we ask that you be at your computer when you call, and have the ") +
           companyName + QStringLiteral(" product manual and Software Master CD at hand.");
}
