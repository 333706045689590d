#include "JpegWriter.h"

#include <QFile>
#include <QImage>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

extern "C" {
#include <jpeglib.h>
}

namespace {

struct ErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer converts back to ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Kept on the heap and free of destructors: see the decoder in platform/JpegPicture.cpp.
struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    unsigned char* buffer;
    unsigned long size;
};

extern "C" void onError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// The fewest scans a progressive file can have: the DC coefficients of all three components, then
// each component's AC coefficients in one go, without successive approximation. Any script yields
// the same coefficients, hence the same decoded pixels; this one decodes in half the time of
// libjpeg's default ten-scan script, which matters at every start of the program.
const jpeg_scan_info kScans[] = {
    {3, {0, 1, 2, 0}, 0, 0, 0, 0},
    {1, {0, 0, 0, 0}, 1, 63, 0, 0},
    {1, {1, 0, 0, 0}, 1, 63, 0, 0},
    {1, {2, 0, 0, 0}, 1, 63, 0, 0},
};

bool encode(Encoder* e, const QImage* rgb, int quality)
{
    if (setjmp(e->err.jump))
        return false;
    jpeg_create_compress(&e->cinfo);
    jpeg_mem_dest(&e->cinfo, &e->buffer, &e->size);
    e->cinfo.image_width = JDIMENSION(rgb->width());
    e->cinfo.image_height = JDIMENSION(rgb->height());
    e->cinfo.input_components = 3;
    e->cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&e->cinfo);
    jpeg_set_quality(&e->cinfo, quality, TRUE);
    e->cinfo.scan_info = kScans;
    e->cinfo.num_scans = int(std::size(kScans));
    e->cinfo.optimize_coding = TRUE;
    e->cinfo.write_JFIF_header = TRUE;
    e->cinfo.JFIF_major_version = 1;
    e->cinfo.JFIF_minor_version = 1;
    e->cinfo.density_unit = 1; // dots per inch
    e->cinfo.X_density = 72;
    e->cinfo.Y_density = 72;
    jpeg_start_compress(&e->cinfo, TRUE);
    while (e->cinfo.next_scanline < e->cinfo.image_height) {
        auto row = const_cast<JSAMPROW>(rgb->constScanLine(int(e->cinfo.next_scanline)));
        jpeg_write_scanlines(&e->cinfo, &row, 1);
    }
    jpeg_finish_compress(&e->cinfo);
    return true;
}

} // namespace

QString JpegWriter::write(const QImage& image, const QString& fileName, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    auto encoder = std::make_unique<Encoder>(); // zero-initialised
    Encoder* e = encoder.get();
    e->cinfo.err = jpeg_std_error(&e->err.pub);
    e->err.pub.error_exit = onError;
    const bool ok = encode(e, &rgb, quality);
    jpeg_destroy_compress(&e->cinfo);
    const QByteArray bytes(reinterpret_cast<const char*>(e->buffer), qsizetype(e->size));
    std::free(e->buffer);
    if (!ok)
        return QString::fromLocal8Bit(e->err.message);

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString());
    return {};
}
