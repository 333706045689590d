#pragma once
// A small reader for the subset of RTF that the help texts use: font and colour tables, \cf, \fs,
// \b, \par, \emdash, groups, hex and symbol escapes. Everything else is ignored. It never fails:
// malformed input (unbalanced braces, absurd numbers, very deep nesting) yields some text.

#include <QByteArray>
#include <QString>

class QTextDocument;

// Replaces the document's contents with the RTF's text and character formats.
void loadRtf(QTextDocument& document, const QByteArray& rtf);

// The same document as HTML (for views that take HTML).
QString rtfToHtml(const QByteArray& rtf);
