#pragma once
// Looks into a rendered rich-text document the way a reader sees it.

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <optional>

// The format of the first fragment containing `text`.
inline std::optional<QTextCharFormat> formatOf(const QTextDocument& doc, const QString& text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
        }
    }
    return std::nullopt;
}
