#include "platform/rendering/picture_decoder.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>

namespace platform {
namespace {

using Result = std::variant<DecodedPicture, std::string>;

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kJpegSignature[] = {0xFF, 0xD8, 0xFF};

bool StartsWith(std::string_view bytes, const unsigned char* signature, std::size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

std::optional<std::string> SizeError(uint32_t width, uint32_t height, const PictureLimits& limits) {
  if (width == 0 || height == 0) return "picture has no pixels";
  const uint64_t pixels = static_cast<uint64_t>(width) * height;
  if (width > limits.maxSide || height > limits.maxSide || pixels > limits.maxPixels)
    return "picture too large: " + std::to_string(width) + " x " + std::to_string(height) + " (at most " +
           std::to_string(limits.maxSide) + " a side and " + std::to_string(limits.maxPixels) + " pixels)";
  return std::nullopt;
}

// What a decoder works on. Everything the decoder changes lives here, behind a pointer, so a
// long jump out of libpng or libjpeg leaves nothing half-destroyed on the stack.
struct Job {
  Job(std::string_view data, const PictureLimits& caps) : bytes(data), limits(&caps) {}

  std::string_view bytes;
  const PictureLimits* limits;
  std::size_t at = 0;
  int warnings = 0;
  std::jmp_buf failed;
  std::string reason;
  DecodedPicture picture;
  std::vector<uint8_t*> rows;

  void Fail(std::string why) {
    if (reason.empty()) reason = std::move(why);
  }
  bool TakeSize(uint32_t width, uint32_t height) {
    if (auto error = SizeError(width, height, *limits)) {
      Fail(*error);
      return false;
    }
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    return true;
  }
  uint8_t* Row(uint32_t y) { return picture.rgba.data() + static_cast<std::size_t>(y) * picture.width * 4; }
};

// ---- PNG ----

Job& JobOf(png_structp png) { return *static_cast<Job*>(png_get_error_ptr(png)); }

[[noreturn]] void PngError(png_structp png, png_const_charp message) {
  JobOf(png).Fail(message != nullptr ? message : "broken PNG");
  png_longjmp(png, 1);
}

void PngWarning(png_structp png, png_const_charp message) {
  Job& job = JobOf(png);
  if (++job.warnings <= job.limits->maxWarnings) return;
  job.Fail(std::string("too many warnings, the last: ") + (message != nullptr ? message : ""));
  png_longjmp(png, 1);
}

// Fails at the end of the data instead of handing back what is not there.
void PngRead(png_structp png, png_bytep out, std::size_t count) {
  Job& job = JobOf(png);
  if (count > job.bytes.size() - job.at) PngError(png, "data ends early");
  std::memcpy(out, job.bytes.data() + job.at, count);
  job.at += count;
}

// Every ancillary chunk libpng knows except transparency. Text, times and colour profiles are
// nothing to a banner, and skipped unread they cannot make libpng allocate or inflate anything.
constexpr png_byte kIgnoredChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0"
                                      "sPLT\0sRGB\0tEXt\0tIME\0zTXt";

void PngLimit(png_structp png, const PictureLimits& limits) {
  png_set_user_limits(png, limits.maxSide, limits.maxSide);
  png_set_chunk_cache_max(png, 16);
  png_set_chunk_malloc_max(png, 1u << 20);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, static_cast<int>(sizeof kIgnoredChunks / 5));
}

// Any PNG kind becomes 8-bit RGBA.
void PngToRgba(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// Only pointers and plain values live in this frame: a long jump back here skips no destructor.
void PngRun(Job& job, png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png)) != 0) return;
  png_set_read_fn(png, nullptr, PngRead);
  PngLimit(png, *job.limits);
  png_read_info(png, info);
  if (!job.TakeSize(png_get_image_width(png, info), png_get_image_height(png, info))) return;
  PngToRgba(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(job.picture.width) * 4) PngError(png, "rows do not fit");
  for (uint32_t y = 0; y < job.picture.height; ++y) job.rows.push_back(job.Row(y));
  png_read_image(png, job.rows.data());
}

uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The header chunk comes first; its size is judged here so the refusal can say what was claimed
// (libpng's own limits, set as well, only say "Invalid IHDR data").
std::optional<std::string> PngClaimError(std::string_view bytes, const PictureLimits& limits) {
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  return SizeError(BigEndian32(bytes, 16), BigEndian32(bytes, 20), limits);
}

// libpng allocates a chunk's whole length before it reads it; a length that runs past the end
// of the data (a few bytes claiming 1.5 GB of text) is refused here, before libpng sees it.
std::optional<std::string> PngChunkError(std::string_view bytes) {
  std::size_t at = sizeof kPngSignature;
  while (at + 8 <= bytes.size()) {
    const std::size_t length = BigEndian32(bytes, at);
    if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4)
      return "a chunk claims " + std::to_string(length) + " bytes, more than the data holds";
    if (bytes.substr(at + 4, 4) == "IEND") return std::nullopt;
    at += 12 + length;
  }
  return std::nullopt;  // cut between chunks: libpng finds the data ends early
}

