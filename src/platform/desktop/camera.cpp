/*
 * Finds a Video4Linux camera and takes a single picture with it. `findCamera` probes the numbered
 * devices, and `photograph` opens one, starts its stream and pulls frames until one decodes after
 * the warm-up. The driver writes frames into memory shared with this process; each buffer is
 * handed back as soon as its bytes are copied. Frames are either MJPEG, which `Bitmap` decodes, or
 * YUYV, which `decodeYuyv` converts.
 */
#include "platform/desktop/camera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <span>

namespace {

using namespace std::chrono_literals;

constexpr int kMostDevices = 16;
constexpr unsigned kWantedWidth = 1280;
constexpr unsigned kWantedHeight = 720;
constexpr unsigned kBuffers = 4;
constexpr auto kWarmUp = 1s;
constexpr auto kPatience = 5s;
constexpr int kFrameWaitMilliseconds = 250;

class VideoDevice final {
 public:
  // Without blocking, a dequeue with no frame ready fails with EAGAIN instead of hanging. A failed
  // open leaves -1, on which every control request fails, so `readableFormat` answers none.
  explicit VideoDevice(const std::string& path)
      : pFile(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
  VideoDevice(const VideoDevice&) = delete;
  VideoDevice& operator=(const VideoDevice&) = delete;

  // Closing the device also ends its stream.
  ~VideoDevice() {
    for (const std::span<char> buffer : pBuffers) ::munmap(buffer.data(), buffer.size());
    if (pFile >= 0) ::close(pFile);
  }

  /// None for anything but a camera that we can use.
  std::optional<std::uint32_t> readableFormat() const {
    v4l2_capability abilities{};
    if (!control(VIDIOC_QUERYCAP, abilities) || !(abilities.capabilities & V4L2_CAP_STREAMING)) {
      return std::nullopt;
    }
    // The driver lists its formats by index and fails the request past the last one, which ends
    // the loop. The first readable format wins.
    for (v4l2_fmtdesc offer{.type = V4L2_BUF_TYPE_VIDEO_CAPTURE}; control(VIDIOC_ENUM_FMT, offer);
         ++offer.index) {
      if (isReadable(offer.pixelformat)) return offer.pixelformat;
    }
    return std::nullopt;
  }

  bool startStream() {
    const auto pixelFormat = readableFormat();
    if (!pixelFormat) return false;
    v4l2_format format{.type = V4L2_BUF_TYPE_VIDEO_CAPTURE};
    format.fmt.pix = {.width = kWantedWidth, .height = kWantedHeight, .pixelformat = *pixelFormat};
    // The driver may replace the size and format asked for by what it can do, so the format is
    // checked again and its answer, not the wish, is kept for decoding.
    if (!control(VIDIOC_S_FMT, format) || !isReadable(format.fmt.pix.pixelformat)) return false;
    pFormat = format.fmt.pix;
    return mapBuffers() && control(VIDIOC_STREAMON, format.type);
  }

  /// The bytes of the next frame; empty when none comes soon, or a damaged one.
  std::string nextFrame() {
    pollfd wanted{.fd = pFile, .events = POLLIN};
    v4l2_buffer buffer = bufferAt(0);
    if (::poll(&wanted, 1, kFrameWaitMilliseconds) <= 0) return {};
    if (!control(VIDIOC_DQBUF, buffer)) {
      // EAGAIN only means that no frame was ready after all; any other error ends the wait in
      // `photograph`.
      pBroken = errno != EAGAIN;
      return {};
    }
    std::string frame;
    // A damaged frame is skipped but its buffer still goes back below. Were it kept, the driver
    // would soon have no buffer left to fill.
    if (!(buffer.flags & V4L2_BUF_FLAG_ERROR) && buffer.index < pBuffers.size()) {
      const std::span<char> bytes = pBuffers[buffer.index];
      // Copied before the buffer is queued again, since the driver may then overwrite it at any
      // time.
      frame.assign(bytes.data(), std::min<std::size_t>(buffer.bytesused, bytes.size()));
    }
    control(VIDIOC_QBUF, buffer);
    return frame;
  }

  bool broken() const { return pBroken; }

  Bitmap decode(std::string_view frame) const {
    if (pFormat.pixelformat == V4L2_PIX_FMT_MJPEG) return Bitmap::decode(frame);
    return decodeYuyv(frame, pFormat.width, pFormat.height, pFormat.bytesperline);
  }

 private:
  static bool isReadable(std::uint32_t format) {
    return format == V4L2_PIX_FMT_YUYV || format == V4L2_PIX_FMT_MJPEG;
  }

  static v4l2_buffer bufferAt(unsigned index) {
    return {.index = index, .type = V4L2_BUF_TYPE_VIDEO_CAPTURE, .memory = V4L2_MEMORY_MMAP};
  }

  template <class Argument>
  bool control(unsigned long request, Argument& argument) const {
    // A signal can interrupt the request, which is then simply made again.
    while (::ioctl(pFile, request, &argument) != 0) {
      if (errno != EINTR) return false;
    }
    return true;
  }

  bool mapBuffers() {
    v4l2_requestbuffers request{
        .count = kBuffers, .type = V4L2_BUF_TYPE_VIDEO_CAPTURE, .memory = V4L2_MEMORY_MMAP};
    if (!control(VIDIOC_REQBUFS, request)) return false;
    // The count is now what the driver granted, which may differ from the four asked for.
    for (unsigned index = 0; index < request.count; ++index) {
      v4l2_buffer buffer = bufferAt(index);
      if (!control(VIDIOC_QUERYBUF, buffer)) return false;
      void* bytes = ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, pFile,
                           buffer.m.offset);
      if (bytes == MAP_FAILED) return false;
      pBuffers.emplace_back(static_cast<char*>(bytes), buffer.length);
      // Each buffer is queued before streaming starts, so that the driver has somewhere to put the
      // first frames.
      if (!control(VIDIOC_QBUF, buffer)) return false;
    }
    return !pBuffers.empty();
  }

