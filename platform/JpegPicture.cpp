#include "JpegPicture.h"

#include <QByteArray>
#include <QFile>
#include <QPaintDevice>
#include <QPainter>
#include <QSizeF>

#include <csetjmp>
#include <cstdio>
#include <memory>

extern "C" {
#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>
}

namespace {

struct ErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer converts back to ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX]; // first warning of any kind
    char loss[JMSG_LENGTH_MAX];    // first warning that means image data is missing or damaged
    bool endOfInput;               // the data ran out and libjpeg went on with a fake end marker
    bool dataLost;
};

// Everything libjpeg writes lives on the heap: values stored after setjmp stay valid after a
// longjmp, and the functions that call setjmp hold no object with a destructor.
struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
};

ErrorManager* errorManager(j_common_ptr cinfo)
{
    return reinterpret_cast<ErrorManager*>(cinfo->err);
}

extern "C" void onError(j_common_ptr cinfo)
{
    ErrorManager* err = errorManager(cinfo);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

bool losesData(int code)
{
    switch (code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

extern "C" void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace output
    ErrorManager* err = errorManager(cinfo);
    const int code = cinfo->err->msg_code;
    if (err->warning[0] == '\0')
        (*cinfo->err->format_message)(cinfo, err->warning);
    if (code == JWRN_JPEG_EOF)
        err->endOfInput = true;
    if (losesData(code) && !err->dataLost) {
        err->dataLost = true;
        (*cinfo->err->format_message)(cinfo, err->loss);
    }
    ++cinfo->err->num_warnings;
}

extern "C" void onOutput(j_common_ptr)
{
}

bool tooLarge(JDIMENSION w, JDIMENSION h)
{
    return w > JDIMENSION(JpegPicture::maxSide) || h > JDIMENSION(JpegPicture::maxSide) ||
           qint64(w) * qint64(h) > JpegPicture::maxPixels;
}

bool startDecoding(Decoder* d, const unsigned char* data, unsigned long size)
{
    if (setjmp(d->err.jump))
        return false;
    jpeg_create_decompress(&d->cinfo);
    jpeg_mem_src(&d->cinfo, data, size);
    jpeg_read_header(&d->cinfo, TRUE);
    if (tooLarge(d->cinfo.image_width, d->cinfo.image_height)) {
        std::snprintf(d->err.message, sizeof d->err.message, "Picture too large: %u x %u pixels",
                      unsigned(d->cinfo.image_width), unsigned(d->cinfo.image_height));
        return false;
    }
    const bool cmyk = d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK;
    // Four bytes per pixel in QImage::Format_RGB32 order, alpha byte 0xFF.
    const J_COLOR_SPACE rgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    d->cinfo.out_color_space = cmyk ? JCS_CMYK : rgb32;
    jpeg_start_decompress(&d->cinfo);
    return true;
}

void cmykToRgb32(const JSAMPLE* in, QRgb* out, JDIMENSION width, bool adobeInverted)
{
    for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!adobeInverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// With all input consumed: did every coefficient bit of a progressive picture arrive?
bool progressionComplete(const jpeg_decompress_struct& cinfo)
{
    if (!cinfo.progressive_mode || cinfo.coef_bits == nullptr)
        return true;
    for (int c = 0; c < cinfo.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo.coef_bits[c][k] != 0)
                return false;
    return true;
}

// Fills `bits`; *complete tells whether the data ran out before the picture was whole.
bool readPixels(Decoder* d, uchar* bits, qsizetype bytesPerLine, bool* complete)
{
    if (setjmp(d->err.jump))
        return false;
    j_decompress_ptr cinfo = &d->cinfo;
    JSAMPARRAY cmykRow = nullptr;
    if (cinfo->out_color_space == JCS_CMYK)
        cmykRow = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                              cinfo->output_width * 4, 1);
    while (cinfo->output_scanline < cinfo->output_height) {
        uchar* line = bits + qsizetype(cinfo->output_scanline) * bytesPerLine;
        if (cmykRow != nullptr) {
            jpeg_read_scanlines(cinfo, cmykRow, 1);
            cmykToRgb32(cmykRow[0], reinterpret_cast<QRgb*>(line), cinfo->output_width,
                        cinfo->saw_Adobe_marker);
        } else {
            JSAMPROW row = line;
            jpeg_read_scanlines(cinfo, &row, 1);
        }
    }
    // Checked before finishing: finishing releases the progression state.
    *complete = !d->err.dataLost && (!d->err.endOfInput || progressionComplete(*cinfo));
    jpeg_finish_decompress(cinfo);
    return true;
}

} // namespace

bool JpegPicture::fail(const QString& message)
{
    clear();
    m_error = message;
    return false;
}

void JpegPicture::clear()
{
    m_image = QImage();
    m_data = QByteArray();
    m_size = QSize(0, 0);
    m_scaled = QImage();
    m_error.clear();
    m_warning.clear();
}

bool JpegPicture::loadFromData(const QByteArray& data)
{
    auto decoder = std::make_unique<Decoder>(); // zero-initialised
    Decoder* d = decoder.get();
    d->cinfo.err = jpeg_std_error(&d->err.pub);
    d->err.pub.error_exit = onError;
    d->err.pub.emit_message = onMessage;
    d->err.pub.output_message = onOutput;
    struct Destroyer {
        Decoder* d;
        ~Destroyer() { jpeg_destroy_decompress(&d->cinfo); } // safe on a never-created struct
    } destroyer{d};

    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (!startDecoding(d, bytes, static_cast<unsigned long>(data.size())))
        return fail(QString::fromLocal8Bit(d->err.message));

    QImage decoded(int(d->cinfo.output_width), int(d->cinfo.output_height), QImage::Format_RGB32);
    if (decoded.isNull())
        return fail(QStringLiteral("Insufficient memory for a %1 x %2 picture")
                        .arg(d->cinfo.output_width)
                        .arg(d->cinfo.output_height));
    bool complete = false;
    if (!readPixels(d, decoded.bits(), decoded.bytesPerLine(), &complete))
        return fail(QString::fromLocal8Bit(d->err.message));
    if (!complete)
        return fail(QString::fromLocal8Bit(d->err.dataLost ? d->err.loss : d->err.warning));

    clear();
    m_image = decoded;
    m_size = decoded.size();
    m_data = data;
    m_warning = QString::fromLocal8Bit(d->err.warning);
    return true;
}

bool JpegPicture::loadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()));
    // A device that never ends (or a huge file) must not exhaust memory; no picture is this big.
    // Read in pieces: one read of the largest size would reserve that much for as long as the
    // picture keeps its data.
    constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    const auto tooLarge = [&] { return fail(QStringLiteral("%1 is too large for a picture").arg(fileName)); };
    if (file.size() > kMaxFileSize)
        return tooLarge();
    QByteArray data;
    data.reserve(file.size()); // 0 for a device of unknown size
    char piece[64 * 1024];
    for (qint64 got; (got = file.read(piece, sizeof piece)) != 0;) {
        if (got < 0)
            return fail(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
        if (data.size() + got > kMaxFileSize)
            return tooLarge();
        data.append(piece, got);
    }
    return loadFromData(data);
}

const QImage& JpegPicture::image() const
{
    if (m_image.isNull() && !m_data.isEmpty()) {
        JpegPicture again;
        if (again.loadFromData(m_data))
            m_image = again.m_image;
    }
    return m_image;
}

void JpegPicture::draw(QPainter& painter, const QRect& target) const
{
    if (isEmpty() || target.isEmpty())
        return;
    const qreal dpr = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
    const QSize pixels = (QSizeF(target.size()) * dpr).toSize();
    if (dpr == 1.0 && pixels == m_size) {
        painter.drawImage(target.topLeft(), image());
        return;
    }
    if (m_scaled.size() != pixels || m_scaled.devicePixelRatio() != dpr) {
        m_scaled = image().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(dpr);
        // Later paints copy the scaled picture; the whole one (1.3 MB for the card's photograph)
        // is decoded again only if a drawing of another size needs it.
        m_image = QImage();
    }
    painter.drawImage(target.topLeft(), m_scaled);
}