Result DecodePng(std::string_view bytes, const PictureLimits& limits) {
  if (auto error = PngClaimError(bytes, limits)) return "PNG refused: " + *error;
  if (auto error = PngChunkError(bytes)) return "PNG refused: " + *error;
  Job job(bytes, limits);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, PngError, PngWarning);
  if (png == nullptr) return std::string("cannot start the PNG reader");
  png_infop info = png_create_info_struct(png);
  if (info != nullptr) PngRun(job, png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!job.reason.empty()) return "PNG refused: " + job.reason;
  return std::move(job.picture);
}

// ---- JPEG ----

Job& JobOf(j_common_ptr jpeg) { return *static_cast<Job*>(jpeg->client_data); }

[[noreturn]] void JpegFail(j_common_ptr jpeg, const char* why) {
  Job& job = JobOf(jpeg);
  job.Fail(why);
  std::longjmp(job.failed, 1);
}

[[noreturn]] void JpegError(j_common_ptr jpeg) {
  char message[JMSG_LENGTH_MAX] = {};
  (*jpeg->err->format_message)(jpeg, message);
  JpegFail(jpeg, message);
}

// Level -1 is a warning (damaged data); the others are traces, which we never print.
void JpegMessage(j_common_ptr jpeg, int level) {
  if (level >= 0 || ++JobOf(jpeg).warnings <= JobOf(jpeg).limits->maxWarnings) return;
  char message[JMSG_LENGTH_MAX] = {};
  (*jpeg->err->format_message)(jpeg, message);
  char why[JMSG_LENGTH_MAX + 40] = "too many warnings, the last: ";
  std::strncat(why, message, JMSG_LENGTH_MAX);
  JpegFail(jpeg, why);
}

void JpegSourceStart(j_decompress_ptr) {}
void JpegSourceEnd(j_decompress_ptr) {}

// Called only once every byte has been handed over: the data ends early.
boolean JpegRefill(j_decompress_ptr jpeg) { JpegFail(reinterpret_cast<j_common_ptr>(jpeg), "data ends early"); }

void JpegSkip(j_decompress_ptr jpeg, long count) {
  if (count <= 0) return;
  if (static_cast<std::size_t>(count) > jpeg->src->bytes_in_buffer) JpegRefill(jpeg);
  jpeg->src->next_input_byte += count;
  jpeg->src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void JpegCountScans(j_common_ptr jpeg) {
  if (reinterpret_cast<j_decompress_ptr>(jpeg)->input_scan_number > JobOf(jpeg).limits->maxScans)
    JpegFail(jpeg, "too many scans");
}

struct JpegParts {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_source_mgr source{};
  jpeg_progress_mgr progress{};
};

void JpegWire(Job& job, JpegParts& parts) {
  parts.info.err = jpeg_std_error(&parts.errors);
  parts.errors.error_exit = JpegError;
  parts.errors.emit_message = JpegMessage;
  parts.info.client_data = &job;
}

void JpegFeed(Job& job, JpegParts& parts) {
  parts.source.next_input_byte = reinterpret_cast<const JOCTET*>(job.bytes.data());
  parts.source.bytes_in_buffer = job.bytes.size();
  parts.source.init_source = JpegSourceStart;
  parts.source.fill_input_buffer = JpegRefill;
  parts.source.skip_input_data = JpegSkip;
  parts.source.resync_to_restart = jpeg_resync_to_restart;
  parts.source.term_source = JpegSourceEnd;
  parts.info.src = &parts.source;
  parts.progress.progress_monitor = JpegCountScans;
  parts.info.progress = &parts.progress;
  parts.info.mem->max_memory_to_use = 64L << 20;
}

// As PngRun: plain values only in this frame.
void JpegRun(Job& job, JpegParts& parts) {
  if (setjmp(job.failed) != 0) return;
  jpeg_create_decompress(&parts.info);
  JpegFeed(job, parts);
  jpeg_read_header(&parts.info, TRUE);
  if (!job.TakeSize(parts.info.image_width, parts.info.image_height)) return;
  parts.info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&parts.info);
  if (parts.info.output_width != job.picture.width || parts.info.output_height != job.picture.height)
    JpegFail(reinterpret_cast<j_common_ptr>(&parts.info), "decoded size differs from the declared one");
  while (parts.info.output_scanline < parts.info.output_height) {
    JSAMPROW row = job.Row(parts.info.output_scanline);
    jpeg_read_scanlines(&parts.info, &row, 1);
  }
}

Result DecodeJpeg(std::string_view bytes, const PictureLimits& limits) {
  Job job(bytes, limits);
  JpegParts parts;
  JpegWire(job, parts);
  JpegRun(job, parts);
  jpeg_destroy_decompress(&parts.info);
  if (!job.reason.empty()) return "JPEG refused: " + job.reason;
  return std::move(job.picture);
}

}  // namespace

Result PictureDecoder::Decode(std::string_view bytes, const PictureLimits& limits) {
  if (StartsWith(bytes, kPngSignature, sizeof kPngSignature)) return DecodePng(bytes, limits);
  if (StartsWith(bytes, kJpegSignature, sizeof kJpegSignature)) return DecodeJpeg(bytes, limits);
  return std::string("not a PNG or JPEG picture");
}

}  // namespace platform
