// The chunks of the file: the header, the resolution, the pixels in one
// zlib stream, the end. Each row is filtered ("Up") and handed to zlib as it
// is made, so only two rows of bytes are held beside the packed data.
#include "plots/png_file.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plots {
namespace {

void put_be32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>((v >> shift) & 0xff);
  }
}

// A chunk: its length, its type and data, and their CRC.
void put_chunk(std::string& out, const char* type, const std::string& data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t from = out.size();
  out += type;
  out += data;
  put_be32(out,
           static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(out.data() + from),
                                            static_cast<uInt>(out.size() - from))));
}

// The pixels' rows, each a filter byte and the bytes' differences from the
// row above, packed. Empty if zlib fails.
std::string packed_rows(const unsigned char* data, int stride, int width, int height) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) {
    return {};
  }
  const std::size_t row_bytes = 1 + 3 * static_cast<std::size_t>(width);
  std::string packed(deflateBound(&z, static_cast<uLong>(row_bytes * height)), '\0');
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  std::vector<unsigned char> above(row_bytes, 0), row(row_bytes), filtered(row_bytes);
  constexpr unsigned char kUp = 2;
  int result = Z_OK;
  for (int y = 0; y < height && result == Z_OK; ++y) {
    // RGB24 keeps a pixel as a native word 0x00RRGGBB.
    const auto* pixels =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[x];
      unsigned char* rgb = &row[1 + 3 * static_cast<std::size_t>(x)];
      rgb[0] = static_cast<unsigned char>(p >> 16);
      rgb[1] = static_cast<unsigned char>(p >> 8);
      rgb[2] = static_cast<unsigned char>(p);
    }
    filtered[0] = kUp;
    for (std::size_t i = 1; i < row_bytes; ++i) {
      filtered[i] = static_cast<unsigned char>(row[i] - above[i]);
    }
    row.swap(above);
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(row_bytes);
    result = deflate(&z, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
  }
  if (height == 0) {
    result = deflate(&z, Z_FINISH);
  }
  packed.resize(z.total_out);
  deflateEnd(&z);
  return result == Z_STREAM_END ? packed : std::string();
}

}  // namespace

std::string png_file(cairo_surface_t* image, int dpi) {
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const std::string pixels = packed_rows(cairo_image_surface_get_data(image),
                                         cairo_image_surface_get_stride(image), width, height);
  if (pixels.empty()) {
    return {};
  }
  std::string header;
  put_be32(header, static_cast<std::uint32_t>(width));
  put_be32(header, static_cast<std::uint32_t>(height));
  // 8 bits a sample, truecolour; deflate, filters of method 0, no interlace.
  header += std::string("\x08\x02\x00\x00\x00", 5);
  std::string resolution;
  const auto per_metre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
  put_be32(resolution, per_metre);
  put_be32(resolution, per_metre);
  resolution += '\x01';  // the unit is the metre
  std::string out = "\x89PNG\r\n\x1a\n";
  put_chunk(out, "IHDR", header);
  put_chunk(out, "pHYs", resolution);
  put_chunk(out, "IDAT", pixels);
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace plots