  const int pFile;
  v4l2_pix_format pFormat{};
  std::vector<std::span<char>> pBuffers;
  bool pBroken = false;
};

/// ITU-R BT.601, in which black is 16 and white 235.
Color fromYuv(int y, int u, int v) {
  // Scales 16..235 to 0..1: y = 235 gives 219 / 219 = 1. With u and v both 128 the colour parts
  // vanish, and the result is a pure grey.
  const float light = (y - 16) / 219.f;
  const float blue = (u - 128) / 224.f;
  const float red = (v - 128) / 224.f;
  return {light + 1.402f * red, light - 0.344f * blue - 0.714f * red, light + 1.772f * blue};
}

}  // namespace

std::optional<std::string> findCamera(const std::string& deviceFolder) {
  for (int number = 0; number < kMostDevices; ++number) {
    const std::string device = deviceFolder + "/video" + std::to_string(number);
    // The temporary device is closed again at the end of this condition, so it does not hold the
    // camera when `photograph` opens it.
    if (VideoDevice(device).readableFormat()) return device;
  }
  return std::nullopt;
}

Bitmap photograph(const std::string& device) {
  // A photo that was given up may still hold the camera.
  static std::mutex oneAtATime;
  const std::lock_guard turn(oneAtATime);

  // Declared after the lock, so the camera is closed before the next caller gets its turn.
  VideoDevice camera(device);
  if (!camera.startStream()) return {};
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [start] { return std::chrono::steady_clock::now() - start; };
  while (elapsed() < kPatience && !camera.broken()) {
    const std::string frame = camera.nextFrame();
    // Frames of the first second are fetched and thrown away, which keeps the stream moving while
    // the exposure settles.
    if (frame.empty() || elapsed() < kWarmUp) continue;
    if (Bitmap photo = camera.decode(frame); !photo.empty()) return photo;
  }
  return {};
}

Bitmap decodeYuyv(std::string_view frame, int width, int height, int bytesPerRow) {
  // Rows may be padded: a width of 1280 needs 2560 bytes, but a stride of 2624 is stepped over in
  // full. A stride of zero falls back to the bare row.
  const std::size_t rowSize = std::max(bytesPerRow, 2 * width);
  // Two neighbours share their colour bytes, so an odd width cannot be split into pairs.
  if (width % 2 != 0 || frame.size() < rowSize * height) return {};
  Bitmap photo = Bitmap::filled(width, height, kBlack);
  for (int y = 0; y < height; ++y) {
    const auto* pair = reinterpret_cast<const std::uint8_t*>(frame.data()) + rowSize * y;
    for (int x = 0; x < width; x += 2, pair += 4) {
      // Both pixels take U from byte 1 and V from byte 3; only their brightness, bytes 0 and 2,
      // differs.
      photo.set(x, y, fromYuv(pair[0], pair[1], pair[3]));
      photo.set(x + 1, y, fromYuv(pair[2], pair[1], pair[3]));
    }
  }
  return photo;
}
