// The RTF reader never fails; loading into a used document must give what a fresh one gets.

#include "FuzzEntries.h"

#include "RtfReader.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>

namespace FuzzEntries {

int rtf(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument fresh;
    loadRtf(fresh, bytes);
    QTextDocument used(QStringLiteral("earlier text"));
    loadRtf(used, bytes);
    if (fresh.toPlainText() != used.toPlainText())
        fail("loadRtf keeps something of the document's earlier contents");
    if (rtfToHtml(bytes) != fresh.toHtml())
        fail("rtfToHtml differs from loadRtf's document");
    return 0;
}

} // namespace FuzzEntries
