// Feeds every file of a fuzz corpus folder to the same entry its libFuzzer target uses, so the
// ordinary build catches regressions on the committed inputs without clang.
//   fuzz_replay <hex|rtf|jpeg|portio|config|serialconf> <corpus folder>

#include "FuzzEntries.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

const std::map<std::string, Entry> kEntries = {
    {"hex", FuzzEntries::hex},
    {"rtf", FuzzEntries::rtf},
    {"jpeg", FuzzEntries::jpeg},
    {"portio", FuzzEntries::portio},
    {"config", FuzzEntries::config},
    {"serialconf", FuzzEntries::serialconf},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || kEntries.count(argv[1]) == 0) {
        std::fprintf(stderr, "usage: %s <hex|rtf|jpeg|portio|config|serialconf> <corpus folder>\n", argv[0]);
        return 2;
    }
    const Entry entry = kEntries.at(argv[1]);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        // An empty or missing corpus would make the test pass without checking anything.
        std::fprintf(stderr, "no corpus files in %s\n", argv[2]);
        return 1;
    }
    FuzzEntries::initialize(false);
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(info.filePath()));
            return 1;
        }
        const QByteArray data = file.readAll();
        std::printf("%s (%lld bytes)\n", qPrintable(info.fileName()), static_cast<long long>(data.size()));
        std::fflush(stdout);
        entry(reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size()));
    }
    FuzzEntries::shutdown();
    std::printf("%lld inputs replayed\n", static_cast<long long>(files.size()));
    return 0;
}
